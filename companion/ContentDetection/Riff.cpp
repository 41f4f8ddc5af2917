#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

constexpr auto kRiff = ChunkLayout::Riff;

// The chunks of a RIFF file of the given form. Its own size field is not trusted: recorders leave it at 0.
std::optional<Region> FormBody(Region file, std::string_view form)
{
    if (!file.StartsWith("RIFF") || !file.From(8).StartsWith(form))
        return std::nullopt;
    return file.From(12);
}

std::vector<Region> Lists(Region parent, std::string_view type)
{
    std::vector<Region> lists;
    for (const Chunk& chunk : parent.Chunks(kRiff))
    {
        if (chunk.id == "LIST" && chunk.body.StartsWith(type))
            lists.push_back(chunk.body.From(type.size()));
    }
    return lists;
}

void AddAviStream(Region streamList, ContentDescription& content)
{
    Fields header = streamList.Find(kRiff, "strh").Head(36);
    const Region format = streamList.Find(kRiff, "strf");
    const std::string_view type = header.Chars(4);
    if (type == "vids")
        content.streams.push_back(DescribeBitmapHeader(format));
    else if (type == "auds")
        content.streams.push_back(DescribeWaveFormat(format));
    else if (type == "iavs") // Interleaved DV.
        content.streams.push_back({StreamType::Video, FormatOfFourCC("dvsd")});
    else
        return;

    const double scale = header.Skip(16).U32LE();
    const double rate = header.U32LE();
    const double length = header.Skip(4).U32LE();
    content.seconds = std::max(content.seconds, Seconds(length * scale, rate));
}

// Players count compressed sound by the samples that its "fact" chunk counts, or failing that, for IMA ADPCM, by its
// whole blocks; the byte rate that the format claims is exact for PCM alone, and is what else there is.
double WaveSeconds(Region body, Region format)
{
    constexpr uint16_t kPcm = 0x0001, kFloat = 0x0003, kImaAdpcm = 0x0011;

    Fields fields = format.From(2).Head(18);
    const uint16_t channels = fields.U16LE();
    const uint32_t samplingRate = fields.U32LE();
    const uint32_t bytesPerSecond = fields.U32LE();
    const uint16_t blockSize = fields.U16LE();
    const uint16_t extraSize = fields.Skip(2).U16LE();
    uint32_t samplesPerBlock = fields.U16LE();

    const uint64_t dataSize = body.Find(kRiff, "data").Size();
    const uint16_t tag = WaveFormatTag(format);
    if (tag == kPcm || tag == kFloat)
        return Seconds(dataSize, bytesPerSecond);
    if (const uint32_t samples = body.Find(kRiff, "fact").Head(4).U32LE(); samples > 0)
        return Seconds(samples, samplingRate);
    if (tag != kImaAdpcm || channels == 0 || blockSize <= 4 * channels)
        return Seconds(dataSize, bytesPerSecond);

    // Each channel's block holds a header of one sample and then two samples a byte.
    if (extraSize < 2 || samplesPerBlock == 0)
        samplesPerBlock = (blockSize - 4 * channels) * 2 / channels + 1;
    return Seconds(static_cast<double>(dataSize / blockSize) * samplesPerBlock, samplingRate);
}

} // namespace

std::optional<ContentDescription> DetectWave(Region file)
{
    const auto body = FormBody(file, "WAVE");
    if (!body)
        return std::nullopt;

    ContentDescription content{L"WAVE"};
    if (const Region format = body->Find(kRiff, "fmt "); format.Size() > 0)
    {
        content.streams.push_back(DescribeWaveFormat(format));
        content.seconds = WaveSeconds(*body, format);
    }
    return content;
}

std::optional<ContentDescription> DetectAvi(Region file)
{
    const auto body = FormBody(file, "AVI ");
    if (!body)
        return std::nullopt;

    ContentDescription content{L"AVI"};
    if (const std::vector<Region> headers = Lists(*body, "hdrl"); !headers.empty())
    {
        for (const Region& streamList : Lists(headers.front(), "strl"))
            AddAviStream(streamList, content);
    }
    return content;
}

} // namespace ContentDetection
