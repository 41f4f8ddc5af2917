/*
 * Wraps the DirectShow enumerators for filters, pins, media types and devices so that each call
 * yields one element. Every Next goes through FetchOne, which turns the end of a list into a
 * failure. The pin searches all build a test and give it to NextMatching, which walks on until the
 * test takes a pin. The position lives in the enumerator held by the object, so a new search from
 * the start needs a new object.
 */
#include "Helper/Graph/Enumerators.h"

#include "Helper/Devices/DeviceLists.h"
#include "Helper/Graph/Pins.h"
#include "Helper/HelperCommon.h"
#include "Helper/VariantCopyTo.h"
#include "Platform/Filters/MediaType.h"

namespace DirectShowHelper
{
namespace
{
template <class Enumerator, class Element>
HRESULT FetchOne(const CComPtr<Enumerator>& pEnum, Element** ppElement)
{
    if (!ClearOutParameter(ppElement) || !pEnum)
        return E_POINTER;

    ULONG ulFetched = 0;
    const HRESULT hr = pEnum->Next(1, ppElement, &ulFetched);
    // S_FALSE is a success code, so callers that test only for failure would go on with a null
    // element at the end. Other failures, such as a list that changed during the walk, pass
    // through unchanged.
    if (hr == S_FALSE || (hr == S_OK && ulFetched != 1))
        return E_FAIL;
    return hr;
}

HRESULT ToVerdict(bool bMatches)
{
    return bMatches ? S_OK : S_FALSE;
}

HRESULT TestDirection(IPin* pPin, PIN_DIRECTION wanted)
{
    PIN_DIRECTION direction{};
    const HRESULT hr = pPin->QueryDirection(&direction);
    // A pin that cannot tell its direction gives a failure, not S_FALSE, and so ends the walk.
    return FAILED(hr) ? hr : ToVerdict(direction == wanted);
}

// Goes by the pin that comes back, because filters disagree about the result code for an unconnected pin.
bool HasNoPartner(IPin* pPin)
{
    CComPtr<IPin> pPartner;
    pPin->ConnectedTo(&pPartner);
    return !pPartner;
}

HRESULT CopyIfWanted(const CComVariant& value, BSTR* pbstrText)
{
    return pbstrText ? CComUtils::VariantCopyTo(value, pbstrText) : S_OK;
}
} // namespace

CFilterEnumerator::CFilterEnumerator(IFilterGraph* pGraph)
{
    if (pGraph)
        pGraph->EnumFilters(&m_pEnum);
}

HRESULT CFilterEnumerator::Next(IBaseFilter** ppFilter)
{
    return FetchOne(m_pEnum, ppFilter);
}

CPinEnumerator::CPinEnumerator(IBaseFilter* pFilter)
{
    if (pFilter)
        pFilter->EnumPins(&m_pEnum);
}

HRESULT CPinEnumerator::Next(IPin** ppPin)
{
    return FetchOne(m_pEnum, ppPin);
}

HRESULT CPinEnumerator::NextInDirection(PIN_DIRECTION direction, IPin** ppPin)
{
    return NextInDirectionByMediaType(direction, MEDIATYPE_NULL, MEDIATYPE_NULL, ppPin);
}

HRESULT CPinEnumerator::NextInDirectionByMediaType(PIN_DIRECTION direction, REFGUID majorType, REFGUID subType,
                                                   IPin** ppPin)
{
    const auto test = [&](IPin* pPin) {
        const HRESULT hr = TestDirection(pPin, direction);
        // The media type is looked up only on pins of the right direction.
        return hr == S_OK ? ToVerdict(PinHasMediaType(pPin, majorType, subType)) : hr;
    };
    return NextMatching(test, ppPin);
}

HRESULT CPinEnumerator::NextUnconnected(IPin** ppPin)
{
    return NextMatching([](IPin* pPin) { return ToVerdict(HasNoPartner(pPin)); }, ppPin);
}

HRESULT CPinEnumerator::NextUnconnectedInDirection(PIN_DIRECTION direction, IPin** ppPin)
{
    return NextUnconnectedInDirectionByMediaType(direction, MEDIATYPE_NULL, MEDIATYPE_NULL, ppPin);
}

HRESULT CPinEnumerator::NextUnconnectedInDirectionByMediaType(PIN_DIRECTION direction, REFGUID majorType,
                                                              REFGUID subType, IPin** ppPin)
{
    const auto test = [&](IPin* pPin) {
        const HRESULT hr = TestDirection(pPin, direction);
        // The partner is tested before the media type, so a connected pin is passed over without
        // its types being looked at.
        return hr == S_OK ? ToVerdict(HasNoPartner(pPin) && PinHasMediaType(pPin, majorType, subType)) : hr;
    };
    return NextMatching(test, ppPin);
}

HRESULT CPinEnumerator::NthInDirection(PIN_DIRECTION direction, LONG lNumber, IPin** ppPin)
{
    if (!ClearOutParameter(ppPin))
        return E_POINTER;
    if (lNumber < 0)
        return E_INVALIDARG;

    const auto test = [&](IPin* pPin) {
        const HRESULT hr = TestDirection(pPin, direction);
        // lNumber is this function's own copy and counts down on pins of the direction only. For
        // output number 1 among In, Out A, Out B: In is not counted, Out A sees 1 and leaves 0,
        // Out B sees 0 and is taken. Counting starts at the current position.
        return hr == S_OK ? ToVerdict(lNumber-- == 0) : hr;
    };
    return NextMatching(test, ppPin);
}

HRESULT CPinEnumerator::NextMatching(const std::function<HRESULT(IPin*)>& test, IPin** ppPin)
{
    if (!ClearOutParameter(ppPin))
        return E_POINTER;

    for (;;)
    {
        // Declared inside the loop so that a rejected pin is released before the next one is
        // fetched.
        CComPtr<IPin> pPin;
        RETURN_IF_FAILED(Next(&pPin));
        const HRESULT hrVerdict = test(pPin);
        if (hrVerdict == S_OK)
            return pPin.CopyTo(ppPin);
        // S_FALSE is no failure, so the loop goes on. It ends at the latest when Next fails at the
        // end of the list.
        RETURN_IF_FAILED(hrVerdict);
    }
}

CMediaTypeEnumerator::CMediaTypeEnumerator(IPin* pPin)
{
    if (pPin)
        pPin->EnumMediaTypes(&m_pEnum);
}

HRESULT CMediaTypeEnumerator::Next(GUID* pMajorType, GUID* pSubType)
{
    if (!pMajorType || !pSubType)
        return E_POINTER;

    AM_MEDIA_TYPE* pMediaType = nullptr;
    RETURN_IF_FAILED(FetchOne(m_pEnum, &pMediaType));
    if (!pMediaType)
        return E_FAIL;

    *pMajorType = pMediaType->majortype;
    *pSubType = pMediaType->subtype;
    // The enumerator allocates the structure and its format block for the caller, so both are
    // freed here, after the two GUIDs have been copied.
    DeleteMediaType(pMediaType);
    return S_OK;
}

CDeviceEnumerator::CDeviceEnumerator(REFGUID category)
{
    FillDeviceListsOnce();
    CComPtr<ICreateDevEnum> pDevices;
    // For an empty category the system succeeds with S_FALSE and no enumerator, so Next then
    // answers E_POINTER and not E_FAIL.
    if (SUCCEEDED(pDevices.CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER)))
        pDevices->CreateClassEnumerator(category, &m_pEnum, 0);
}

HRESULT CDeviceEnumerator::Next(IMoniker** ppMoniker, BSTR* pbstrClsid, BSTR* pbstrFriendlyName)
{
    if (!ClearOutParameter(ppMoniker))
        return E_POINTER;

    CComPtr<IMoniker> pMoniker;
    RETURN_IF_FAILED(FetchOne(m_pEnum, &pMoniker));

    CComPtr<IPropertyBag> pProperties;
    CComVariant friendlyName;
    CComVariant clsid;
    RETURN_IF_FAILED(pMoniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&pProperties)));
    // Both properties are required even when the caller wants neither text. A device without one
    // fails this call, but the enumerator has already moved on, so another call reads the device
    // after it.
    RETURN_IF_FAILED(pProperties->Read(L"FriendlyName", &friendlyName, nullptr));
    RETURN_IF_FAILED(pProperties->Read(L"CLSID", &clsid, nullptr));
    RETURN_IF_FAILED(CopyIfWanted(friendlyName, pbstrFriendlyName));
    RETURN_IF_FAILED(CopyIfWanted(clsid, pbstrClsid));
    return pMoniker.CopyTo(ppMoniker);
}
} // namespace DirectShowHelper
