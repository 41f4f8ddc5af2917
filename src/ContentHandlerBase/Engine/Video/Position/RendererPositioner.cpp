/*
 * Hands a finished placement to the renderer in the graph, looking for an EVR first, then a VMR-7,
 * then a VMR-9. Coordinates are first rebased if the picture has its own child window. An EVR gets
 * a position on its display control and, where its mixer is used, an output rectangle on the mixer
 * or the rendering plugins. A VMR takes source and target directly, except that a VMR-9 with
 * surface output is steered through its mixer.
 */
#include "ContentHandlerBase/Engine/Video/Position/RendererPositioner.h"

#include "ContentHandlerBase/Engine/Video/Geometry/OutputRects.h"
#include "ContentHandlerBase/Engine/Video/Renderers/EffectTopology.h"
#include "Outside/GpuVideoEffects.h"

namespace
{
constexpr DWORD kEvrStreamLimit = 16;
constexpr DWORD kVmr9StreamLimit = 10;

// Captions and subpictures, on the further streams of a mixer, must stay on top of the picture.
template <class Move>
void MoveFurtherStreams(DWORD dwStreamLimit, const Move& move)
{
    // Stream 0 is left to the caller, which reports its failure. The first further stream that
    // does not return S_OK ends the loop and is not reported, as the number of connected streams
    // is not known here. A limit of 16 tries streams 1 to 15 at most.
    DWORD dwStream = 1;
    while (dwStream < dwStreamLimit && move(dwStream) == S_OK)
        ++dwStream;
}

template <class Control>
bool IsCached(CFilterInterfaceCache& cache)
{
    CComPtr<Control> pControl;
    return SUCCEEDED(cache.GetInterfaceFromCache(&pControl));
}
} // namespace

CRendererPositioner::CRendererPositioner(const VideoHost& host, const RendererResources& resources,
                                         const CAspectRatioMode& aspectMode)
    : m_host(host), m_resources(resources), m_aspectMode(aspectMode)
{
}

HRESULT CRendererPositioner::SetVideoPositionOnRenderer(const DisplaySettings& display, RECT rcClient, RECT rcSource,
                                                        RECT rcTarget) const
{
    const RECT& rcNative = display.m_rcNativeRectangle;
    QV_LOG_INFO(L"ar=%.2f; native=(%d,%d,%d,%d); client=(%d,%d,%d,%d); dst=(%d,%d,%d,%d); src=(%d,%d,%d,%d)",
                static_cast<float>(display.m_dblAspectRatio), rcNative.left, rcNative.top, rcNative.right,
                rcNative.bottom, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom, rcTarget.left,
                rcTarget.top, rcTarget.right, rcTarget.bottom, rcSource.left, rcSource.top, rcSource.right,
                rcSource.bottom);

    if (m_resources.childWindow.HasChildWindow())
    {
        m_resources.childWindow.MoveTo(rcClient);
        // Inside the child window coordinates count from its own corner. The target must be
        // converted before the client, which then starts at 0,0 and no longer holds the shift. A
        // client of 100,50,900,650 and a target of 100,125,900,575 become 0,0,800,600 and
        // 0,75,800,525.
        rcTarget = RelativeTo(rcTarget, rcClient);
        rcClient = RelativeTo(rcClient, rcClient);
    }

    if (CComPtr<IMFGetService> pEvr; SUCCEEDED(m_host.cache.FindFilterInterface(&pEvr)))
        return PositionEvr(pEvr, display, rcClient, rcSource, rcTarget);
    if (CComPtr<IVMRWindowlessControl> pVMR7; SUCCEEDED(m_host.cache.FindFilterInterface(&pVMR7)))
        return QV_LOG_IF_FAILED(pVMR7->SetVideoPosition(::IsRectEmpty(&rcSource) ? NULL : &rcSource, &rcTarget));

    CComPtr<IVMRWindowlessControl9> pVMR9;
    if (FAILED(m_host.cache.FindFilterInterface(&pVMR9)))
        return E_FAIL;
    // The right and bottom of the native rectangle are passed as the frame's size, which holds
    // only while that rectangle starts at 0,0.
    if (m_host.HasSurfaceOutput())
        return PositionVmr9Mixer(
            ComputeMixerOutputRect(rcClient, rcSource, rcTarget, {rcNative.right, rcNative.bottom}));
    return QV_LOG_IF_FAILED(pVMR9->SetVideoPosition(::IsRectEmpty(&rcSource) ? NULL : &rcSource, &rcTarget));
}

HRESULT CRendererPositioner::PositionEvr(IMFGetService* pEvr, const DisplaySettings& display, RECT rcClient,
                                         const RECT& rcSource, RECT rcTarget) const
{
    CComPtr<IMFVideoDisplayControl> pDisplayControl;
    QV_RETURN_IF_FAILED(pEvr->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pDisplayControl)));
    const MFVideoNormalizedRect rcSourceN_EVR = CHH::ComputeNormalizedRect(display.m_rcNativeRectangle, rcSource);

    // The system's presenter gets the whole client rectangle, so that it also paints the borders, and the mixer places
    // the picture inside. Our own presenters place it themselves, and so must one whose mixer is out of reach.
    CComPtr<IMFVideoMixerControl> pMixerControl;
    // A failure here is logged but does not end the call. The pointer then stays null, which
    // selects direct placement below, just as it does for surface output and a custom presenter.
    if (!m_host.HasSurfaceOutput() && !m_resources.bCustomEvrPresenter)
        QV_LOG_IF_FAILED(pEvr->GetService(MR_VIDEO_MIXER_SERVICE, IID_PPV_ARGS(&pMixerControl)));

    RECT rcInClient = RelativeTo(rcTarget, rcClient);
    // Without bands there are no borders to paint, so the target can go straight to the presenter.
    if (!pMixerControl || UncoveredBands(rcClient, rcTarget).empty())
    {
        QV_RETURN_IF_FAILED(pDisplayControl->SetVideoPosition(&rcSourceN_EVR, &rcTarget));
    }
    else
    {
        if (display.m_strRenderingMode != QVPC::RenderingMode::Free)
        {
            // The widened rectangle works only if the picture is letterboxed inside it, so keeping
            // the proportions is switched on first and a failure ends the call. In a client of
            // 800x400, a target of 200,150,600,250 widens to 200,100,600,300, which is 0.25 to
            // 0.75 both ways. The Free mode skips this and passes its target unwidened, since it
            // may distort the picture.
            QV_RETURN_IF_FAILED_AS("call", "ApplyAspectRatioMode(bKeepAr)", m_aspectMode.ApplyAspectRatioMode(true));
            rcInClient = WidenToClientShape(rcInClient, {Width(rcClient), Height(rcClient)});
        }
        QV_RETURN_IF_FAILED(pDisplayControl->SetVideoPosition(&rcSourceN_EVR, &rcClient));
    }

    // A target equal to the client gives 0,0,1,1. This is still sent to the mixer, because a
    // smaller rectangle from an earlier placement would otherwise remain.
    const MFVideoNormalizedRect rcTargetN = CHH::ComputeNormalizedRect(rcClient, rcInClient);
    if (!pMixerControl)
        return S_OK;
    return QV_LOG_IF_FAILED_AS("call", "SetStreamOutputRect(pEvr, rcTargetN)",
                               SetStreamOutputRect(pEvr, pMixerControl, rcTargetN));
}

HRESULT CRendererPositioner::SetStreamOutputRect(IMFGetService* pEvr, IMFVideoMixerControl* pMixerControl,
                                                 const MFVideoNormalizedRect& rcTargetN) const
{
    // With plugins in the graph the rectangle goes to them instead of the mixer's streams, so the
    // two paths are never both taken.
    if (HasRenderingPlugins())
        return SetStreamOutputRectOnRenderingPlugins(pEvr, rcTargetN);

    QV_RETURN_IF_FAILED(pMixerControl->SetStreamOutputRect(0, &rcTargetN));
    MoveFurtherStreams(kEvrStreamLimit,
                       [&](DWORD dwStream) { return pMixerControl->SetStreamOutputRect(dwStream, &rcTargetN); });
    return S_OK;
}

// One of the three effect interfaces in the cache is enough, and the search stops at the first one
// found.
bool CRendererPositioner::HasRenderingPlugins() const
{
    return IsCached<ISmartColor>(m_host.cache) || IsCached<IGpuVideoEffect>(m_host.cache) ||
           IsCached<ISmartSharpen>(m_host.cache);
}

HRESULT CRendererPositioner::PositionVmr9Mixer(const VMR9NormalizedRect& rcTargetN_VMR9) const
{
    CComPtr<IVMRMixerControl9> pMixerControl;
    QV_RETURN_IF_FAILED(m_host.cache.FindFilterInterface(&pMixerControl));
    // Only stream 0, the picture itself, can make the call fail. The further streams follow with
    // the same rectangle so that they keep their place over it.
    QV_RETURN_IF_FAILED(pMixerControl->SetOutputRect(0, &rcTargetN_VMR9));
    MoveFurtherStreams(kVmr9StreamLimit,
                       [&](DWORD dwStream) { return pMixerControl->SetOutputRect(dwStream, &rcTargetN_VMR9); });
    return S_OK;
}
