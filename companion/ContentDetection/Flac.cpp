#include "ContentDetection/Formats.h"

namespace ContentDetection
{

std::optional<FlacStreamInfo> ReadFlacStreamInfo(Region body)
{
    // After the block and frame sizes: 20 bits of rate, 3 of channels less one, 5 of bits less one, 36 of samples.
    Fields fields = body.From(10).Head(8);
    const uint64_t bits = fields.U64BE();
    if (!fields.Ok())
        return std::nullopt;

    FlacStreamInfo info{{StreamType::Audio, L"FLAC"}};
    info.stream.samplingRate = static_cast<uint32_t>(bits >> 44);
    info.stream.channels = static_cast<uint32_t>(bits >> 41 & 7) + 1;
    info.stream.bitsPerSample = static_cast<uint32_t>(bits >> 36 & 0x1F) + 1;
    info.samples = bits & 0xFFFFFFFFF;
    return info;
}

std::optional<ContentDescription> DetectFlac(Region file)
{
    constexpr uint8_t kStreamInfo = 0;
    constexpr uint64_t kBlockHeaderSize = 4;

    // Some taggers put an ID3 tag before the stream.
    const Region stream = SkipId3Tags(file);
    if (!stream.StartsWith("fLaC"))
        return std::nullopt;

    // The stream's first metadata block is its STREAMINFO.
    Fields header = stream.From(4).Head(kBlockHeaderSize);
    const uint8_t type = header.U8() & 0x7F;
    const uint32_t length = header.U24BE();
    const auto info = ReadFlacStreamInfo(stream.From(4 + kBlockHeaderSize).First(length));
    if (!header.Ok() || type != kStreamInfo || !info)
        return ContentDescription{L"FLAC"};
    return ContentDescription{
        L"FLAC", {info->stream}, Seconds(static_cast<double>(info->samples), info->stream.samplingRate)};
}

} // namespace ContentDetection
