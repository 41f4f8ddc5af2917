// Holders of the DirectShow enumerators. Each Next fetches one element and answers E_FAIL at the end; a holder whose
// enumerator could not be made answers E_POINTER.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <functional>

namespace DirectShowHelper
{
class CFilterEnumerator
{
public:
    explicit CFilterEnumerator(IFilterGraph* pGraph);

    HRESULT Next(IBaseFilter** ppFilter);

private:
    CComPtr<IEnumFilters> m_pEnum;
};

// The searches go on from the current position, so repeated calls give successive matches.
class CPinEnumerator
{
public:
    explicit CPinEnumerator(IBaseFilter* pFilter);

    HRESULT Next(IPin** ppPin);
    HRESULT NextInDirection(PIN_DIRECTION direction, IPin** ppPin);
    HRESULT NextInDirectionByMediaType(PIN_DIRECTION direction, REFGUID majorType, REFGUID subType, IPin** ppPin);
    HRESULT NextUnconnected(IPin** ppPin);
    HRESULT NextUnconnectedInDirection(PIN_DIRECTION direction, IPin** ppPin);
    HRESULT NextUnconnectedInDirectionByMediaType(PIN_DIRECTION direction, REFGUID majorType, REFGUID subType,
                                                  IPin** ppPin);
    // Counts from 0 among the pins of the direction.
    HRESULT NthInDirection(PIN_DIRECTION direction, LONG lNumber, IPin** ppPin);

private:
    // The test answers S_OK to take the pin, S_FALSE to pass it, and a failure to end the walk.
    HRESULT NextMatching(const std::function<HRESULT(IPin*)>& test, IPin** ppPin);

    CComPtr<IEnumPins> m_pEnum;
};

class CMediaTypeEnumerator
{
public:
    explicit CMediaTypeEnumerator(IPin* pPin);

    HRESULT Next(GUID* pMajorType, GUID* pSubType);

private:
    CComPtr<IEnumMediaTypes> m_pEnum;
};

// The devices of one filter category.
class CDeviceEnumerator
{
public:
    explicit CDeviceEnumerator(REFGUID category);

    // The two texts are optional.
    HRESULT Next(IMoniker** ppMoniker, BSTR* pbstrClsid = nullptr, BSTR* pbstrFriendlyName = nullptr);

private:
    CComPtr<IEnumMoniker> m_pEnum;
};
} // namespace DirectShowHelper
