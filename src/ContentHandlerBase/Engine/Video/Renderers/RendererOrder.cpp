/*
 * Turns the selected renderer and the circumstances into a list of attempts. OrderOfPreference
 * ranks the candidates, with Default treated as EVR, and ListRendererAttempts then strikes out
 * those that the situation forbids, keeping the order. The list can be empty.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/RendererOrder.h"

using enum RendererAttempt;

namespace
{
std::vector<RendererAttempt> OrderOfPreference(const RendererSituation& situation)
{
    const bool bRenderless = situation.bHasSurfaceCallback || situation.bHas3DRenderingCallback;
    switch (situation.eSelected)
    {
    case EVideoRenderer::Evr:
    case EVideoRenderer::Default:
        if (bRenderless)
            return {EvrRenderless, Vmr9Renderless};
        return {Evr, Vmr9, Vmr9Plain, Vmr7, Vmr7Plain};
    case EVideoRenderer::Vmr9:
        if (bRenderless)
            return {Vmr9Renderless, EvrRenderless};
        return {Vmr9, Evr, Vmr9Plain, Vmr7, Vmr7Plain};
    case EVideoRenderer::Vmr7:
        // There is no renderless attempt for the VMR-7, so a surface target gets an empty list.
        if (situation.bSurfaceTarget)
            return {};
        return {Vmr7, Evr, Vmr9, Vmr7Plain, Vmr9Plain};
    }
    return {};
}
} // namespace

std::vector<RendererAttempt> ListRendererAttempts(const RendererSituation& situation)
{
    // A 3D rendering callback expects to install its presenter into a VMR-9.
    const bool bEvrPermitted =
        situation.eSelected == EVideoRenderer::Evr || (situation.bVistaOrLater && !situation.bHas3DRenderingCallback);

    std::vector<RendererAttempt> attempts = OrderOfPreference(situation);
    // With Default before Vista, no callbacks and mixing required, {Evr, Vmr9, Vmr9Plain, Vmr7,
    // Vmr7Plain} shrinks to {Vmr9, Vmr7}.
    std::erase_if(attempts, [&](RendererAttempt eAttempt) {
        if (eAttempt == Evr || eAttempt == EvrRenderless)
            return !bEvrPermitted;
        return (eAttempt == Vmr9Plain || eAttempt == Vmr7Plain) && situation.bMixingRequired;
    });
    return attempts;
}
