// The sample format of a sequence, and the arithmetic between its frames and media time.
#pragma once

#include "Platform/Filters/Samples.h"
#include "Platform/Filters/Unknown.h"
#include "Public/AudioSequence.h"

struct SequenceFormat
{
    LONG sampleRate = 44100;
    LONG channels = 2;
    LONG bitsPerSample = 16;

    constexpr LONGLONG FrameSize() const { return LONGLONG{channels} * bitsPerSample / 8; }

    // Both truncate. Whole seconds go apart from the rest, so that a far-off time does not overflow.
    constexpr REFERENCE_TIME TimeOf(LONGLONG frames) const
    {
        return frames / sampleRate * kUnitsPerSecond + frames % sampleRate * kUnitsPerSecond / sampleRate;
    }
    constexpr LONGLONG FramesIn(REFERENCE_TIME time) const
    {
        return time / kUnitsPerSecond * sampleRate + time % kUnitsPerSecond * sampleRate / kUnitsPerSecond;
    }

    WAVEFORMATEX ToWaveFormat() const;
    bool Describes(const WAVEFORMATEX& format) const;

    // Asks a sequence. E_FAIL when it names a rate that nothing can be timed with.
    HRESULT ReadFrom(IQVMAAudioSampleSequence* pSequence);

    // The body of GetFormat. When a pointer is missing, the others get the neutral format.
    HRESULT Report(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample, const SequenceFormat& neutral) const;
};

// That of silent, live and file sequences.
inline constexpr SequenceFormat kDefaultSequenceFormat;
