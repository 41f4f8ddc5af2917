/*
 * Checks and builds the wave formats that the sound filters agree on, and scales integer samples
 * in place. IsPcmAudio is the gate for the rest: ChannelMaskOf and IntegerTypesFor read the format
 * block and index by channel count without a test, so they need a type that has passed it.
 */
#include "Filters/PcmFormats.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr WORD kMostChannels = 8;

// By channel count: mono, stereo, 3.0, quadraphonic, 5.0, 5.1, 6.1 and 7.1.
constexpr DWORD kUsualChannelMasks[kMostChannels] = {0x4, 0x3, 0x7, 0x33, 0x37, 0x3F, 0x13F, 0x63F};

CMediaType MakeSurroundType(const WAVEFORMATEX& pcm, DWORD channelMask)
{
    WAVEFORMATEXTENSIBLE format{pcm, {pcm.wBitsPerSample}, channelMask, MEDIASUBTYPE_PCM};
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    format.Format.cbSize = sizeof(format) - sizeof(pcm);
    return MakeAudioType(format.Format);
}

} // namespace

bool IsPcmAudio(const CMediaType& type)
{
    const WAVEFORMATEX* pFormat = GetWaveFormat(type);
    // Zero channels fail without a test of their own, as the positive block size must equal
    // channels times sample size: 6 channels of 16 bits need 12 bytes.
    return type.majortype == MEDIATYPE_Audio &&
           (type.subtype == MEDIASUBTYPE_PCM || type.subtype == MEDIASUBTYPE_IEEE_FLOAT) && pFormat &&
           pFormat->nSamplesPerSec > 0 && pFormat->nChannels <= kMostChannels && pFormat->nBlockAlign > 0 &&
           pFormat->nBlockAlign * 8 == pFormat->nChannels * pFormat->wBitsPerSample && pFormat->wBitsPerSample % 8 == 0;
}

bool IsIntegerPcmAudio(const CMediaType& type)
{
    return IsPcmAudio(type) && type.subtype == MEDIASUBTYPE_PCM && GetWaveFormat(type)->wBitsPerSample <= 32;
}

DWORD ChannelMaskOf(const CMediaType& type)
{
    const auto* pExtensible = FormatAs<WAVEFORMATEXTENSIBLE>(type);
    // A mask of zero names no speakers, so it falls through to the usual one.
    if (pExtensible && pExtensible->Format.wFormatTag == WAVE_FORMAT_EXTENSIBLE && pExtensible->dwChannelMask)
        return pExtensible->dwChannelMask;
    return kUsualChannelMasks[GetWaveFormat(type)->nChannels - 1];
}

std::vector<CMediaType> IntegerTypesFor(const CMediaType& input)
{
    const WAVEFORMATEX& format = *GetWaveFormat(input);
    std::vector<CMediaType> types;
    if (IsIntegerPcmAudio(input))
        types.push_back(input);
    if (format.nChannels > 2)
        types.push_back(
            MakeSurroundType(MakePcmFormat(format.nSamplesPerSec, format.nChannels, 16), ChannelMaskOf(input)));
    // A 24-bit 5.1 input gives itself, 16-bit 5.1 and 16-bit stereo; a floating-point one lacks
    // the first.
    types.push_back(MakeAudioType(MakePcmFormat(format.nSamplesPerSec, std::min<WORD>(format.nChannels, 2), 16)));
    return types;
}

void Amplify(std::span<BYTE> samples, WORD bitsPerSample, float gain)
{
    // Each sample is widened to the top of 32 bits. Only 8-bit samples are unsigned.
    const size_t size = bitsPerSample / 8;
    // Flipping the top bit centres unsigned samples on zero: 0x80 becomes 0, and the same flip
    // restores it afterwards.
    const int32_t signFlip = size == 1 ? INT32_MIN : 0;
    for (; samples.size() >= size; samples = samples.subspan(size))
    {
        int32_t wide = 0;
        // The high bytes come last in memory. A 16-bit 0x4000 becomes 0x40000000; a gain of 2
        // exceeds INT32_MAX, is clamped, and 0x7FFF is stored.
        BYTE* pTopBytes = reinterpret_cast<BYTE*>(&wide) + sizeof(wide) - size;
        std::memcpy(pTopBytes, samples.data(), size);
        const double amplified = (wide ^ signFlip) * double{gain};
        wide = static_cast<int32_t>(std::clamp<double>(amplified, INT32_MIN, INT32_MAX)) ^ signFlip;
        std::memcpy(samples.data(), pTopBytes, size);
    }
}
