#include "ContentDetection/ProgramStream.h"

#include "ContentDetection/Pes.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace ContentDetection
{
namespace
{

constexpr uint8_t kPack = 0xBA;
constexpr uint8_t kEnd = 0xB9;
constexpr uint8_t kPrivateStream = 0xBD;
constexpr uint64_t kClockWrap = uint64_t{1} << 33;

// The streams are told by the packets of the first bytes; a file's first second holds a packet of each.
constexpr size_t kScannedBytes = 1 << 20;
constexpr size_t kTailBytes = 1 << 16;
constexpr size_t kMaxLeadingZeros = 4096;

bool IsLinearPcm(uint8_t substream)
{
    return substream >= 0xA0 && substream <= 0xA7;
}

// A private stream's packets begin with a substream number, a frame count and a pointer to the first frame; linear
// PCM's go on with the emphasis and frame number, its quantisation, rate and channels, and its dynamic range.
size_t PrivateHeaderSize(uint8_t substream)
{
    return IsLinearPcm(substream) ? 7 : 4;
}

std::optional<StreamDescription> DescribePrivateStream(uint8_t substream, ByteSpan payload)
{
    const ByteSpan frames = payload.subspan(std::min<size_t>(4, payload.size()));
    if (substream >= 0x80 && substream <= 0x87)
        return FindAudioFrame(frames, DescribeDolbyFrame).value_or(StreamDescription{StreamType::Audio, L"AC3"});
    if (substream >= 0x88 && substream <= 0x8F)
        return StreamDescription{StreamType::Audio, L"DTS"};
    if (!IsLinearPcm(substream))
        return std::nullopt; // Subpictures, and what is not audio or video.

    ByteReader header(frames);
    const uint8_t format = header.Skip(1).U8();
    constexpr uint32_t kBits[] = {16, 20, 24, 0};
    constexpr uint32_t kRates[] = {48000, 96000, 44100, 32000};
    StreamDescription stream{StreamType::Audio, L"PCM"};
    if (header.Ok())
    {
        stream.bitsPerSample = kBits[format >> 6];
        stream.samplingRate = kRates[format >> 4 & 3];
        stream.channels = (format & 7) + 1u;
    }
    return stream;
}

class CPacketScan
{
public:
    explicit CPacketScan(bool mpeg2) : m_mpeg2(mpeg2) {}

    // Describes each stream at its first packet that tells it.
    void Add(uint8_t id, ByteSpan body)
    {
        const PesPacket packet = ParsePesBody(body);
        uint16_t key = id;
        std::optional<StreamDescription> stream;
        if (id >= 0xE0 && id <= 0xEF)
            stream = StreamDescription{StreamType::Video,
                                       VideoFormatOfPayload(packet.payload, m_mpeg2 ? L"MPEG2" : L"MPEG1")};
        else if (id >= 0xC0 && id <= 0xDF)
            stream =
                FindAudioFrame(packet.payload, DescribeMpegAudioFrame).value_or(StreamDescription{StreamType::Audio});
        else if (id == kPrivateStream && !packet.payload.empty())
        {
            const auto substream = static_cast<uint8_t>(packet.payload[0]);
            key = static_cast<uint16_t>(kPrivateStream << 8 | substream);
            if (!m_streams.contains(key))
                stream = DescribePrivateStream(substream, packet.payload);
        }
        if (packet.presentationTime)
            m_firstTime = std::min(m_firstTime.value_or(*packet.presentationTime), *packet.presentationTime);
        if (!stream || m_streams.contains(key))
            return;
        m_streams[key] = m_order.size();
        m_order.push_back({key, *stream});
    }

    std::vector<StreamDescription> Streams() const
    {
        std::vector<StreamDescription> streams;
        std::ranges::transform(m_order, std::back_inserter(streams), &ElementaryStream::description);
        return streams;
    }
    const std::vector<ElementaryStream>& Elementary() const { return m_order; }
    // The earliest time stamp of any stream.
    std::optional<uint64_t> FirstTime() const { return m_firstTime; }

private:
    const bool m_mpeg2;
    std::map<uint16_t, size_t> m_streams; // Index in m_order by stream number (and substream).
    std::vector<ElementaryStream> m_order;
    std::optional<uint64_t> m_firstTime;
};

// Walks the packs and packets of the bytes, passing each packet's stream number, the bytes after its length and where
// it begins, till VISIT says no more. Bytes that are not a packet are passed over up to the next start code. Gives
// where the walk ended; where the bytes are to hold WHOLE packets, before the pack or packet that they cut short.
// Nothing at the end code.
template <class Visit>
std::optional<size_t> WalkPackets(ByteSpan bytes, bool mpeg2, bool whole, Visit visit)
{
    ByteReader reader(bytes);
    while (reader.Remaining() >= 4)
    {
        if (!ByteReader(reader).Match(std::string_view("\0\0\1", 3)))
        {
            reader.Skip(1);
            continue;
        }
        const size_t start = reader.Position();
        const uint8_t code = reader.Skip(3).U8();
        if (code == kEnd)
            return std::nullopt;
        if (code == kPack)
        {
            // The MPEG-2 pack header ends in a count of stuffing bytes.
            ByteReader pack = reader;
            const size_t size = mpeg2 ? 10 + (pack.Skip(9).U8() & 7) : 8;
            if (whole && (!pack.Ok() || size > reader.Remaining()))
                return start;
            reader.Skip(std::min(size, reader.Remaining()));
            continue;
        }
        if (code < 0xBB)
            continue; // A start code of the video within, where a packet was cut.
        const uint16_t length = reader.U16BE();
        if (whole && (!reader.Ok() || length > reader.Remaining()))
            return start;
        const ByteSpan body = reader.Rest().first(std::min<size_t>(length, reader.Remaining()));
        reader.Skip(body.size());
        if (!visit(code, body, start))
            break;
    }
    return reader.Position();
}

// The latest time stamp of any stream in the bytes at the end of the file: the stream that ends last may have sent its
// last packet long before.
std::optional<uint64_t> LastTime(Region file, bool mpeg2)
{
    const Fields tail = file.From(file.Size() - std::min<uint64_t>(file.Size(), kTailBytes)).Head(kTailBytes);
    std::optional<uint64_t> last;
    WalkPackets(tail.Rest(), mpeg2, false, [&](uint8_t id, ByteSpan body, size_t) {
        const bool elementary = id == kPrivateStream || (id >= 0xC0 && id <= 0xEF);
        if (const auto time = elementary ? ParsePesBody(body).presentationTime : std::nullopt)
            last = std::max(last.value_or(*time), *time);
        return true;
    });
    return last;
}

struct Packs
{
    uint64_t start;
    bool mpeg2;
};

std::optional<Packs> FindPacks(Region file)
{
    Fields lead = file.Head(kMaxLeadingZeros);
    while (!lead.Empty() && lead.Rest()[0] == std::byte{0})
        lead.Skip(1);
    const uint64_t start = lead.Position() >= 2 ? lead.Position() - 2 : 0;

    Fields pack = file.From(start).Head(5);
    if (!pack.Match(std::string_view("\0\0\1\xBA", 4)))
        return std::nullopt; // A video elementary stream, or another stream of start codes.
    const uint8_t marker = pack.U8();
    const bool mpeg2 = (marker & 0xC0) == 0x40;
    if (!mpeg2 && (marker & 0xF0) != 0x20)
        return std::nullopt;
    return Packs{start, mpeg2};
}

CPacketScan ScanHead(Region stream, bool mpeg2)
{
    CPacketScan scan(mpeg2);
    const Fields head = stream.Head(kScannedBytes);
    WalkPackets(head.Rest(), mpeg2, false, [&](uint8_t id, ByteSpan body, size_t) {
        scan.Add(id, body);
        return true;
    });
    return scan;
}

// The stream that a packet's payload belongs to, and the payload without a private stream's header, as a packet of
// the stream that begins a new one.
std::optional<StreamPacket> ElementaryPayload(uint8_t id, ByteSpan body, uint64_t offset)
{
    if (id != kPrivateStream && (id < 0xC0 || id > 0xEF))
        return std::nullopt;
    const PesPacket pes = ParsePesBody(body);
    if (id != kPrivateStream)
        return StreamPacket{id, true, pes.payload, offset, pes.presentationTime};
    if (pes.payload.empty())
        return std::nullopt;
    const auto substream = static_cast<uint8_t>(pes.payload[0]);
    return StreamPacket{static_cast<uint16_t>(kPrivateStream << 8 | substream), true,
                        pes.payload.subspan(std::min(PrivateHeaderSize(substream), pes.payload.size())), offset,
                        pes.presentationTime};
}

class CProgramPacketWalker final : public PacketWalker
{
public:
    explicit CProgramPacketWalker(Packs packs) : m_packs(packs) {}

    uint64_t Start() const override { return m_packs.start; }

    std::optional<uint64_t> Walk(ByteSpan bytes, uint64_t offset, bool last, const Visit& visit) const override
    {
        const auto end = WalkPackets(bytes, m_packs.mpeg2, !last, [&](uint8_t id, ByteSpan body, size_t start) {
            const auto packet = ElementaryPayload(id, body, offset + start);
            return !packet || visit(*packet);
        });
        return end ? std::optional(offset + *end) : std::nullopt;
    }

private:
    const Packs m_packs;
};

} // namespace

std::optional<ContentDescription> DetectProgramStream(Region file)
{
    const auto packs = FindPacks(file);
    if (!packs)
        return std::nullopt;
    const Region stream = file.From(packs->start);
    const CPacketScan scan = ScanHead(stream, packs->mpeg2);
    ContentDescription content{packs->mpeg2 ? L"MPEG2_PS" : L"MPEG1", scan.Streams()};
    if (const auto first = scan.FirstTime())
    {
        if (const auto last = LastTime(stream, packs->mpeg2))
            content.seconds = SecondsBetween(*first, *last, 90000, kClockWrap);
    }
    return content;
}

std::optional<MultiplexedStreams> FindProgramStreams(ByteSource& source)
{
    const Region file(source);
    const auto packs = FindPacks(file);
    if (!packs)
        return std::nullopt;
    return MultiplexedStreams{std::make_shared<CProgramPacketWalker>(*packs),
                              ScanHead(file.From(packs->start), packs->mpeg2).Elementary()};
}

} // namespace ContentDetection
