#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

Region FindBox(Region parent, std::initializer_list<std::string_view> path)
{
    for (const std::string_view type : path)
        parent = parent.Find(ChunkLayout::Box, type);
    return parent;
}

const wchar_t* ContainerOf(Region file)
{
    const Region type = file.From(4);
    const Region brand = file.From(8);
    if (!type.StartsWith("ftyp")) // Old movies have no such box.
        return type.StartsWith("moov") || type.StartsWith("mdat") || type.StartsWith("wide") ? L"MOV" : nullptr;
    if (brand.StartsWith("qt  "))
        return L"MOV";
    return brand.StartsWith("3gp") ? L"3GPP" : brand.StartsWith("3g2") ? L"3GPP2" : L"MPEG4";
}

double MovieSeconds(Region movieHeader)
{
    Fields fields = movieHeader.Head(32);
    const bool wide = fields.U8() == 1;
    const uint32_t timeScale = fields.Skip(wide ? 19 : 11).U32BE();
    return Seconds(wide ? fields.U64BE() : fields.U32BE(), timeScale);
}

// Passes the tag and the length of an MPEG-4 descriptor.
bool EnterDescriptor(ByteReader& reader, uint8_t tag)
{
    const bool found = reader.U8() == tag;
    while (reader.U8() & 0x80)
    {
    }
    return found && reader.Ok();
}

constexpr uint8_t kElementaryStream = 3, kDecoderConfig = 4, kDecoderSpecific = 5;

// The object type that the decoder configuration of an "esds" box names, the fields left just after it.
std::optional<uint8_t> ReadObjectType(Fields& fields)
{
    if (!EnterDescriptor(fields, kElementaryStream) || !EnterDescriptor(fields.Skip(3), kDecoderConfig))
        return std::nullopt;
    const uint8_t objectType = fields.U8();
    return fields.Ok() ? std::optional(objectType) : std::nullopt;
}

constexpr bool IsMpegAudio(uint8_t objectType)
{
    constexpr uint8_t kMpeg2Audio = 0x69, kMpeg1Audio = 0x6B;
    return objectType == kMpeg1Audio || objectType == kMpeg2Audio;
}

// An "mp4a" entry need not be AAC, and claims two channels whatever it holds. Its descriptors know better. MPEG audio
// is told by its object type; its layer only by its frames.
void RefineFromDescriptors(Region descriptors, Region firstSample, StreamDescription& stream)
{
    Fields fields = descriptors.From(4).Head(64);
    const auto objectType = ReadObjectType(fields);
    if (!objectType)
        return;
    if (IsMpegAudio(*objectType))
    {
        const auto frame = DescribeMpegAudioFrame(firstSample.Head(4).Rest());
        stream.format = frame ? frame->stream.format : L"MP3";
        return;
    }
    if (!EnterDescriptor(fields.Skip(12), kDecoderSpecific))
        return;

    // Five bits of object type, four of frequency, four of channels; all ones in the first two escape to longer forms.
    const unsigned config = fields.U16BE();
    const unsigned channels = config >> 3 & 0xF;
    if (config >> 11 != 0x1F && (config >> 7 & 0xF) != 0xF && channels >= 1 && channels <= 7)
        stream.channels = channels == 7 ? 8 : channels;
}

StreamDescription DescribeAudioEntry(const Chunk& entry, Region firstSample)
{
    constexpr size_t kEntrySize = 28;

    Fields fields = entry.body.Head(kEntrySize);
    StreamDescription stream{StreamType::Audio, FormatOfFourCC(entry.id)};
    const uint16_t version = fields.Skip(8).U16BE();
    if (version > 1) // The fields below hold fixed values then.
        return stream;

    stream.channels = fields.Skip(6).U16BE();
    stream.bitsPerSample = fields.U16BE();
    stream.samplingRate = fields.Skip(4).U16BE();
    if (version == 0)
        RefineFromDescriptors(FindBox(entry.body.From(kEntrySize), {"esds"}), firstSample, stream);
    return stream;
}

// An "mp4v" entry may hold any video of the MPEG family, and JPEG pictures too; its descriptors tell which.
const wchar_t* VideoFormatOfEntry(const Chunk& entry)
{
    constexpr size_t kEntrySize = 78;
    constexpr uint8_t kMpeg2VideoFirst = 0x60, kMpeg2VideoLast = 0x65, kMpeg1Video = 0x6A, kJpeg = 0x6C;

    const wchar_t* format = FormatOfFourCC(entry.id);
    if (entry.id != "mp4v")
        return format;
    Fields fields = FindBox(entry.body.From(kEntrySize), {"esds"}).From(4).Head(64);
    const auto objectType = ReadObjectType(fields);
    if (!objectType)
        return format;
    if (*objectType >= kMpeg2VideoFirst && *objectType <= kMpeg2VideoLast)
        return L"MPEG2";
    if (*objectType == kMpeg1Video)
        return L"MPEG1";
    return *objectType == kJpeg ? L"MJPEG" : format;
}

// Where the first chunk of samples begins; 0 for a track whose tables do not tell.
uint64_t FirstChunkOffset(Region tables)
{
    if (Fields offsets = FindBox(tables, {"stco"}).Head(12); offsets.Skip(4).U32BE() > 0)
        return offsets.U32BE();
    Fields wideOffsets = FindBox(tables, {"co64"}).Head(16);
    return wideOffsets.Skip(4).U32BE() > 0 ? wideOffsets.U64BE() : 0;
}

// 0 for a track whose tables do not tell.
uint64_t EndOfFirstSample(Region track)
{
    const Region tables = FindBox(track, {"mdia", "minf", "stbl"});
    Fields sizes = FindBox(tables, {"stsz"}).Head(16);
    const uint64_t offset = FirstChunkOffset(tables);
    const uint32_t commonSize = sizes.Skip(4).U32BE();
    return offset + (commonSize ? commonSize : sizes.Skip(4).U32BE());
}

std::optional<StreamDescription> DescribeTrack(Region file, Region track)
{
    const Region media = FindBox(track, {"mdia"});
    const Region handler = FindBox(media, {"hdlr"}).From(8);
    const Region tables = FindBox(media, {"minf", "stbl"});
    const std::vector<Chunk> entries = FindBox(tables, {"stsd"}).From(8).Chunks(ChunkLayout::Box);
    if (!entries.empty() && handler.StartsWith("vide"))
        return StreamDescription{StreamType::Video, VideoFormatOfEntry(entries.front())};
    if (!entries.empty() && handler.StartsWith("soun"))
        return DescribeAudioEntry(entries.front(), file.From(FirstChunkOffset(tables)));
    return std::nullopt;
}

} // namespace

std::optional<ContentDescription> DetectMp4(Region file)
{
    ContentDescription content{ContainerOf(file)};
    if (!content.container)
        return std::nullopt;

    const Region movie = FindBox(file, {"moov"});
    content.seconds = MovieSeconds(FindBox(movie, {"mvhd"}));
    for (const Chunk& box : movie.Chunks(ChunkLayout::Box))
    {
        const auto stream = box.id == "trak" ? DescribeTrack(file, box.body) : std::nullopt;
        if (!stream)
            continue;

        // A splitter may wait for ever for a track that the file was cut before, so such a file offers nothing.
        if (EndOfFirstSample(box.body) > file.Size())
            return ContentDescription{content.container};
        content.streams.push_back(*stream);
    }
    return content;
}

} // namespace ContentDetection
