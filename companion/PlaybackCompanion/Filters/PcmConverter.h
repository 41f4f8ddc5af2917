// Converts one stretch of uncompressed audio to another rate, channel count or sample type, with the system's
// resampler.
#pragma once

#include "Platform/Filters/MediaType.h"

#include <mftransform.h>

#include <vector>

class CPcmConverter
{
public:
    // Both types satisfy IsPcmAudio. Called once.
    HRESULT Open(const CMediaType& input, const CMediaType& output);

    // Appends what is ready; the resampler keeps a few frames back.
    HRESULT Convert(std::span<const BYTE> input, std::vector<BYTE>& output);

    // Appends those frames, so that the whole output lasts as long as the whole input. Nothing may follow.
    HRESULT Drain(std::vector<BYTE>& output);

private:
    HRESULT Feed(std::span<const BYTE> input);
    HRESULT Collect(std::vector<BYTE>& output);

    CComPtr<IMFTransform> m_pResampler;
    CComPtr<IMFSample> m_pOutputSample;
    CComPtr<IMFMediaBuffer> m_pOutputBuffer;
    WAVEFORMATEX m_input{};
    WAVEFORMATEX m_output{};
    ULONGLONG m_bytesIn = 0;
    ULONGLONG m_bytesOut = 0;
};
