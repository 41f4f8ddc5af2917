#include "Helper/Graph/PinSearch.h"

#include "Helper/Graph/Enumerators.h"
#include "Helper/Graph/Pins.h"
#include "Helper/HelperCommon.h"
#include "Outside/SourceFilters.h"

namespace DirectShowHelper
{
namespace
{
using PinWalk = HRESULT (CPinEnumerator::*)(PIN_DIRECTION, IPin**);
using PinClassifier = HRESULT (*)(IPin*, VARIANT_BOOL*);

HRESULT FindFirstClassifiedPin(IBaseFilter* pFilter, PIN_DIRECTION direction, PinWalk next, PinClassifier classify,
                               IPin** ppPin)
{
    if (!ClearOutParameter(ppPin) || !pFilter)
        return E_POINTER;

    // The walk ends with E_FAIL after the last pin, or with the failure of a pin that cannot tell its direction.
    CPinEnumerator pins(pFilter);
    HRESULT hr = S_OK;
    for (CComPtr<IPin> pPin; SUCCEEDED(hr = (pins.*next)(direction, &pPin));)
    {
        VARIANT_BOOL bMatches = VARIANT_FALSE;
        classify(pPin, &bMatches);
        if (bMatches)
            return pPin.CopyTo(ppPin);
    }
    return hr;
}
} // namespace

HRESULT FindFirstPinByMajorType(IBaseFilter* pFilter, PIN_DIRECTION direction, REFGUID majorType, IPin** ppPin)
{
    return CPinEnumerator(pFilter).NextInDirectionByMediaType(direction, majorType, MEDIATYPE_NULL, ppPin);
}

HRESULT FindFirstUnconnectedPinByMajorType(IBaseFilter* pFilter, PIN_DIRECTION direction, REFGUID majorType,
                                           IPin** ppPin)
{
    return CPinEnumerator(pFilter).NextUnconnectedInDirectionByMediaType(direction, majorType, MEDIATYPE_NULL, ppPin);
}

HRESULT FindFirstUnconnectedPinBySubType(IBaseFilter* pFilter, PIN_DIRECTION direction, REFGUID subType, IPin** ppPin)
{
    return CPinEnumerator(pFilter).NextUnconnectedInDirectionByMediaType(direction, MEDIATYPE_NULL, subType, ppPin);
}

HRESULT FindFirstAudioPin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin)
{
    return FindFirstClassifiedPin(pFilter, direction, &CPinEnumerator::NextInDirection, IsAudioPin, ppPin);
}

HRESULT FindFirstUnconnectedAudioPin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin)
{
    return FindFirstClassifiedPin(pFilter, direction, &CPinEnumerator::NextUnconnectedInDirection, IsAudioPin, ppPin);
}

HRESULT FindFirstVideoPin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin)
{
    return FindFirstClassifiedPin(pFilter, direction, &CPinEnumerator::NextInDirection, IsVideoPin, ppPin);
}

HRESULT FindFirstUnconnectedVideoPin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin)
{
    return FindFirstClassifiedPin(pFilter, direction, &CPinEnumerator::NextUnconnectedInDirection, IsVideoPin, ppPin);
}

HRESULT FindStreamPinByPid(IBaseFilter* pFilter, PIN_DIRECTION direction, WORD wPid, IPin** ppPin)
{
    if (!ClearOutParameter(ppPin))
        return E_POINTER;
    if (wPid == 0)
        return E_INVALIDARG;
    if (!pFilter)
        return E_POINTER;

    CPinEnumerator pins(pFilter);
    HRESULT hr = S_OK;
    for (CComPtr<IPin> pPin; SUCCEEDED(hr = pins.NextInDirection(direction, &pPin));)
    {
        CComPtr<IStreamPid> pStreamPid;
        ULONG ulPid = 0;
        ULONG ulReserved = 0;
        RETURN_IF_FAILED(pPin.QueryInterface(&pStreamPid));
        RETURN_IF_FAILED(pStreamPid->GetPid(&ulPid, &ulReserved));
        if (LOWORD(ulPid) == wPid)
            return pPin.CopyTo(ppPin);
    }
    return hr;
}

HRESULT GetPinByNumber(IBaseFilter* pFilter, PIN_DIRECTION direction, LONG lNumber, IPin** ppPin)
{
    if (!ClearOutParameter(ppPin) || !pFilter)
        return E_POINTER;
    return CPinEnumerator(pFilter).NthInDirection(direction, lNumber, ppPin);
}
} // namespace DirectShowHelper
