#include "DirectShowFilter/KyAudioSampleGrabber/AudioBufferCutter.h"

#include "Platform/Filters/Samples.h"

void CAudioBufferCutter::SetFramesPerBuffer(LONG frames)
{
    if (std::exchange(m_framesPerBuffer, frames) != frames)
        m_partial.clear();
}

void CAudioBufferCutter::Append(const CMediaType& type, std::span<const BYTE> data, std::optional<REFERENCE_TIME> time,
                                const std::function<void(GrabbedBuffer)>& onComplete)
{
    const WAVEFORMATEX& format = *GetWaveFormat(type);
    const size_t frameSize = size_t{format.nChannels} * format.wBitsPerSample / 8;
    if (frameSize == 0 || m_framesPerBuffer < 1)
        return;
    if (std::exchange(m_frameSize, frameSize) != frameSize)
        m_partial.clear();

    const auto durationOf = [&](LONGLONG frames) {
        return format.nSamplesPerSec ? frames * kUnitsPerSecond / format.nSamplesPerSec : 0;
    };
    const size_t frames = data.size() / frameSize;
    const REFERENCE_TIME start = time.value_or(format.nSamplesPerSec ? m_nextTime : 0);
    m_nextTime = start + durationOf(frames);

    const auto framesPerBuffer = static_cast<size_t>(m_framesPerBuffer);
    for (size_t used = 0; used < frames;)
    {
        const size_t missing = framesPerBuffer - m_partial.size() / frameSize;
        const auto chunk = data.subspan(used * frameSize, std::min(missing, frames - used) * frameSize);
        m_partial.reserve(framesPerBuffer * frameSize);
        m_partial.insert(m_partial.end(), chunk.begin(), chunk.end());
        used += chunk.size() / frameSize;

        // The buffer's first frame may have come with an earlier sample, which makes the offset negative.
        if (chunk.size() / frameSize == missing)
            onComplete({start + durationOf(static_cast<LONGLONG>(used) - m_framesPerBuffer), type,
                        std::exchange(m_partial, {}), static_cast<ULONG>(m_framesPerBuffer)});
    }
}
