// The steps that the audio and the video chain share when they decode without the source-graph builder.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
// Connects the pin straight to the decoder and hands out the decoder's first output pin. A decoder that does not work
// is removed from the graph.
HRESULT ConnectDecoder(IGraphBuilder* pGraph, IPin* pPin, IBaseFilter* pDecoder, IPin** ppDecodedPin);

// Lets the graph find decoders by connecting the pin to a renderer that takes only decoded formats, and hands out the
// pin that fed the renderer. The renderer is removed on success only.
HRESULT DecodeByMediaDetection(IGraphBuilder* pGraph, IPin* pPin, IPin** ppDecodedPin);
} // namespace DirectShowHelper
