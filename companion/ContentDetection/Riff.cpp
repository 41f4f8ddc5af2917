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

} // namespace

std::optional<ContentDescription> DetectWave(Region file)
{
    const auto body = FormBody(file, "WAVE");
    if (!body)
        return std::nullopt;

    ContentDescription content{L"WAVE"};
    if (const Region format = body->Find(kRiff, "fmt "); format.Size() > 0)
    {
        const uint32_t bytesPerSecond = format.From(8).Head(4).U32LE();
        content.streams.push_back(DescribeWaveFormat(format));
        content.seconds = Seconds(body->Find(kRiff, "data").Size(), bytesPerSecond);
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
