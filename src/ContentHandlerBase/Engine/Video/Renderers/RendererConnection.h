// Connects the outputs of a video decoder to a renderer that is already in the graph.
#pragma once

#include "Platform/Com/DirectShow.h"

// Directly, else through the colour-space converter, else through whatever the graph finds.
HRESULT ConnectVideoPinToRenderer(IGraphBuilder* pGraph, IPin* pVideoPin, IBaseFilter* pRenderer);

// Connects the subpicture output of the decoders known to have one. Playback does without it, so a refused connection
// is no failure.
HRESULT CheckAndConnectAlphaPin(IGraphBuilder* pGraph, IPin* pVideoPin, IBaseFilter* pRenderer);
