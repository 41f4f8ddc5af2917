// What attaching a renderer leaves behind besides the filter, for the rest of the graph's life.
#pragma once

#include "ContentHandlerBase/Engine/Video/Renderers/SurfaceOutput.h"
#include "ContentHandlerBase/Engine/Video/Window/VideoChildWindow.h"
#include "Outside/GpuVideoEffects.h"

struct RendererResources
{
    CVideoChildWindow childWindow;
    CSurfaceOutput surfaceOutput{};

    // Written while the graph is built and, under the setup lock, when it is torn down.
    CComPtr<IGpuVideoEffect> pVideoEffect{}; // The resize effect of a windowed EVR.
    bool bCustomEvrPresenter = false;        // Only a developer's answer sets it.
};
