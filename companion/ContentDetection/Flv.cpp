#include "ContentDetection/Damage.h"
#include "ContentDetection/Formats.h"

#include <bit>
#include <cmath>

namespace ContentDetection
{
namespace
{

using namespace std::string_view_literals;

enum TagType : uint8_t
{
    kAudioTag = 8,
    kVideoTag = 9,
    kScriptTag = 18,
};

constexpr uint8_t kHasAudio = 4, kHasVideo = 1; // As the file's header flags its streams.
constexpr uint64_t kTagHeaderSize = 11;
constexpr uint64_t kTagSizeSize = 4; // After each tag, its own size again.
// The first tags tell what streams there are; the limit bounds the work for a file that lacks one.
constexpr size_t kMaxTags = 64;

constexpr const wchar_t* kAudioFormats[16] = {
    L"PCM",   L"ADPCM", L"MP3", L"PCM",   L"NELLYMOSER", L"NELLYMOSER", L"NELLYMOSER", L"ALAW",
    L"MULAW", nullptr,  L"AAC", L"SPEEX", nullptr,       nullptr,       L"MP3",        nullptr,
};
constexpr const wchar_t* kVideoFormats[16] = {
    nullptr, nullptr, L"SORENSON_H263", L"SCREEN", L"VP6",        L"VP6",  L"SCREEN", L"MPEG4_H264",
    nullptr, nullptr, nullptr,          nullptr,   L"MPEGH_H265", nullptr, nullptr,   nullptr,
};
constexpr uint32_t kAudioRates[4] = {5512, 11025, 22050, 44100};
constexpr uint32_t kAacRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                    22050, 16000, 12000, 11025, 8000,  7350};

struct Tag
{
    uint8_t type;
    uint32_t milliseconds;
    uint32_t streamId; // Always 0 as written.
    uint32_t size;     // Of its body, which may claim more than there is.
    Region body;
};

std::optional<Tag> ReadTag(Region at)
{
    Fields header = at.Head(kTagHeaderSize);
    const uint8_t type = header.U8() & 0x1F;
    const uint32_t size = header.U24BE();
    const uint32_t time = header.U24BE();
    const uint32_t milliseconds = time | uint32_t{header.U8()} << 24;
    const uint32_t streamId = header.U24BE();
    if (!header.Ok())
        return std::nullopt;
    return Tag{type, milliseconds, streamId, size, at.From(kTagHeaderSize).First(size)};
}

// Bytes that read as the header of another kind of tag, or of another stream, are noise.
bool IsTagOfFile(const Tag& tag)
{
    return (tag.type == kAudioTag || tag.type == kVideoTag || tag.type == kScriptTag) && tag.streamId == 0;
}

struct FileHeader
{
    uint8_t flags;
    uint64_t firstTag;
};

std::optional<FileHeader> ReadFileHeader(Region file)
{
    Fields header = file.Head(9);
    if (!header.Match("FLV\x01"))
        return std::nullopt;
    const uint8_t flags = header.U8();
    const uint32_t headerSize = header.U32BE();
    return FileHeader{flags, uint64_t{headerSize} + kTagSizeSize};
}

// The flags of formats other than AAC know only four rates, and so do not tell 48 kHz from 44.1 kHz: the script's
// rate, where it gives one, is more exact.
StreamDescription DescribeAudio(Region body, double scriptRate)
{
    enum
    {
        kPcmPlatformOrder = 0,
        kPcm = 3,
        kAac = 10,
    };
    constexpr uint8_t kAacConfig = 0;

    Fields fields = body.Head(4);
    const uint8_t flags = fields.U8();
    const unsigned format = flags >> 4;
    StreamDescription stream{StreamType::Audio, kAudioFormats[format], kAudioRates[flags >> 2 & 3]};
    if (scriptRate >= 1 && scriptRate < UINT32_MAX)
        stream.samplingRate = static_cast<uint32_t>(scriptRate);
    stream.channels = (flags & 1) + 1;
    if (format == kPcm || format == kPcmPlatformOrder)
        stream.bitsPerSample = flags & 2 ? 16 : 8;

    // The flags of AAC say 44.1 kHz stereo whatever it is; the first packet holds its decoder's configuration.
    if (format == kAac && fields.U8() == kAacConfig)
    {
        const unsigned config = fields.U16BE();
        const unsigned rateIndex = config >> 7 & 0xF;
        const unsigned channels = config >> 3 & 0xF;
        stream.samplingRate = rateIndex < std::size(kAacRates) ? kAacRates[rateIndex] : 0;
        stream.channels = channels >= 1 && channels <= 7 ? (channels == 7 ? 8 : channels) : 0;
    }
    return stream;
}

StreamDescription DescribeVideo(Region body)
{
    return {StreamType::Video, kVideoFormats[body.Head(1).U8() & 0xF]};
}

// The values of a script tag of AMF0 that are numbers, by their names, at its first level.
struct ScriptValues
{
    double duration = 0;
    double audioSamplingRate = 0;
};

// Passes a value of AMF0. Only those of which it knows the length: a value that holds others ends the walk.
bool SkipValue(ByteReader& reader, double* pNumber)
{
    enum : uint8_t
    {
        kNumber = 0,
        kBoolean = 1,
        kString = 2,
        kNull = 5,
        kUndefined = 6,
        kDate = 11,
        kLongString = 12,
    };

    switch (reader.U8())
    {
    case kNumber:
        if (const double number = std::bit_cast<double>(reader.U64BE()); pNumber && std::isfinite(number))
            *pNumber = number;
        break;
    case kBoolean:
        reader.Skip(1);
        break;
    case kString:
        reader.Skip(reader.U16BE());
        break;
    case kNull:
    case kUndefined:
        break;
    case kDate:
        reader.Skip(8 + 2);
        break;
    case kLongString:
        reader.Skip(reader.U32BE());
        break;
    default:
        return false;
    }
    return reader.Ok();
}

ScriptValues ReadMetaData(Region body)
{
    constexpr uint8_t kString = 2, kObject = 3, kArray = 8;
    constexpr size_t kMaxSize = 4096;

    ScriptValues values;
    Fields fields = body.Head(kMaxSize);
    if (fields.U8() != kString || !fields.Match("\x00\x0A"sv
                                                "onMetaData"))
        return values;
    const uint8_t type = fields.U8();
    if (type == kArray)
        fields.Skip(4); // A count that writers do not keep to.
    else if (type != kObject)
        return values;

    while (fields.Ok())
    {
        const std::string_view name = fields.Chars(fields.U16BE());
        double* pNumber = name == "duration"          ? &values.duration
                          : name == "audiosamplerate" ? &values.audioSamplingRate
                                                      : nullptr;
        if (name.empty() || !SkipValue(fields, pNumber))
            break;
    }
    return values;
}

// From the last tag, which the size at the end of the file finds.
double LastTagSeconds(Region file)
{
    Fields last = file.From(file.Size() - std::min<uint64_t>(file.Size(), kTagSizeSize)).Head(kTagSizeSize);
    const uint32_t size = last.U32BE();
    if (!last.Ok() || size <= kTagHeaderSize || size + kTagSizeSize > file.Size())
        return 0;
    const auto tag = ReadTag(file.From(file.Size() - kTagSizeSize - size));
    if (!tag || tag->body.Size() + kTagHeaderSize != size || (tag->type != kAudioTag && tag->type != kVideoTag))
        return 0;
    return Seconds(tag->milliseconds, 1000);
}

} // namespace

std::optional<ContentDescription> DetectFlv(Region file)
{

    const auto header = ReadFileHeader(file);
    if (!header)
        return std::nullopt;
    const uint8_t flags = header->flags;

    ContentDescription content{L"FLV"};
    ScriptValues metaData;
    std::optional<StreamDescription> audio, video;
    Region rest = file.From(header->firstTag);
    const auto wanted = [&] { return (flags & kHasAudio && !audio) || (flags & kHasVideo && !video); };
    for (size_t count = 0; count < kMaxTags && wanted(); ++count)
    {
        const auto tag = ReadTag(rest);
        if (!tag)
            break;
        // Where the tags that tell the streams would be, noise: nothing is there to play, and Wine's parser handed
        // such a file waits for ever for the frames of its streams.
        if (!IsTagOfFile(*tag))
            return std::nullopt;
        if (tag->type == kScriptTag && count == 0)
            metaData = ReadMetaData(tag->body);
        else if (tag->type == kAudioTag && !audio && tag->body.Size() > 0)
            audio = DescribeAudio(tag->body, metaData.audioSamplingRate);
        else if (tag->type == kVideoTag && !video && tag->body.Size() > 0)
            video = DescribeVideo(tag->body);
        rest = rest.From(kTagHeaderSize + tag->body.Size() + kTagSizeSize);
    }

    for (const auto& stream : {video, audio})
    {
        if (stream)
            content.streams.push_back(*stream);
    }
    content.seconds = metaData.duration > 0 ? metaData.duration : LastTagSeconds(file);
    return content;
}

namespace
{
// Each tag is followed by its size again. Where that is wrong and no tag follows, the noise began within the tag;
// where it is wrong and a tag follows, the writer got it wrong, as some do. Adds the flags of the streams of the tags
// before the break to STREAMSBEFORE.
std::optional<uint64_t> TagsBreakAt(Region file, uint64_t firstTag, uint8_t& streamsBefore)
{
    const auto isTagAt = [&](uint64_t offset) {
        const auto tag = ReadTag(file.From(offset));
        return tag && IsTagOfFile(*tag);
    };
    for (uint64_t offset = firstTag; offset < file.Size();)
    {
        const auto tag = ReadTag(file.From(offset));
        if (!tag || !IsTagOfFile(*tag) || tag->body.Size() < tag->size)
            return offset;
        const uint64_t end = offset + kTagHeaderSize + tag->size;
        if (end == file.Size()) // The last size left out.
            return std::nullopt;
        Fields trailer = file.From(end).Head(kTagSizeSize);
        const uint32_t size = trailer.U32BE();
        if (!trailer.Ok())
            return end;
        const uint64_t next = end + kTagSizeSize;
        if (size != kTagHeaderSize + tag->size && next < file.Size() && !isTagAt(next))
            return offset;
        streamsBefore |= tag->type == kAudioTag ? kHasAudio : tag->type == kVideoTag ? kHasVideo : 0;
        offset = next;
    }
    return std::nullopt;
}
} // namespace

std::optional<uint64_t> FlvDamageStart(ByteSource& source)
{
    BufferedSource buffered(source);
    const Region file(buffered);
    const auto header = ReadFileHeader(file);
    if (!header)
        return std::nullopt;
    uint8_t streamsBefore = 0;
    const auto damage = TagsBreakAt(file, header->firstTag, streamsBefore);
    // The system's splitters read no file in which a stream has no frame: such a one is handed whole, as before.
    if (damage && (header->flags & streamsBefore) != (header->flags & (kHasAudio | kHasVideo)))
        return std::nullopt;
    return damage;
}

} // namespace ContentDetection
