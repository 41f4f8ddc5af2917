// What the engine and its handlers ask of the video side. The host's interfaces are in EngineVideoInterfaces.cpp.
#include "ContentHandlerBase/Engine/Video/EngineVideo.h"

#include "ContentHandlerBase/Engine/Video/Chain/FramerateConversion.h"
#include "Helper/DirectShowHelper.h"
#include "Presentation/Vmr9/D3DImageAllocatorPresenter.h"

CEngineVideo::CEngineVideo(VideoHost host)
    : m_videoHost(std::move(host)), m_rendererResources{.childWindow{
                                        m_videoHost.settings,
                                        [this](HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam) {
                                            return m_painter.WindowProcChildWindowInWindowedMode(hwnd, uMessage, wParam,
                                                                                                 lParam);
                                        }}},
      m_painter(m_videoHost, m_rendererResources.childWindow, [this] { return IsVideoPictureShown(); })
{
    m_overlays.SetInterfaceCache(std::bind_front(&CFilterInterfaceCache::FindFilterInterface2, &m_videoHost.cache));
}

HRESULT CEngineVideo::DecodeAndRenderVideo(IGraphBuilder* pGraphBuilder, IPin* pVideoPin, IPin* pSubpicturePin,
                                           long nFlags, IBaseFilter** ppCreatedRenderer)
{
    return m_videoChain.DecodeAndRenderVideo(pGraphBuilder, pVideoPin, pSubpicturePin, nFlags, ppCreatedRenderer);
}

HRESULT CEngineVideo::RenderVideo(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin, IPin* pLine21Pin,
                                  long lFlagsDecodeVideo, IBaseFilter** ppRenderer)
{
    return m_videoChain.RenderVideo(pGraphBuilder, pVideoOutPin, pLine21Pin, lFlagsDecodeVideo, ppRenderer);
}

bool CEngineVideo::IsSurfaceAllocatorRendering() const
{
    return m_videoHost.HasSurfaceOutput() && m_rendererResources.surfaceOutput.GetRenderingCallback();
}

CComPtr<CD3DImageAllocatorPresenter> CEngineVideo::GetCurrentAllocatorPresenter() const
{
    return m_rendererResources.surfaceOutput.GetAllocatorPresenter();
}

HRESULT CEngineVideo::ApplyVideoPosition()
{
    return m_layout.ApplyVideoPosition();
}

// The event thread's. Neither the setup lock nor the graph's own lock is held while the renderer is asked or told: a
// renderer may hold its lock until the graph stops, and a stop needs the one and holds the other until then. Nor is the
// renderer asked while a delivery to it is under way: that pass leaves the check to the next.
HRESULT CEngineVideo::CheckVideoSizeChanged()
{
    const CGraphUse use(m_videoHost.graph);
    bool bChanged = false;
    HRESULT hr = m_layout.HasVideoSizeChanged(bChanged);
    if (bChanged)
        hr = ApplyVideoPosition();
    // What a host ordered again during every call of the renderer is told here at the latest.
    m_layout.TellOrders();
    return hr;
}

HRESULT CEngineVideo::RepaintWindow(bool bPaintMessage, bool bPaintBackground) const
{
    return m_painter.RepaintWindow(bPaintMessage, bPaintBackground);
}

HRESULT CEngineVideo::ApplyAspectRatioMode(bool bKeepAr)
{
    std::unique_lock lock(m_videoHost.setupLock);
    return m_layout.ApplyAspectRatioMode(bKeepAr, lock);
}

void CEngineVideo::OrderRepaint(bool bPaintBackground)
{
    std::unique_lock lock(m_videoHost.setupLock);
    m_layout.OrderRepaint(bPaintBackground, lock);
}

DisplaySettings CEngineVideo::GetDisplaySettings() const
{
    const std::scoped_lock lock(m_videoHost.setupLock);
    return m_DisplaySettings;
}

void CEngineVideo::UpdateFramerateConversion() const
{
    const CGraphUse use(m_videoHost.graph);
    CComPtr<IGraphBuilder> pGraphBuilder;
    m_videoHost.GetGraph(&pGraphBuilder);
    UpdateFramerateConverter(m_videoHost.settings, pGraphBuilder, m_videoHost.cache);
}

void CEngineVideo::OnNewApplicationWindow()
{
    QV_PROFILE_METHOD();
    QV_TRACE_METHOD();
    if (CComPtr<IGraphBuilder> pGraphBuilder; SUCCEEDED(m_videoHost.GetGraph(&pGraphBuilder)))
        UpdateFramerateConversion();
    m_rendererResources.surfaceOutput.UpdateReferenceWindow(m_videoHost.settings.GetApplicationHWND());
}

void CEngineVideo::PostBuildVideo() const
{
    m_aspectMode.StartWithLetterbox();
    m_windowBinding.PlaceVideo();
}

void CEngineVideo::ClearVideoGraph(IGraphBuilder* pGraph)
{
    if (m_videoHost.HasSurfaceOutput())
    {
        DirectShowHelper::ClearGraph(pGraph);
        return;
    }

    // The host's window is out of reach while the filters go.
    const HWND hwndApplication = m_videoHost.settings.GetApplicationHWND();
    SetWindowHandle(nullptr);
    m_rendererResources.childWindow.Destroy();
    DirectShowHelper::ClearGraph(pGraph);
    SetWindowHandle(hwndApplication);
    if (const CComQIPtr<IVideoWindow> pVideoWindow{pGraph})
        pVideoWindow->put_Owner(0);
}

void CEngineVideo::ReleaseVideoResources()
{
    m_rendererResources.childWindow.Destroy(); // Still there when a build failed behind the renderer.
    m_captions.StopWatching();
    m_rendererResources.surfaceOutput.ReleasePresenters();

    const std::scoped_lock lock(m_videoHost.setupLock);
    m_rendererResources.pVideoEffect.Release();
}

CComPtr<IGpuVideoEffect> CEngineVideo::GetVideoEffect() const
{
    const std::scoped_lock lock(m_videoHost.setupLock);
    return m_rendererResources.pVideoEffect;
}
