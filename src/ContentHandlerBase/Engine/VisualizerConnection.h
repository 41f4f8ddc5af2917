// Lets the audio sample grabber of a handler's graph feed the host's visualizer.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

// Fails without a grabber, which is in the graph only when the host had set its visualizer before EndSetup.
HRESULT ConnectVisualizer(CQVPCContentHandlerDirectShowBase& handler);
