// Tells the container and streams of a media file from its contents: WAV, AIFF, AVI, MP4, ASF, MPEG audio, AAC,
// AC-3, MPEG program and transport streams, DV, AMR, MIDI, Ogg, FLAC, Matroska (and WebM), FLV and H.264 elementary
// streams.
// Independent of the platform, like everything in this folder but ContentProperties.
#pragma once

#include "ContentDetection/Region.h"

#include <optional>

namespace ContentDetection
{

enum class StreamType
{
    Video,
    Audio,
};

// A null name or a zero stands for what is not known.
struct StreamDescription
{
    StreamType type;
    const wchar_t* format = nullptr;
    uint32_t samplingRate = 0;
    uint32_t channels = 0;
    uint32_t bitsPerSample = 0;
};

struct ContentDescription
{
    const wchar_t* container;
    std::vector<StreamDescription> streams; // Video first.
    double seconds = 0;
};

// Nothing for contents of another kind. A damaged file gives as much as could be read.
std::optional<ContentDescription> DetectContent(ByteSource& source);

} // namespace ContentDetection
