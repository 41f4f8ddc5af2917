#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"

WAVEFORMATEX SequenceFormat::ToWaveFormat() const
{
    return MakePcmFormat(sampleRate, static_cast<WORD>(channels), static_cast<WORD>(bitsPerSample));
}

bool SequenceFormat::Describes(const WAVEFORMATEX& format) const
{
    return std::cmp_equal(format.nSamplesPerSec, sampleRate) && format.nChannels == channels &&
           format.wBitsPerSample == bitsPerSample && format.nBlockAlign == FrameSize();
}

HRESULT SequenceFormat::ReadFrom(IQVMAAudioSampleSequence* pSequence)
{
    RETURN_IF_FAILED(pSequence->GetFormat(&sampleRate, &channels, &bitsPerSample));
    return sampleRate > 0 ? S_OK : E_FAIL;
}

HRESULT SequenceFormat::Report(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample,
                               const SequenceFormat& neutral) const
{
    const bool complete = pSampleRate && pChannels && pBitsPerSample;
    const SequenceFormat& answer = complete ? *this : neutral;
    ReturnValue(pSampleRate, answer.sampleRate);
    ReturnValue(pChannels, answer.channels);
    ReturnValue(pBitsPerSample, answer.bitsPerSample);
    return complete ? S_OK : E_POINTER;
}
