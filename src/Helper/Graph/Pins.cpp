#include "Helper/Graph/Pins.h"

#include "Helper/Graph/Enumerators.h"
#include "Helper/HelperCommon.h"

#include <algorithm>

namespace DirectShowHelper
{
namespace
{
// The Windows Media source describes its pins by the stream types of the file.
constexpr GUID kAsfStreamMajorType = {0x18056900, 0xC406, 0x11D0, {0xA5, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}};
constexpr GUID kAsfAudioStream = {0xF8699E40, 0x5B4D, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B}};
constexpr GUID kAsfVideoStream = {0xBC19EFC0, 0x5B4D, 0x11CF, {0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B}};

// The audio formats that come in MPEG-2 PES packets: those that DirectShow names, and those of the Zolt splitters.
constexpr const GUID* kSystemPesAudioSubTypes[] = {&MEDIASUBTYPE_MPEG2_AUDIO, &MEDIASUBTYPE_DOLBY_AC3,
                                                   &MEDIASUBTYPE_DVD_LPCM_AUDIO, &MEDIASUBTYPE_DTS, &MEDIASUBTYPE_SDDS};
constexpr GUID kZoltPesAudioSubTypes[] = {
    {0xA8C7F2A6, 0xFD00, 0x44E1, {0x98, 0x82, 0xE1, 0x47, 0x52, 0x81, 0xF2, 0xAE}},
    {0x84F2FF79, 0xC7D6, 0x48D3, {0x9F, 0xE4, 0x41, 0x32, 0x53, 0x57, 0xE1, 0x6C}},
    {0x00A76D9A, 0x4C3E, 0x4FF6, {0x8A, 0xF1, 0xB7, 0x40, 0xF0, 0xAB, 0xEC, 0xC0}},
    {0xC0538EBB, 0x77E5, 0x4485, {0xA9, 0x20, 0x9D, 0xF5, 0x6B, 0x9F, 0x6B, 0x4B}},
};

bool IsPesAudioSubType(REFGUID subType)
{
    return std::ranges::any_of(kSystemPesAudioSubTypes, [&](const GUID* pKnown) { return *pKnown == subType; }) ||
           std::ranges::any_of(kZoltPesAudioSubTypes, [&](REFGUID known) { return known == subType; });
}

bool IsVideoMediaType(REFGUID majorType, REFGUID subType)
{
    return majorType == MEDIATYPE_Video || (majorType == kAsfStreamMajorType && subType == kAsfVideoStream);
}

bool IsMidiMediaType(REFGUID majorType, REFGUID /*subType*/)
{
    return majorType == MEDIATYPE_Midi;
}

template <class Predicate>
bool OffersMediaType(IPin* pPin, Predicate matches)
{
    CMediaTypeEnumerator types(pPin);
    for (GUID majorType, subType; SUCCEEDED(types.Next(&majorType, &subType));)
    {
        if (matches(majorType, subType))
            return true;
    }
    return false;
}

HRESULT ClassifyPin(IPin* pPin, bool (*matches)(REFGUID, REFGUID), VARIANT_BOOL* pbAnswer)
{
    if (!ClearOutParameter(pbAnswer) || !pPin)
        return E_POINTER;

    *pbAnswer = ToVariantBool(OffersMediaType(pPin, matches));
    return S_OK;
}
} // namespace

bool IsAudioMediaType(REFGUID majorType, REFGUID subType)
{
    if (majorType == MEDIATYPE_Audio)
        return subType != GUID_NULL;
    if (majorType == kAsfStreamMajorType)
        return subType == kAsfAudioStream;
    return majorType == MEDIATYPE_MPEG2_PES && IsPesAudioSubType(subType);
}

bool PinHasMediaType(IPin* pPin, REFGUID majorType, REFGUID subType)
{
    const bool bAnyMajorType = majorType == MEDIATYPE_NULL;
    const bool bAnySubType = subType == MEDIATYPE_NULL;
    if (bAnyMajorType && bAnySubType)
        return true;

    return OffersMediaType(pPin, [&](REFGUID offeredMajorType, REFGUID offeredSubType) {
        return (bAnyMajorType || offeredMajorType == majorType) && (bAnySubType || offeredSubType == subType);
    });
}

HRESULT IsAudioPin(IPin* pPin, VARIANT_BOOL* pbAudio)
{
    return ClassifyPin(pPin, IsAudioMediaType, pbAudio);
}

HRESULT IsVideoPin(IPin* pPin, VARIANT_BOOL* pbVideo)
{
    return ClassifyPin(pPin, IsVideoMediaType, pbVideo);
}

HRESULT IsMidiPin(IPin* pPin, VARIANT_BOOL* pbMidi)
{
    return ClassifyPin(pPin, IsMidiMediaType, pbMidi);
}

bool IsPinConnected(IPin* pPin)
{
    CComPtr<IPin> pPartner;
    return SUCCEEDED(GetConnectedPin(pPin, &pPartner));
}

HRESULT GetConnectedPin(IPin* pPin, IPin** ppConnectedPin)
{
    if (!ClearOutParameter(ppConnectedPin) || !pPin)
        return E_POINTER;
    return pPin->ConnectedTo(ppConnectedPin);
}

HRESULT GetPinFilter(IPin* pPin, IBaseFilter** ppFilter)
{
    if (!ClearOutParameter(ppFilter) || !pPin)
        return E_POINTER;

    PIN_INFO info{};
    RETURN_IF_FAILED(pPin->QueryPinInfo(&info));
    *ppFilter = info.pFilter;
    return info.pFilter ? S_OK : E_FAIL;
}

HRESULT GetConnectedFilter(IPin* pPin, IBaseFilter** ppFilter)
{
    if (!ClearOutParameter(ppFilter))
        return E_POINTER;

    CComPtr<IPin> pPartner;
    RETURN_IF_FAILED(GetConnectedPin(pPin, &pPartner));
    return GetPinFilter(pPartner, ppFilter);
}

HRESULT GetPinName(IPin* pPin, BSTR* pbstrName)
{
    if (!pPin || !ClearOutParameter(pbstrName))
        return E_POINTER;

    PIN_INFO info{};
    RETURN_IF_FAILED(pPin->QueryPinInfo(&info));
    CComPtr<IBaseFilter> pFilter;
    pFilter.Attach(info.pFilter);

    *pbstrName = SysAllocString(info.achName);
    return *pbstrName ? S_OK : E_OUTOFMEMORY;
}
} // namespace DirectShowHelper
