/*
 * Describes AIFF and AIFC files, and works out how a file whose sound breaks off can be read as a
 * shorter, whole one. Both functions check the FORM header and then find the COMM chunk, which
 * gives the layout of the sound. DetectAiff turns it into a stream description. AiffCutOf compares
 * the size that the SSND chunk claims with the bytes present, and returns a new length with the
 * header fields that must change to match.
 */
#include "ContentDetection/Damage.h"
#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

// The whole part of an 80-bit floating-point number; 0 when it is negative or does not fit.
uint32_t ReadExtended(ByteReader& reader)
{
    constexpr int kBias = 16383;
    const int exponent = reader.U16BE() - kBias;
    const uint64_t mantissa = reader.U64BE();
    // For 44100 the exponent is 15 and the mantissa's top 16 bits are 0xAC44; shifting right by 48
    // leaves 44100. A sign bit makes the exponent far larger than 31, which gives 0.
    return exponent >= 0 && exponent < 32 ? static_cast<uint32_t>(mantissa >> (63 - exponent)) : 0;
}

} // namespace

std::optional<ContentDescription> DetectAiff(Region file)
{
    const bool compressed = file.From(8).StartsWith("AIFC");
    if (!file.StartsWith("FORM") || !(compressed || file.From(8).StartsWith("AIFF")))
        return std::nullopt;

    Fields common = file.From(12).Find(ChunkLayout::Iff, "COMM").Head(22);
    StreamDescription stream{StreamType::Audio};
    stream.channels = common.U16BE();
    const uint32_t frames = common.U32BE();
    stream.bitsPerSample = common.U16BE();
    stream.samplingRate = ReadExtended(common);
    // Plain AIFF has no compression type, and NONE stands in for it to give PCM.
    stream.format = FormatOfFourCC(compressed ? common.Chars(4) : "NONE");

    if (!common.Ok())
        return ContentDescription{L"AIFF"};
    return ContentDescription{L"AIFF", {stream}, Seconds(frames, stream.samplingRate)};
}

std::optional<AiffCut> AiffCutOf(ByteSource& source)
{
    const Region file(source);
    const bool compressed = file.From(8).StartsWith("AIFC");
    if (!file.StartsWith("FORM") || !(compressed || file.From(8).StartsWith("AIFF")))
        return std::nullopt;

    const Region common = file.From(12).Find(ChunkLayout::Iff, "COMM");
    Fields fields = common.Head(22);
    const uint16_t channels = fields.U16BE();
    fields.U32BE();
    const uint16_t bitsPerSample = fields.U16BE();
    fields.Skip(10);
    if (compressed)
    {
        // Linear PCM of either byte order, and 32- and 64-bit floats, have frames of one size.
        const bool linear = fields.Match("NONE") || fields.Match("twos") || fields.Match("sowt") ||
                            fields.Match("fl32") || fields.Match("fl64");
        if (!linear)
            return std::nullopt;
    }
    const Region sound = file.From(12).Find(ChunkLayout::Iff, "SSND");
    if (!fields.Ok() || channels == 0 || bitsPerSample == 0 || sound.Size() < 8)
        return std::nullopt;
    // The chunk's size field lies just before its body. A claim no larger than the body found
    // means that nothing is cut off.
    const uint32_t claimed = file.From(sound.Offset() - 4).Head(4).U32BE();
    if (claimed <= sound.Size())
        return std::nullopt;

    const uint32_t soundOffset = sound.Head(4).U32BE();
    // Samples take whole bytes: 12 bits in stereo make a frame of 4 bytes.
    const uint64_t frameSize = uint64_t{channels} * ((bitsPerSample + 7u) / 8u);
    // The body begins with 8 bytes of fields, then soundOffset bytes of padding. The comparison
    // keeps the unsigned subtraction from wrapping.
    const uint64_t held = sound.Size() - 8 > soundOffset ? sound.Size() - 8 - soundOffset : 0;
    const uint64_t frames = held / frameSize;
    // An empty cut, unlike no value, says that the file is damaged and holds no whole frame.
    if (frames == 0)
        return AiffCut{};
    // With 1003 bytes of body, no padding and 4-byte frames, 995 bytes are held: 248 whole frames,
    // and a sound size of 1000.
    const uint64_t soundSize = 8 + soundOffset + frames * frameSize;
    const uint64_t size = sound.Offset() + soundSize;
    return AiffCut{size,
                   {{4, static_cast<uint32_t>(size - 8)},
                    {common.Offset() + 2, static_cast<uint32_t>(frames)},
                    {sound.Offset() - 4, static_cast<uint32_t>(soundSize)}}};
}

} // namespace ContentDetection
