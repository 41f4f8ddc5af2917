#include "ContentDetection/Formats.h"

#include "Foundation/Bytes/FileKind.h"
#include "Foundation/Bytes/H264Stream.h"

namespace ContentDetection
{

// An H.264 elementary stream holds no length: it would take counting every picture.
std::optional<ContentDescription> DetectH264(Region file)
{
    if (!BeginsH264Stream(file.Head(kFileKindHeadSize).Rest()))
        return std::nullopt;
    return ContentDescription{L"H264", {{StreamType::Video, L"MPEG4_H264"}}};
}

} // namespace ContentDetection
