// Brings integer PCM of any common sample size and channel count into the 16-bit stereo form that visualizers take.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"

namespace CHH
{

// The format must be followed by its cbSize extra bytes.
bool IsPCMWaveFormat(const WAVEFORMATEX& format);

// Writes channels x frames samples. E_FAIL unless the samples have 8, 16, 24 or 32 bits.
HRESULT ConvertPCMTo16Bit(const BYTE* pData, const WAVEFORMATEX& format, long lFrames, short* pSamples);

// Writes 2 x frames samples: mono twice, else the first two of up to eight channels.
HRESULT MixDownTo16BitStereo(const short* pSamples, long lChannels, long lFrames, short* pStereo);

} // namespace CHH
