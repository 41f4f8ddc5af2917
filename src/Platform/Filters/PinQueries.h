// Questions that a filter asks of pins and filters that are not its own. What cannot be read comes back empty.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Filters/MediaType.h"

#include <vector>

std::vector<CMediaType> OfferedTypes(IPin* pPin);

// The pins that an enumerator has left.
std::vector<CComPtr<IPin>> RemainingPins(IEnumPins* pPins);

std::vector<CComPtr<IPin>> PinsOf(IBaseFilter* pFilter, PIN_DIRECTION direction);

CComPtr<IPin> PeerOf(IPin* pPin);
