// Connecting pins. The Direct forms join exactly the two pins; the others let the graph insert filters between them.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
HRESULT ConnectFirstUnconnectedPinsByMajorType(IGraphBuilder* pGraph, IBaseFilter* pUpstream, REFGUID upstreamType,
                                               IBaseFilter* pDownstream, REFGUID downstreamType);
HRESULT ConnectFirstUnconnectedPinsByMajorTypeDirect(IGraphBuilder* pGraph, IBaseFilter* pUpstream,
                                                     REFGUID upstreamType, IBaseFilter* pDownstream,
                                                     REFGUID downstreamType);

HRESULT ConnectPinToFirstUnconnectedPinByMajorType(IGraphBuilder* pGraph, IPin* pOutputPin, IBaseFilter* pDownstream,
                                                   REFGUID majorType);
HRESULT ConnectPinToFirstUnconnectedPinByMajorTypeDirect(IGraphBuilder* pGraph, IPin* pOutputPin,
                                                         IBaseFilter* pDownstream, REFGUID majorType);

HRESULT ConnectPinToPinByName(IGraphBuilder* pGraph, IPin* pOutputPin, IBaseFilter* pDownstream, LPCWSTR pszPinId);
HRESULT ConnectPinToPinByNameDirect(IGraphBuilder* pGraph, IPin* pOutputPin, IBaseFilter* pDownstream,
                                    LPCWSTR pszPinId);

// Ends a surplus pin of any kind. The renderer stays in the graph when the connection fails.
HRESULT AppendNullRenderer(IGraphBuilder* pGraph, IPin* pPin);
} // namespace DirectShowHelper
