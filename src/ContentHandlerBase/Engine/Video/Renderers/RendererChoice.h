// Ends a video chain in the first renderer that can be connected, and notes in the settings which kind that was.
#pragma once

#include "ContentHandlerBase/Engine/Video/Renderers/RendererResources.h"
#include "ContentHandlerBase/Engine/Video/VideoHost.h"

// The line-21 pin, which may be null, carries decoded captions. E_FAIL when no renderer works.
HRESULT AppendRendererFilter(const VideoHost& host, RendererResources& resources, IGraphBuilder* pGraph,
                             IPin* pVideoPin, IPin* pLine21Pin, long lDecodeVideoFlags, IBaseFilter** ppRenderer);
