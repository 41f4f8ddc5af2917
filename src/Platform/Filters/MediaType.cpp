#include "Platform/Filters/MediaType.h"

#include <mmreg.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace
{

BYTE* CopyToTaskMemory(std::span<const BYTE> block)
{
    auto* pCopy = static_cast<BYTE*>(CoTaskMemAlloc(block.size()));
    if (pCopy)
        std::ranges::copy(block, pCopy);
    return pCopy;
}

} // namespace

void FreeMediaType(AM_MEDIA_TYPE& type)
{
    CoTaskMemFree(type.pbFormat);
    if (type.pUnk)
        type.pUnk->Release();
    type = {};
}

void DeleteMediaType(AM_MEDIA_TYPE* pType)
{
    if (!pType)
        return;
    FreeMediaType(*pType);
    CoTaskMemFree(pType);
}

HRESULT CopyMediaType(AM_MEDIA_TYPE* pTarget, const AM_MEDIA_TYPE* pSource)
{
    if (!pTarget || !pSource)
        return E_POINTER;

    *pTarget = *pSource;
    pTarget->cbFormat = pSource->pbFormat ? pSource->cbFormat : 0;
    pTarget->pbFormat = pTarget->cbFormat ? CopyToTaskMemory({pSource->pbFormat, pSource->cbFormat}) : nullptr;
    if (pTarget->cbFormat && !pTarget->pbFormat)
    {
        *pTarget = {};
        return E_OUTOFMEMORY;
    }
    if (pTarget->pUnk)
        pTarget->pUnk->AddRef();
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* pSource)
{
    auto* pType = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (SUCCEEDED(CopyMediaType(pType, pSource)))
        return pType;
    CoTaskMemFree(pType);
    return nullptr;
}

const WAVEFORMATEX* GetWaveFormat(const AM_MEDIA_TYPE& type)
{
    const auto* pFormat = type.formattype == FORMAT_WaveFormatEx ? FormatAs<WAVEFORMATEX>(type) : nullptr;
    return pFormat && type.cbFormat >= sizeof(WAVEFORMATEX) + pFormat->cbSize ? pFormat : nullptr;
}

const BITMAPINFOHEADER* GetBitmapHeader(const AM_MEDIA_TYPE& type)
{
    if (const auto* pInfo = FormatAs<VIDEOINFOHEADER>(type); pInfo && type.formattype == FORMAT_VideoInfo)
        return &pInfo->bmiHeader;
    if (const auto* pInfo = FormatAs<VIDEOINFOHEADER2>(type); pInfo && type.formattype == FORMAT_VideoInfo2)
        return &pInfo->bmiHeader;
    return nullptr;
}

CMediaType::CMediaType() noexcept : CMediaType(GUID_NULL) {}

CMediaType::CMediaType(const GUID& majorType, const GUID& subType) noexcept : AM_MEDIA_TYPE{}
{
    majortype = majorType;
    subtype = subType;
    bFixedSizeSamples = TRUE;
    lSampleSize = 1;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE& other) : AM_MEDIA_TYPE{}
{
    if (FAILED(CopyMediaType(this, &other)))
        throw std::bad_alloc();
}

CMediaType::CMediaType(const CMediaType& other) : CMediaType(static_cast<const AM_MEDIA_TYPE&>(other)) {}

CMediaType::CMediaType(CMediaType&& other) noexcept : AM_MEDIA_TYPE(std::exchange<AM_MEDIA_TYPE>(other, {})) {}

CMediaType& CMediaType::operator=(CMediaType other) noexcept
{
    std::swap<AM_MEDIA_TYPE>(*this, other);
    return *this;
}

CMediaType::~CMediaType()
{
    FreeMediaType(*this);
}

bool CMediaType::operator==(const CMediaType& other) const
{
    return majortype == other.majortype && subtype == other.subtype && formattype == other.formattype &&
           std::ranges::equal(Format(), other.Format());
}

bool CMediaType::MatchesPartial(const CMediaType& partial) const
{
    if (partial.majortype != GUID_NULL && partial.majortype != majortype)
        return false;
    if (partial.subtype != GUID_NULL && partial.subtype != subtype)
        return false;
    return partial.formattype == GUID_NULL ||
           (partial.formattype == formattype && std::ranges::equal(Format(), partial.Format()));
}

void CMediaType::SetFormat(const GUID& formatType, std::span<const BYTE> block)
{
    BYTE* pCopy = block.empty() ? nullptr : CopyToTaskMemory(block);
    if (!pCopy && !block.empty())
        throw std::bad_alloc();

    CoTaskMemFree(std::exchange(pbFormat, pCopy));
    cbFormat = static_cast<ULONG>(block.size());
    formattype = formatType;
}

AM_MEDIA_TYPE* CMediaType::Put()
{
    FreeMediaType(*this);
    return this;
}

WAVEFORMATEX MakePcmFormat(DWORD samplesPerSecond, WORD channels, WORD bitsPerSample)
{
    const auto blockAlign = static_cast<WORD>(channels * bitsPerSample / 8);
    return {WAVE_FORMAT_PCM, channels, samplesPerSecond, samplesPerSecond * blockAlign, blockAlign, bitsPerSample, 0};
}

CMediaType MakeAudioType(const WAVEFORMATEX& format)
{
    CMediaType type(MEDIATYPE_Audio, FourCCSubtype(format.wFormatTag));
    type.SetFormat(FORMAT_WaveFormatEx, {reinterpret_cast<const BYTE*>(&format), sizeof(format) + format.cbSize});
    type.lSampleSize = format.nBlockAlign;
    if (const auto* pExtensible = FormatAs<WAVEFORMATEXTENSIBLE>(type);
        pExtensible && format.wFormatTag == WAVE_FORMAT_EXTENSIBLE)
        type.subtype = pExtensible->SubFormat;
    return type;
}
