// Forces the frame rate that the settings ask for, through the frame-rate converter. The converter holds what it was
// told; nothing is remembered here.
#pragma once

#include "ContentHandlerBase/Engine/Video/Chain/ChainEnd.h"
#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Settings/QVPCGraphSettings.h"

struct IKyFramerateConversion;

// The requested rate, adapted to the monitor of the application window when the settings say so.
double GetMonitorAdaptedFramerate(const CQVPCGraphSettings& settings);

// Extends the chain by a converter, unless the conversion method is None.
void AppendForcedFramerate(const CQVPCGraphSettings& settings, CChainEnd& chain);

// Brings the graph's converter, found through the cache, up to date, except for its method. Never adds one: without a
// graph, or without a converter in it, nothing happens but the log.
HRESULT UpdateFramerateConverter(const CQVPCGraphSettings& settings, IGraphBuilder* pGraphBuilder,
                                 CFilterInterfaceCache& cache);

namespace CHH
{
// A converter with a fixed rate of about 15 frames a second, for slide shows. After a failure it stays in the graph.
HRESULT InsertFramerateConverter(IGraphBuilder* pGraph, IPin* pPin, IPin** ppOutputPin);
} // namespace CHH
