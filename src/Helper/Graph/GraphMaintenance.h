// Graph building is trial and error; these functions remove what did not work or is no longer needed. They report
// only bad arguments, never a disconnection or removal that failed.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
HRESULT ClearGraph(IFilterGraph* pGraph);

// Breaks every connection of the filter, at both ends.
HRESULT DisconnectAllPins(IFilterGraph* pGraph, IBaseFilter* pFilter);

// Disconnects the filter and takes it out of the graph. A null filter is ignored.
void DisconnectAndRemoveFilter(IFilterGraph* pGraph, IBaseFilter* pFilter);

// Removes every filter downstream of the pin; E_FAIL for an input pin.
HRESULT DeleteSubgraphFromOutputPin(IFilterGraph* pGraph, IPin* pPin);

// Removes every filter that cannot be reached from the given ones over connections, followed in either direction.
HRESULT DeleteAllExceptSCCOfFilters(IFilterGraph* pGraph, ULONG ulCount, IBaseFilter* const* ppFilters);

void RemoveGraphFromRot(DWORD dwCookie);
} // namespace DirectShowHelper
