// Ends a video chain in the Enhanced Video Renderer. Where the presenter wrapper is installed it becomes the EVR's
// presenter, runs the GPU effects and passes the frames on to an inner presenter.
#pragma once

#include "ContentHandlerBase/Engine/Video/Renderers/RendererTrial.h"

// For a window.
RendererAttachment AppendEnhancedVideoRenderer;
// For a host that takes surfaces through its surface callback.
RendererAttachment AppendEnhancedVideoRenderer_renderless;
