#include "ContentDetection/DetectContent.h"

#include "ContentDetection/Formats.h"

namespace ContentDetection
{

std::optional<ContentDescription> DetectContent(ByteSource& source)
{
    // MPEG audio has no signature, so it comes last.
    for (const auto detect : {DetectWave, DetectAvi, DetectAiff, DetectMp4, DetectAsf, DetectOgg, DetectFlac,
                              DetectMatroska, DetectFlv, DetectMpegAudio})
    {
        if (auto content = detect(Region(source)))
        {
            std::ranges::stable_sort(content->streams, {}, &StreamDescription::type);
            return content;
        }
    }
    return std::nullopt;
}

} // namespace ContentDetection
