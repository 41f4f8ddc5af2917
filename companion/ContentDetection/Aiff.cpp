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
    stream.format = FormatOfFourCC(compressed ? common.Chars(4) : "NONE");

    if (!common.Ok())
        return ContentDescription{L"AIFF"};
    return ContentDescription{L"AIFF", {stream}, Seconds(frames, stream.samplingRate)};
}

} // namespace ContentDetection
