// Cuts a PCM stream into buffers of a fixed number of frames, each with the time of its first frame.
#pragma once

#include "Platform/Filters/MediaType.h"

#include <functional>
#include <optional>
#include <vector>

struct GrabbedBuffer
{
    REFERENCE_TIME time;
    CMediaType type; // Has a whole wave format.
    std::vector<BYTE> data;
    ULONG frames; // The count in force when the buffer was cut, which a later registration may have changed.
};

class CAudioBufferCutter
{
public:
    // A new count discards the buffer being filled. Below 1 nothing is cut.
    void SetFramesPerBuffer(LONG frames);
    LONG FramesPerBuffer() const { return m_framesPerBuffer; }

    // The type has a whole wave format. Data without a time follows on from the data before it.
    void Append(const CMediaType& type, std::span<const BYTE> data, std::optional<REFERENCE_TIME> time,
                const std::function<void(GrabbedBuffer)>& onComplete);

private:
    LONG m_framesPerBuffer = 0;
    size_t m_frameSize = 0;
    std::vector<BYTE> m_partial;
    REFERENCE_TIME m_nextTime = 0;
};
