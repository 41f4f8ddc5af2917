/*
 * Prepares audio samples in two steps: ConvertPCMTo16Bit brings each sample to 16 bits and keeps
 * the channels, then MixDownTo16BitStereo reduces each frame to two samples. The caller provides
 * both output buffers.
 */
#include "ContentHandlerBase/PcmConversion.h"

#include <mmreg.h>

namespace CHH
{

bool IsPCMWaveFormat(const WAVEFORMATEX& format)
{
    if (format.wFormatTag != WAVE_FORMAT_EXTENSIBLE)
        return format.wFormatTag == WAVE_FORMAT_PCM;

    // KSDATAFORMAT_SUBTYPE_PCM and MEDIASUBTYPE_PCM are one identifier.
    return format.cbSize >= sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX) &&
           reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(format).SubFormat == MEDIASUBTYPE_PCM;
}

HRESULT ConvertPCMTo16Bit(const BYTE* pData, const WAVEFORMATEX& format, long lFrames, short* pSamples)
{
    if (lFrames < 0)
        return E_INVALIDARG;
    if (!pData || !pSamples)
        return E_POINTER;
    const size_t cbSample = format.wBitsPerSample / 8;
    if (cbSample < 1 || cbSample > 4)
        return E_FAIL;

    // Counted in size_t, so that channels times frames is not limited by the range of long.
    const size_t nSamples = size_t{format.nChannels} * lFrames;
    // 8-bit values 0, 128 and 255 become -32768, 0 and 32512. The 24-bit bytes 56 34 12 (hex,
    // lowest first) become 0x1234; the low byte is cut off, not rounded.
    for (size_t i = 0; i < nSamples; ++i, pData += cbSample)
    {
        // Only 8-bit samples are unsigned; of the others the upper two bytes count.
        pSamples[i] = static_cast<short>(cbSample == 1 ? (pData[0] - 128) * 256
                                                       : MAKEWORD(pData[cbSample - 2], pData[cbSample - 1]));
    }
    return S_OK;
}

HRESULT MixDownTo16BitStereo(const short* pSamples, long lChannels, long lFrames, short* pStereo)
{
    constexpr long kMaxChannels = 8;
    if (!pSamples || !pStereo)
        return E_POINTER;
    if (lChannels < 1 || lChannels > kMaxChannels || lFrames < 0)
        return E_INVALIDARG;

    // Nothing is added up: of six channels, samples 0 and 1 are copied, then 6 and 7, and the
    // others are skipped.
    for (long i = 0; i < lFrames; ++i, pSamples += lChannels)
    {
        *pStereo++ = pSamples[0];
        *pStereo++ = pSamples[lChannels > 1 ? 1 : 0];
    }
    return S_OK;
}

} // namespace CHH
