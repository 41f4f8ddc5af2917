// What kind an elementary stream is, and the DirectShow media type that it is delivered with.
#pragma once

#include "Platform/Filters/MediaType.h"
#include "Public/Demultiplexer.h"
#include "TransportStream/Psi/ProgramTables.h"

namespace Demultiplexer
{
MediaStreamType Classify(const CPmtStream& stream);

constexpr bool IsVideo(MediaStreamType type)
{
    return type >= MediaStreamType_Mpeg1Video && type <= MediaStreamType_H264Video;
}

constexpr bool IsAudio(MediaStreamType type)
{
    return type >= MediaStreamType_Mpeg1Audio && type <= MediaStreamType_Ac3Audio;
}

// The format block holds nominal values: decoders find the real ones in the stream. Empty unless video or audio.
CMediaType MediaTypeOf(MediaStreamType type);
} // namespace Demultiplexer
