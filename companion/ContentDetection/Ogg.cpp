#include "ContentDetection/Formats.h"

#include <map>

namespace ContentDetection
{
namespace
{

constexpr uint64_t kPageHeaderSize = 27;
constexpr uint8_t kFirstPage = 2;
constexpr uint64_t kNoGranule = ~uint64_t{0};

// Each logical stream starts with a page of its own, before any other page of the file; a file has a few at most.
constexpr size_t kMaxStreams = 32;
// The last page that ends a packet of each stream lies within this much of the end, unless a stream has stopped long
// before the others. A page is at most 65,307 bytes.
constexpr size_t kTailSize = 2 * 65536;

struct PageHeader
{
    uint8_t flags;
    uint64_t granule;
    uint32_t serial;
    uint64_t headerSize; // With the table of segment lengths.
    uint64_t bodySize;
    uint64_t firstPacketSize; // What the first packet has on this page.
};

// The header of a page that starts where the reader is, which it passes.
std::optional<PageHeader> ReadPageHeader(ByteReader& reader)
{
    PageHeader page{};
    if (!reader.Match("OggS") || reader.U8() != 0)
        return std::nullopt;
    page.flags = reader.U8();
    page.granule = reader.U64LE();
    page.serial = reader.U32LE();
    const uint8_t segments = reader.Skip(8).U8();
    bool packetEnded = false;
    for (const std::byte length : reader.Bytes(segments))
    {
        page.bodySize += static_cast<uint8_t>(length);
        if (!packetEnded)
            page.firstPacketSize = page.bodySize;
        packetEnded = packetEnded || static_cast<uint8_t>(length) < 255;
    }
    page.headerSize = kPageHeaderSize + segments;
    return reader.Ok() ? std::optional(page) : std::nullopt;
}

// What a stream is, and how its granule positions count time.
struct LogicalStream
{
    StreamDescription description;
    double unitsPerSecond = 0;
    uint64_t preSkip = 0;          // Opus: units at the start that are not played.
    unsigned granuleShift = 0;     // Theora: the low bits count frames since the last key frame.
    bool countsFromZero = false;   // Theora before 3.2.1: the last frame's granule is one short of the frames.
    bool framesInHighBits = false; // VP8: the frame number is the granule's upper half.
};

// From the stream's first packet, which identifies its codec.
std::optional<LogicalStream> IdentifyStream(Region packet)
{
    Fields fields = packet.Head(64);
    LogicalStream stream;
    StreamDescription& description = stream.description;
    if (fields.Match("\x01vorbis"))
    {
        description = {StreamType::Audio, L"VORBIS"};
        description.channels = fields.Skip(4).U8();
        description.samplingRate = fields.U32LE();
        stream.unitsPerSecond = description.samplingRate;
    }
    else if (fields.Match("OpusHead"))
    {
        constexpr uint32_t kOpusRate = 48000; // Whatever the input's rate was, the decoder's and the granule's.
        description = {StreamType::Audio, L"OPUS", kOpusRate};
        description.channels = fields.Skip(1).U8();
        stream.preSkip = fields.U16LE();
        stream.unitsPerSecond = kOpusRate;
    }
    else if (fields.Match("Speex   "))
    {
        description = {StreamType::Audio, L"SPEEX"};
        description.samplingRate = fields.Skip(28).U32LE();
        description.channels = fields.Skip(8).U32LE();
        stream.unitsPerSecond = description.samplingRate;
    }
    else if (fields.Match("\x7F"
                          "FLAC"))
    {
        // Its version and the count of header packets, the stream's own signature and its first block's header.
        constexpr uint64_t kStreamInfo = 5 + 4 + 4 + 4;
        const auto info = ReadFlacStreamInfo(packet.From(kStreamInfo));
        description = info ? info->stream : StreamDescription{StreamType::Audio, L"FLAC"};
        stream.unitsPerSecond = description.samplingRate;
    }
    else if (fields.Match("\x80theora"))
    {
        const uint32_t version = fields.U24BE();
        const double frames = fields.Skip(4 + 6 + 2).U32BE();
        const double perSeconds = fields.U32BE();
        stream.granuleShift = fields.Skip(6 + 1 + 3).U16BE() >> 5 & 0x1F;
        description = {StreamType::Video, L"THEORA"};
        stream.unitsPerSecond = Seconds(frames, perSeconds);
        stream.countsFromZero = version < 0x030201;
    }
    else if (fields.Match("OVP80\x01"))
    {
        const double frames = fields.Skip(2 + 4 + 6).U32BE();
        const double perSeconds = fields.U32BE();
        description = {StreamType::Video, L"VP8"};
        stream.unitsPerSecond = Seconds(frames, perSeconds);
        stream.framesInHighBits = true;
    }
    else
    {
        return std::nullopt; // Such as the skeleton, which describes the others.
    }
    if (!fields.Ok())
        return LogicalStream{{description.type, description.format}};
    return stream;
}

double StreamSeconds(const LogicalStream& stream, uint64_t granule)
{
    uint64_t units = granule;
    if (stream.framesInHighBits)
        units = granule >> 32;
    else if (stream.granuleShift > 0)
        units = (granule >> stream.granuleShift) + (granule & ((uint64_t{1} << stream.granuleShift) - 1));
    units = stream.countsFromZero ? units + 1 : units - std::min(units, stream.preSkip);
    return Seconds(static_cast<double>(units), stream.unitsPerSecond);
}

// The last granule position of each stream, from the pages that lie whole in the end of the file. A page is found by
// its signature and its header alone, so one that only seems to be there must carry the serial number of a stream.
double TailSeconds(Region file, const std::map<uint32_t, LogicalStream>& streams)
{
    const uint64_t start = file.Size() - std::min<uint64_t>(file.Size(), kTailSize);
    Fields tail = file.From(start).Head(kTailSize);
    std::map<uint32_t, uint64_t> lastGranules;
    for (ByteReader reader(tail.Rest()); !reader.Empty(); reader.Skip(1))
    {
        ByteReader at = reader;
        const auto page = ReadPageHeader(at);
        if (page && streams.contains(page->serial) && page->granule != kNoGranule && page->bodySize <= at.Remaining())
            lastGranules[page->serial] = page->granule;
    }

    double seconds = 0;
    for (const auto& [serial, granule] : lastGranules)
        seconds = std::max(seconds, StreamSeconds(streams.at(serial), granule));
    return seconds;
}

} // namespace

std::optional<ContentDescription> DetectOgg(Region file)
{
    if (!file.StartsWith("OggS"))
        return std::nullopt;

    // The first pages of the streams, each with its first packet whole.
    ContentDescription content{L"OGG"};
    std::map<uint32_t, LogicalStream> streams;
    Region rest = file;
    for (size_t pages = 0; pages < kMaxStreams; ++pages)
    {
        Fields fields = rest.Head(kPageHeaderSize + 255);
        const auto page = ReadPageHeader(fields);
        if (!page || !(page->flags & kFirstPage))
            break;

        const Region body = rest.From(page->headerSize);
        const auto stream = IdentifyStream(body.First(page->firstPacketSize));
        if (stream && streams.emplace(page->serial, *stream).second)
            content.streams.push_back(stream->description);
        rest = body.From(page->bodySize);
    }
    content.seconds = TailSeconds(file, streams);
    return content;
}

} // namespace ContentDetection
