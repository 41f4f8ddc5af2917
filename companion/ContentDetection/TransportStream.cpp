#include "ContentDetection/TransportStream.h"

#include "ContentDetection/Pes.h"
#include "Foundation/Bytes/FileKind.h"

#include <map>
#include <set>

namespace ContentDetection
{
namespace
{

constexpr uint8_t kSync = 0x47;
// A packet itself, without the time before it or the check after it that some files add.
constexpr size_t kPacketSize = 188;
constexpr uint16_t kPatPid = 0;
constexpr uint8_t kPatTable = 0x00;
constexpr uint8_t kPmtTable = 0x02;
constexpr uint64_t kClockWrap = (uint64_t{1} << 33) * 300;
constexpr double kClockRate = 27'000'000;

// What describes the streams may come late in a broadcast capture; past this much the file is taken as it is.
constexpr uint64_t kMaxScannedBytes = 8 << 20;
// Beyond the tables, time to meet a packet of each audio stream.
constexpr uint64_t kMaxBytesAfterTables = 1 << 20;
constexpr uint64_t kTailBytes = 1 << 18;
constexpr size_t kPacketsARead = 512;

struct Packet
{
    uint16_t pid = 0;
    bool unitStart = false;
    std::optional<uint64_t> clock; // The programme clock reference, in 27 MHz units.
    ByteSpan payload;
};

std::optional<Packet> ParsePacket(ByteReader reader)
{
    constexpr uint8_t kHasClock = 0x10;
    if (reader.U8() != kSync)
        return std::nullopt;
    Packet packet;
    const uint16_t flags = reader.U16BE();
    packet.unitStart = flags & 0x4000;
    packet.pid = flags & 0x1FFF;
    const uint8_t control = reader.U8() >> 4 & 3;
    if (control & 2)
    {
        ByteReader adaptation = reader.Sub(reader.U8());
        if (!adaptation.Empty() && adaptation.U8() & kHasClock)
        {
            // 33 bits at 90 kHz, six reserved, nine more at 27 MHz.
            const uint64_t base = uint64_t{adaptation.U32BE()} << 1;
            const uint16_t rest = adaptation.U16BE();
            if (adaptation.Ok())
                packet.clock = (base | rest >> 15) * 300 + (rest & 0x1FF);
        }
    }
    if (control & 1)
        packet.payload = reader.Rest();
    return reader.Ok() ? std::optional(packet) : std::nullopt;
}

// A stream of a programme, as its stream type and descriptors tell it.
struct Elementary
{
    uint16_t pid;
    StreamDescription description;
    AudioFrameReader frameDescriber = nullptr;        // Where its first frames tell more, till they have.
    std::optional<std::vector<std::byte>> firstBytes; // Of its first packet, gathered once it has begun.
};

struct StreamKind
{
    uint8_t type;
    StreamType streamType;
    const wchar_t* format;
    AudioFrameReader frameDescriber;
};

constexpr StreamKind kStreamTypes[] = {
    {0x01, StreamType::Video, L"MPEG1", nullptr},
    {0x02, StreamType::Video, L"MPEG2", nullptr},
    {0x10, StreamType::Video, L"MPEG4_P2", nullptr},
    {0x1B, StreamType::Video, L"MPEG4_H264", nullptr},
    {0x24, StreamType::Video, L"MPEGH_H265", nullptr},
    {0xEA, StreamType::Video, L"VC1", nullptr},
    {0x03, StreamType::Audio, L"MP2", DescribeMpegAudioFrame},
    {0x04, StreamType::Audio, L"MP2", DescribeMpegAudioFrame},
    {0x0F, StreamType::Audio, L"AAC", DescribeAdtsFrame},
    {0x11, StreamType::Audio, L"AAC", nullptr},
    {0x81, StreamType::Audio, L"AC3", DescribeDolbyFrame},
    {0x87, StreamType::Audio, L"EAC3", DescribeDolbyFrame},
};

// Private data (stream type 6) is told by a descriptor.
struct DescriptorKind
{
    uint8_t tag;
    std::string_view registration; // For the registration descriptor.
    StreamKind kind;
};

constexpr uint8_t kRegistration = 0x05;
constexpr DescriptorKind kDescriptors[] = {
    {0x6A, {}, {0x06, StreamType::Audio, L"AC3", DescribeDolbyFrame}},
    {0x7A, {}, {0x06, StreamType::Audio, L"EAC3", DescribeDolbyFrame}},
    {0x7B, {}, {0x06, StreamType::Audio, L"DTS", nullptr}},
    {0x7C, {}, {0x06, StreamType::Audio, L"AAC", DescribeAdtsFrame}},
    {kRegistration, "AC-3", {0x06, StreamType::Audio, L"AC3", DescribeDolbyFrame}},
    {kRegistration, "EAC3", {0x06, StreamType::Audio, L"EAC3", DescribeDolbyFrame}},
    {kRegistration, "HEVC", {0x06, StreamType::Video, L"MPEGH_H265", nullptr}},
    {kRegistration, "DTS1", {0x06, StreamType::Audio, L"DTS", nullptr}},
    {kRegistration, "DTS2", {0x06, StreamType::Audio, L"DTS", nullptr}},
    {kRegistration, "DTS3", {0x06, StreamType::Audio, L"DTS", nullptr}},
};

const StreamKind* KindOfPrivateStream(ByteReader descriptors)
{
    while (descriptors.Remaining() >= 2)
    {
        const uint8_t tag = descriptors.U8();
        ByteReader body = descriptors.Sub(descriptors.U8());
        const std::string_view registration = tag == kRegistration ? body.Chars(4) : std::string_view();
        for (const DescriptorKind& row : kDescriptors)
        {
            if (row.tag == tag && row.registration == registration)
                return &row.kind;
        }
    }
    return nullptr;
}

struct Programme
{
    uint16_t clockPid = 0x1FFF;
    std::vector<Elementary> streams;
};

// A section's body after its fixed part of eight bytes, less its check.
std::optional<ByteReader> SectionBody(ByteSpan section, uint8_t table)
{
    constexpr size_t kCheckSize = 4;
    ByteReader reader(section);
    const uint8_t id = reader.U8();
    const size_t length = reader.U16BE() & 0x0FFF;
    if (!reader.Ok() || id != table || length < 5 + kCheckSize || length > reader.Remaining())
        return std::nullopt;
    ByteReader body = reader.Sub(length - kCheckSize);
    body.Skip(5);
    return body;
}

std::optional<AudioFrame> DescribeAnyAudioFrame(ByteSpan frame)
{
    for (const AudioFrameReader describe : {DescribeAdtsFrame, DescribeDolbyFrame, DescribeMpegAudioFrame})
    {
        if (auto described = describe(frame))
            return described;
    }
    return std::nullopt;
}

Programme ParseProgramMap(ByteReader body)
{
    constexpr uint8_t kPrivateData = 0x06;

    Programme programme;
    programme.clockPid = body.U16BE() & 0x1FFF;
    body.Skip(body.U16BE() & 0x0FFF);
    while (body.Remaining() >= 5)
    {
        const uint8_t type = body.U8();
        const uint16_t pid = body.U16BE() & 0x1FFF;
        const ByteReader descriptors = body.Sub(body.U16BE() & 0x0FFF);
        // A type that the standard leaves to others, such as the one that Blu-ray discs give E-AC-3, is told by the
        // descriptor that registers its format, as private data is.
        const auto row = std::ranges::find(kStreamTypes, type, &StreamKind::type);
        if (const StreamKind* kind = row != std::end(kStreamTypes) ? row : KindOfPrivateStream(descriptors))
            programme.streams.push_back({pid, {kind->streamType, kind->format}, kind->frameDescriber});
        // Writers of Blu-ray's layout put the MPEG audio and AAC that it does not know as private data with no
        // descriptor; such a stream is told by its frames, or left out when they tell nothing.
        else if (type == kPrivateData)
            programme.streams.push_back({pid, {StreamType::Audio}, DescribeAnyAudioFrame});
    }
    return programme;
}

// The streams of the programme that have been told.
std::vector<const Elementary*> ToldStreams(const Programme& programme)
{
    std::vector<const Elementary*> told;
    for (const Elementary& stream : programme.streams)
    {
        if (stream.description.format)
            told.push_back(&stream);
    }
    return told;
}

// Follows the tables and the first packets of each stream through the packets of the file.
class CTableScan
{
public:
    void Add(const Packet& packet, uint64_t offset)
    {
        if (packet.clock && !m_firstClocks.contains(packet.pid))
            m_firstClocks[packet.pid] = *packet.clock;
        if (!m_programme)
            AddSectionBytes(packet);
        else if (!m_tablesDoneAt)
            m_tablesDoneAt = offset;
        if (m_programme)
            DescribeFromFrames(packet);
    }

    // Describes the streams from what their first packets have given so far.
    void Finish()
    {
        if (!m_programme)
            return;
        for (Elementary& stream : m_programme->streams)
            Describe(stream);
    }

    bool Done(uint64_t offset) const
    {
        const auto pending = [](const Elementary& stream) { return stream.frameDescriber != nullptr; };
        return m_tablesDoneAt &&
               (std::ranges::none_of(m_programme->streams, pending) || offset - *m_tablesDoneAt > kMaxBytesAfterTables);
    }

    const std::optional<Programme>& Found() const { return m_programme; }

    std::optional<uint64_t> FirstClock(uint16_t pid) const
    {
        const auto found = m_firstClocks.find(pid);
        return found == m_firstClocks.end() ? std::nullopt : std::optional(found->second);
    }

private:
    void AddSectionBytes(const Packet& packet)
    {
        constexpr size_t kMaxSectionSize = 1024 + 3;
        ByteReader payload(packet.payload);
        if (packet.unitStart)
        {
            payload.Skip(payload.U8()); // To the section that starts here.
            const bool table = !payload.Empty() && (packet.pid == kPatPid || payload.Rest()[0] == std::byte{kPmtTable});
            if (table && !m_done.contains(packet.pid))
                m_sections[packet.pid].clear();
            else
                return;
        }
        const auto section = m_sections.find(packet.pid);
        if (section == m_sections.end())
            return;
        std::vector<std::byte>& bytes = section->second;
        const ByteSpan rest = payload.Rest().first(std::min(payload.Remaining(), kMaxSectionSize - bytes.size()));
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        if (bytes.size() < 3 ||
            bytes.size() < 3 + (static_cast<size_t>(bytes[1] & std::byte{0x0F}) << 8 | static_cast<size_t>(bytes[2])))
        {
            if (bytes.size() >= kMaxSectionSize)
                m_sections.erase(section);
            return;
        }
        SectionDone(packet.pid, bytes);
        m_sections.erase(packet.pid);
    }

    void SectionDone(uint16_t pid, ByteSpan section)
    {
        if (pid == kPatPid)
        {
            if (auto body = SectionBody(section, kPatTable))
            {
                // The first programme is described; number 0 names the network's own table.
                while (body->Remaining() >= 4 && !m_mapPid)
                {
                    const uint16_t number = body->U16BE();
                    const uint16_t mapPid = body->U16BE() & 0x1FFF;
                    if (number != 0)
                        m_mapPid = mapPid;
                }
                m_done.insert(kPatPid);
            }
        }
        else if (auto body = SectionBody(section, kPmtTable))
        {
            m_maps.insert({pid, ParseProgramMap(*body)});
            m_done.insert(pid);
        }
        if (m_mapPid && m_maps.contains(*m_mapPid))
            m_programme = m_maps.at(*m_mapPid);
    }

    // A packet need not begin with a frame, and its frames may span several transport packets.
    void DescribeFromFrames(const Packet& packet)
    {
        constexpr size_t kBytesNeeded = 4096;
        for (Elementary& stream : m_programme->streams)
        {
            if (stream.pid != packet.pid || !stream.frameDescriber)
                continue;
            if (packet.unitStart && stream.firstBytes)
            {
                Describe(stream);
                continue;
            }
            ByteSpan bytes = packet.payload;
            if (packet.unitStart)
            {
                ByteReader pes(bytes);
                if (!pes.Match(std::string_view("\0\0\1", 3)))
                    continue;
                bytes = ParsePesBody(pes.Skip(3).Rest()).payload;
                stream.firstBytes.emplace();
            }
            if (!stream.firstBytes)
                continue;
            bytes = bytes.first(std::min(bytes.size(), kBytesNeeded - stream.firstBytes->size()));
            stream.firstBytes->insert(stream.firstBytes->end(), bytes.begin(), bytes.end());
            if (stream.firstBytes->size() >= kBytesNeeded)
                Describe(stream);
        }
    }

    static void Describe(Elementary& stream)
    {
        if (!stream.frameDescriber || !stream.firstBytes)
            return;
        if (const auto described = FindAudioFrame(*stream.firstBytes, stream.frameDescriber))
            stream.description = *described;
        stream.frameDescriber = nullptr;
        stream.firstBytes.reset();
    }

    std::map<uint16_t, std::vector<std::byte>> m_sections; // Of tables under way, by PID.
    std::set<uint16_t> m_done;                             // Of tables read.
    std::optional<uint16_t> m_mapPid;
    std::map<uint16_t, Programme> m_maps;
    std::optional<Programme> m_programme;
    std::optional<uint64_t> m_tablesDoneAt;
    std::map<uint16_t, uint64_t> m_firstClocks;
};

template <class Visit>
void WalkPackets(ByteSpan bytes, const TransportPackets& layout, Visit visit)
{
    for (size_t offset = 0; offset + layout.size <= bytes.size(); offset += layout.size)
    {
        if (const auto packet = ParsePacket(ByteReader(bytes.subspan(offset + layout.syncOffset, kPacketSize))))
        {
            if (!visit(*packet, offset))
                return;
        }
    }
}

// The last clock reference of the PID in the packets at the end of the stream, which begins with a whole packet.
std::optional<uint64_t> LastClock(Region stream, const TransportPackets& layout, uint16_t pid)
{
    const uint64_t tailPackets = std::min(stream.Size(), kTailBytes) / layout.size;
    const uint64_t wholePackets = stream.Size() / layout.size;
    const Fields tail = stream.From((wholePackets - tailPackets) * layout.size).Head(kTailBytes);
    std::optional<uint64_t> last;
    WalkPackets(tail.Rest(), layout, [&](const Packet& packet, size_t) {
        if (packet.pid == pid && packet.clock)
            last = packet.clock;
        return true;
    });
    return last;
}

// The tables of a stream that begins with a whole packet, and the first packets of its streams.
CTableScan ScanTables(Region stream, const TransportPackets& layout)
{
    CTableScan scan;
    bool done = false;
    for (uint64_t offset = 0; !done && offset < std::min(stream.Size(), kMaxScannedBytes);
         offset += kPacketsARead * layout.size)
    {
        const Fields block = stream.From(offset).Head(kPacketsARead * layout.size);
        WalkPackets(block.Rest(), layout, [&](const Packet& packet, size_t position) {
            scan.Add(packet, offset + position);
            return !(done = scan.Done(offset + position));
        });
    }
    scan.Finish();
    return scan;
}

// The payloads of a transport stream's packets; those that begin a packet of the stream without its start code are
// passed over.
class CTransportPacketWalker final : public PacketWalker
{
public:
    explicit CTransportPacketWalker(const TransportPackets& layout) : m_layout(layout) {}

    uint64_t Start() const override { return m_layout.start; }

    std::optional<uint64_t> Walk(ByteSpan bytes, uint64_t offset, bool, const Visit& visit) const override
    {
        WalkPackets(bytes, m_layout, [&](const Packet& packet, size_t position) {
            ByteSpan payload = packet.payload;
            if (payload.empty())
                return true;
            std::optional<uint64_t> presentationTime;
            if (packet.unitStart)
            {
                ByteReader pes(payload);
                if (!pes.Match(std::string_view("\0\0\1", 3)))
                    return true;
                const PesPacket pesPacket = ParsePesBody(pes.Skip(3).Rest());
                payload = pesPacket.payload;
                presentationTime = pesPacket.presentationTime;
            }
            return visit({packet.pid, packet.unitStart, payload, offset + position, presentationTime});
        });
        return offset + bytes.size() / m_layout.size * m_layout.size;
    }

private:
    const TransportPackets m_layout;
};

} // namespace

std::optional<ContentDescription> DetectTransportStream(Region file)
{
    const auto packets = FindTransportPackets(file.Head(kFileKindHeadSize).Rest());
    if (!packets)
        return std::nullopt;
    const TransportPackets& layout = *packets;
    const Region stream = file.From(layout.start);

    const CTableScan scan = ScanTables(stream, layout);
    ContentDescription content{layout.syncOffset ? L"MPEG2_TTS" : L"MPEG2_TS"};
    const auto& programme = scan.Found();
    if (!programme)
        return content;
    for (const Elementary* elementary : ToldStreams(*programme))
        content.streams.push_back(elementary->description);
    const auto first = scan.FirstClock(programme->clockPid);
    const auto last = first ? LastClock(stream, layout, programme->clockPid) : std::nullopt;
    if (last)
        content.seconds = SecondsBetween(*first, *last, kClockRate, kClockWrap);
    return content;
}

std::optional<MultiplexedStreams> FindTransportStreams(ByteSource& source)
{
    const Region file(source);
    const auto packets = FindTransportPackets(file.Head(kFileKindHeadSize).Rest());
    if (!packets)
        return std::nullopt;
    const CTableScan scan = ScanTables(file.From(packets->start), *packets);
    if (!scan.Found())
        return std::nullopt;
    MultiplexedStreams programme{std::make_shared<CTransportPacketWalker>(*packets)};
    for (const Elementary* elementary : ToldStreams(*scan.Found()))
        programme.streams.push_back({elementary->pid, elementary->description});
    return programme;
}

} // namespace ContentDetection
