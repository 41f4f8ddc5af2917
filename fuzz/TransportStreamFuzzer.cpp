// Transport packets through sections, tables, descriptors and texts, and through PES packets into samples.

#include "Fuzzer.h"
#include "TransportStream/Pes/StreamHandlers.h"
#include "TransportStream/Psi/AtscTables.h"
#include "TransportStream/Psi/AtscText.h"
#include "TransportStream/Psi/ProgramTables.h"
#include "TransportStream/Psi/PsiSectionSplitter.h"

#include <utility>

namespace
{
// One wide character for each byte. It always returns a value, so the decoders see no failed
// conversion from it.
std::optional<std::wstring> WidenEightBit(std::string_view narrow)
{
    return std::wstring(narrow.begin(), narrow.end());
}

// Both decoders run on the same bytes and their results are dropped: only a crash or a sanitizer
// report counts here.
void DecodeText(ByteSpan text)
{
    DecodeMultipleStringStructure(text, WidenEightBit);
    FirstSegmentOf(text, WidenEightBit);
}

// The texts that descriptors carry as multiple string structures.
void DecodeTexts(const CDescriptors& descriptors)
{
    for (const CComponentNameDescriptor* pName : descriptors.All<CComponentNameDescriptor>())
        DecodeText(pName->name);
    for (const CContentAdvisoryDescriptor* pAdvisory : descriptors.All<CContentAdvisoryDescriptor>())
    {
        for (const CContentAdvisoryDescriptor::Region& region : pAdvisory->regions)
            DecodeText(region.description);
    }
}

// The stream handler gets every packet, whatever its PID, and every table every section, whatever its table_id.
class CEveryParser : public CPsiSectionSplitter
{
public:
    // Walks what the tables have gathered, so it belongs after the last Process call.
    void ReadTexts() const
    {
        DecodeText(m_rrt.GetRatingRegionName());
        for (const CRrtDimension& dimension : m_rrt.GetDimensions())
        {
            DecodeText(dimension.name);
            for (const CRrtValue& value : dimension.values)
            {
                DecodeText(value.abbreviatedText);
                DecodeText(value.text);
            }
        }
        DecodeTexts(m_pmt.GetDescriptors());
        for (const CPmtStream& stream : m_pmt.GetStreams())
            DecodeTexts(stream.descriptors);
        for (const CEitEvent& event : m_eit.GetEvents())
        {
            DecodeText(event.title);
            DecodeTexts(event.descriptors);
            GpsTimeToTime64(event.startTime);
        }
        for (const CVctChannel& channel : m_vct.GetChannels())
        {
            DecodeUtf16Be(channel.shortName);
            DecodeTexts(channel.descriptors);
        }
    }

private:
    void OnPacket(ByteSpan packet) override
    {
        Require(packet.size() == kTsPacketSize && packet.front() == kTsSyncByte);
        const CTsPacketHeader header(packet);
        // The mask clears bits 4 to 7, so 0x1234 is added as 0x1204 and at most 512 different PIDs
        // can be added, however many the input names.
        AddPid(header.pid & 0x1F0F);
        CollectSection(header);

        using SyncPoint = CMediaStreamHandler::SyncPoint;
        // The lowest bit of the PID picks the kind of sync point, so one input can exercise both:
        // odd PIDs start at any PES packet, even ones at a sequence header.
        m_stream.ProcessPacket(header, header.pid & 1 ? SyncPoint::AnyPesPacket : SyncPoint::SequenceHeader, m_clock);
        // At most one sample is taken for each packet. It must hold data, and goes back to the
        // handler for reuse.
        if (SamplePtr pSample = m_stream.Samples().Pop())
        {
            Require(!pSample->Empty());
            m_stream.Samples().Recycle(std::move(pSample));
        }
    }

    void OnSection(ByteSpan section, uint16_t, uint8_t) override
    {
        // The table_id is not looked at, so each table also has to cope with sections meant for
        // the others.
        for (CPsiTable* pTable :
             std::initializer_list<CPsiTable*>{&m_pat, &m_pmt, &m_mgt, &m_rrt, &m_eit, &m_stt, &m_vct})
        {
            pTable->AddSection(section);
            pTable->IsComplete();
        }
    }

    CMediaStreamHandler m_stream{0};
    CStreamClock m_clock;
    CPat m_pat;
    CPmtAtsc m_pmt;
    CMgt m_mgt;
    CRrt m_rrt;
    CEitAtsc m_eit;
    CStt m_stt;
    CVct m_vct;
};

// No mutation keeps a CRC right, so that of every section which lies within one packet is made anew.
void RepairCrc(std::span<std::byte> packet)
{
    constexpr size_t kCrcSize = 4;
    const CTsPacketHeader header(packet);
    ByteReader payload(header.payload);
    // The first payload byte of a packet that starts a unit says how many bytes to pass over
    // before the section begins.
    payload.Skip(payload.U8());
    const ByteSpan section = payload.Bytes(SectionSize(payload.Rest()));
    // The size check keeps the CRC from being the whole section, and the two calls below from
    // reaching before its start.
    if (!header.bUnitStart || section.size() < 2 * kCrcSize)
        return;

    uint32_t crc = SectionCrc(section.first(section.size() - kCrcSize));
    // The section is a read-only view into the packet, so the pointer difference finds the same
    // four bytes in the writable span. They are written highest first: 0x11223344 becomes 11 22 33
    // 44.
    for (std::byte& byte : packet.subspan(section.last(kCrcSize).data() - packet.data(), kCrcSize))
        byte = static_cast<std::byte>(std::exchange(crc, crc << 8) >> 24);
}
} // namespace

void Fuzz(ByteSpan input)
{
    // The input is const, so the CRCs are repaired in a copy.
    std::vector<std::byte> stream(input.begin(), input.end());
    for (std::span rest(stream); rest.size() >= kTsPacketSize; rest = rest.subspan(kTsPacketSize))
        RepairCrc(rest.first(kTsPacketSize));

    // Made anew for each input, so no table or stream state carries over to the next run.
    CEveryParser tables;
    // Between 1 and 509 bytes, so the loop always moves on; 1000 bytes of input give pieces of
    // 492. Packets thus get split across Process calls, and the same input always splits alike.
    const size_t pieceSize = 1 + stream.size() % 509;
    for (ByteReader reader(stream); !reader.Empty();)
        tables.Process(reader.Bytes(std::min(pieceSize, reader.Remaining())));
    tables.ReadTexts();
    // The raw input also goes straight to the text decoders, which need no valid packets or tables
    // this way.
    DecodeText(input.first(std::min<size_t>(input.size(), 255)));
}
