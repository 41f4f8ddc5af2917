// Searches for the first matching pin of a filter, in the filter's pin order. E_FAIL when none matches.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
HRESULT FindFirstPinByMajorType(IBaseFilter* pFilter, PIN_DIRECTION direction, REFGUID majorType, IPin** ppPin);
HRESULT FindFirstUnconnectedPinByMajorType(IBaseFilter* pFilter, PIN_DIRECTION direction, REFGUID majorType,
                                           IPin** ppPin);
HRESULT FindFirstUnconnectedPinBySubType(IBaseFilter* pFilter, PIN_DIRECTION direction, REFGUID subType, IPin** ppPin);

HRESULT FindFirstAudioPin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin);
HRESULT FindFirstUnconnectedAudioPin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin);
HRESULT FindFirstVideoPin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin);
HRESULT FindFirstUnconnectedVideoPin(IBaseFilter* pFilter, PIN_DIRECTION direction, IPin** ppPin);

// A pin that cannot tell its PID ends the search with that failure.
HRESULT FindStreamPinByPid(IBaseFilter* pFilter, PIN_DIRECTION direction, WORD wPid, IPin** ppPin);

// Counts from 0 among the pins of the direction.
HRESULT GetPinByNumber(IBaseFilter* pFilter, PIN_DIRECTION direction, LONG lNumber, IPin** ppPin);
} // namespace DirectShowHelper
