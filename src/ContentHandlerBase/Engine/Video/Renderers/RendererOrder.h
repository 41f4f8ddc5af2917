// Which video renderers are tried, and in which order.
#pragma once

#include "Settings/SettingChoices.h"

#include <vector>

enum class RendererAttempt
{
    Evr,
    Vmr9,
    Vmr7,
    Vmr9Plain, // The plain ones have no mixer, which not every display driver can provide.
    Vmr7Plain,
    EvrRenderless,
    Vmr9Renderless,
};

struct RendererSituation
{
    EVideoRenderer eSelected = EVideoRenderer::Default;
    bool bSurfaceTarget = false;
    bool bHasSurfaceCallback = false;
    bool bHas3DRenderingCallback = false;
    bool bMixingRequired = false;
    bool bVistaOrLater = true;
};

std::vector<RendererAttempt> ListRendererAttempts(const RendererSituation& situation);
