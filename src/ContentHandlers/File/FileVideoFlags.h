// Which decoders and post-processing a file's video may use, by its container and its streams.
#pragma once

#include "ContentHandlerBase/Engine/Video/DecodeVideoFlags.h"
#include "Foundation/Metadata/MediaTypeDescriptor.h"

// Builds the flags from its two arguments alone. The YUY2 check is always on, and each test adds
// its bits independently, so several can apply: a type that passes both the MP4 and the HEVC test
// gets CheckAdapterForYUY2, AllowQuickTimeDecoder and HevcVideo together.
inline long FileVideoFlags(const CMediaTypeDescriptor& mediaType, bool bSurfaceAllocatorRendering)
{
    long nFlags = DecodeVideo_CheckAdapterForYUY2;
    if (MediaType::IsContainerAVI(mediaType))
        nFlags |= DecodeVideo_AllowAviDecompressor | DecodeVideo_AllowColorspaceFallback;
    if (MediaType::IsContainerMovOrMpeg4(mediaType))
        nFlags |= DecodeVideo_AllowQuickTimeDecoder;
    if (bSurfaceAllocatorRendering)
        nFlags |= DecodeVideo_AppendDeinterlacer;
    if (MediaType::IsSlideshow(mediaType))
        nFlags |= DecodeVideo_SlideshowFramerate;
    if (MediaType::IsHevcVideo(mediaType))
        nFlags |= DecodeVideo_HevcVideo;
    return nFlags;
}
