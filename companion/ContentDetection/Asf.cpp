/*
 * Describes an ASF file from the objects inside its header object. DetectAsf walks them once,
 * taking the playing time from the file properties and one stream from each audio or video stream
 * properties object. Streams of other types are passed over, and the time stays 0 if no file
 * properties turn up. The offsets below count from the start of an object's body, behind its
 * identifier and size.
 */
#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

using namespace std::string_view_literals;

// GUIDs, as they lie in the file.
constexpr auto kHeaderObject = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
constexpr auto kFileProperties = "\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65"sv;
constexpr auto kStreamProperties = "\x91\x07\xDC\xB7\xB7\xA9\xCF\x11\x8E\xE6\x00\xC0\x0C\x20\x53\x65"sv;
constexpr auto kAudioMedia = "\x40\x9E\x69\xF8\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B"sv;
constexpr auto kVideoMedia = "\xC0\xEF\x19\xBC\x4D\x5B\xCF\x11\xA8\xFD\x00\x80\x5F\x5C\x44\x2B"sv;

constexpr uint64_t kFirstHeaderChild = 6;
constexpr uint64_t kPlayDuration = 40;
constexpr uint64_t kTypeSpecificData = 54;
// The video data puts 11 bytes of its own, the picture's size among them, before the bitmap
// header.
constexpr uint64_t kBitmapHeader = kTypeSpecificData + 11;

double PlaySeconds(Region fileProperties)
{
    Fields fields = fileProperties.From(kPlayDuration).Head(24);
    // The play duration is in units of 100 ns and includes the preroll, which is in milliseconds:
    // 130,000,000 and 3000 give 13 - 3 = 10 seconds.
    const double playTime = Seconds(fields.U64LE(), 1e7);
    const double preroll = Seconds(fields.Skip(8).U64LE(), 1e3);
    return std::max(playTime - preroll, 0.0);
}

} // namespace

std::optional<ContentDescription> DetectAsf(Region file)
{
    if (!file.StartsWith(kHeaderObject))
        return std::nullopt;

    ContentDescription content{L"ASF"};
    const Region header = file.Find(ChunkLayout::Asf, kHeaderObject);
    for (const auto& [id, body] : header.From(kFirstHeaderChild).Chunks(ChunkLayout::Asf))
    {
        if (id == kFileProperties)
            content.seconds = PlaySeconds(body);
        else if (id == kStreamProperties && body.StartsWith(kAudioMedia))
            content.streams.push_back(DescribeWaveFormat(body.From(kTypeSpecificData)));
        else if (id == kStreamProperties && body.StartsWith(kVideoMedia))
            content.streams.push_back(DescribeBitmapHeader(body.From(kBitmapHeader)));
    }
    return content;
}

} // namespace ContentDetection
