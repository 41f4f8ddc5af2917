// Ends a video chain in one of the Video Mixing Renderers. They never use a window of their own: for a window target
// they clip to the video child window or the application window.
#pragma once

#include "ContentHandlerBase/Engine/Video/Renderers/RendererTrial.h"

RendererAttachment AppendVideoMixingRenderer7;
// With the GPU effects, where the allocator-presenter that hosts them is installed.
RendererAttachment AppendVideoMixingRenderer9;
// For a host that takes surfaces through its surface callback, or installs a presenter of its own.
RendererAttachment AppendVideoMixingRenderer9_renderless;
