/*
 * Chooses a video renderer by trying candidates until one attaches. A developer's answer may first
 * replace the selected renderer in the settings; the settings, the host's outputs and the decode
 * flags then yield an ordered list of attempts. Each attempt is looked up in a table for its
 * attachment function and pin count. After the first success the interface cache is probed to
 * record which renderer is in use.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/RendererChoice.h"

#include "ContentHandlerBase/Engine/Video/DecodeVideoFlags.h"
#include "ContentHandlerBase/Engine/Video/Renderers/DeveloperQuestions.h"
#include "ContentHandlerBase/Engine/Video/Renderers/EvrAttachment.h"
#include "ContentHandlerBase/Engine/Video/Renderers/RendererOrder.h"
#include "ContentHandlerBase/Engine/Video/Renderers/VmrAttachment.h"
#include "Foundation/Threads/WindowsVersion.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>

namespace
{
constexpr int kMixerStreams = 4; // Room for captions and subpictures beside the picture.

// Ties an attempt to the function that carries it out. The mixing and plain forms of a VMR share a
// function and differ only in the pin count, 4 or 0.
struct Candidate
{
    RendererAttempt eAttempt;
    RendererAttachment* attach;
    int iInputPins;
};

// Needs a row for every attempt that can be planned, because the lookup in AppendRendererFilter
// dereferences its result unchecked. The order of rows does not matter; the plan sets the order of
// trial.
constexpr Candidate kCandidates[] = {
    {RendererAttempt::Evr, AppendEnhancedVideoRenderer, kMixerStreams},
    {RendererAttempt::Vmr9, AppendVideoMixingRenderer9, kMixerStreams},
    {RendererAttempt::Vmr7, AppendVideoMixingRenderer7, kMixerStreams},
    {RendererAttempt::Vmr9Plain, AppendVideoMixingRenderer9, 0},
    {RendererAttempt::Vmr7Plain, AppendVideoMixingRenderer7, 0},
    {RendererAttempt::EvrRenderless, AppendEnhancedVideoRenderer_renderless, kMixerStreams},
    {RendererAttempt::Vmr9Renderless, AppendVideoMixingRenderer9_renderless, kMixerStreams},
};

void AskForRenderer(CQVPCGraphSettings& settings)
{
    using enum EVideoRenderer;
    // Parallel to the answers in the question, so the two must change together. Entry 0 is the
    // present selection, which makes that answer leave it as it is.
    const EVideoRenderer choices[] = {settings.m_eSelectedRenderer.value, Default, Vmr7, Vmr9, Evr};
    const auto answer = AskDeveloper(L"Which renderer should be preferred over the application's selection?",
                                     L"Use Application Setting;Default;Video Mixing Renderer 7;Video Mixing Renderer 9;"
                                     L"Enhanced Video Renderer (Vista+ only)",
                                     0);
    // Answer 3 gives Vmr9, for example; an index outside 0 to 4 gives Default.
    if (answer)
        settings.m_eSelectedRenderer.Set(*answer >= 0 && *answer < std::ssize(choices) ? choices[*answer] : Default);
}

std::vector<RendererAttempt> PlanAttempts(const VideoHost& host, const CSurfaceOutput& output, long lDecodeVideoFlags)
{
    const RendererSituation situation{
        .eSelected = host.settings.m_eSelectedRenderer.value,
        .bSurfaceTarget = host.HasSurfaceOutput(),
        .bHasSurfaceCallback = output.BindSurfaceCallback() != nullptr,
        .bHas3DRenderingCallback = output.GetRenderingCallback() != nullptr,
        .bMixingRequired = (lDecodeVideoFlags & DecodeVideo_RequireMixingRenderer) != 0,
        .bVistaOrLater = IsWindowsVista(false),
    };
    // These cases are only logged; the selection goes into the plan unchanged.
    if (situation.eSelected == EVideoRenderer::Vmr7)
    {
        QV_LOG_WARNING(L"The VMR7 is selected by the application, this should not happen. Please use VMR9 or EVR.");
        if (situation.bSurfaceTarget)
            QV_LOG_ERROR(L"Output type and selected renderer do not match.");
    }

    const std::vector<RendererAttempt> attempts = ListRendererAttempts(situation);
    if (attempts.empty())
        QV_LOG_SEVERE(L"None of the available renderers seems to be appropriate");
    return attempts;
}

// Goes by the interfaces found through the cache, not by the attempt that succeeded. The EVR is
// tested first, and None means that no known control was found.
EVideoRenderer IdentifyRenderer(CFilterInterfaceCache& cache)
{
    if (SUCCEEDED(cache.TestFilterInterface(__uuidof(IMFGetService))))
        return EVideoRenderer::Evr;
    if (SUCCEEDED(cache.TestFilterInterface(__uuidof(IVMRWindowlessControl9))))
        return EVideoRenderer::Vmr9;
    if (FAILED(cache.TestFilterInterface(__uuidof(IVMRWindowlessControl))))
        return EVideoRenderer::None;

    QV_LOG_WARNING(L"The VMR7 is used for Rendering. This is considered a bug.");
    return EVideoRenderer::Vmr7;
}
} // namespace

HRESULT AppendRendererFilter(const VideoHost& host, RendererResources& resources, IGraphBuilder* pGraph,
                             IPin* pVideoPin, IPin* pLine21Pin, long lDecodeVideoFlags, IBaseFilter** ppRenderer)
{
    if (!ppRenderer)
        return E_POINTER;
    *ppRenderer = nullptr;
    if (!pGraph)
        return E_POINTER;

    // Must come before the planning, which reads the selection that this may change.
    AskForRenderer(host.settings);
    for (const RendererAttempt eAttempt : PlanAttempts(host, resources.surfaceOutput, lDecodeVideoFlags))
    {
        const Candidate& candidate = *std::ranges::find(kCandidates, eAttempt, &Candidate::eAttempt);
        const RendererRequest request{pGraph, pVideoPin, pLine21Pin, candidate.iInputPins, lDecodeVideoFlags};
        // Success without a filter does not count, and the next attempt is made.
        if (SUCCEEDED(candidate.attach(host, resources, request, ppRenderer)) && *ppRenderer)
        {
            host.settings.m_lRendererInUse = IdentifyRenderer(host.cache);
            return S_OK;
        }
    }
    QV_LOG_ERROR(L"None of the available renderers worked");
    return E_FAIL;
}
