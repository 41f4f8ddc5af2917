// The video side of the playback engine, as a base class of it: the interfaces through which the host places, shapes
// and overlays the picture or takes it as surfaces, and the operations with which a handler renders a video stream.
// It is a shell; each concern is one of its members.
#pragma once

#include "ContentHandlerBase/Engine/Video/Captions/ClosedCaptions.h"
#include "ContentHandlerBase/Engine/Video/Chain/VideoChain.h"
#include "ContentHandlerBase/Engine/Video/Position/RenderingModes.h"
#include "ContentHandlerBase/Engine/Video/Position/VideoLayout.h"
#include "ContentHandlerBase/Engine/Video/Window/WindowBinding.h"
#include "Presentation/Overlay/RendererBitmapMixerSet.h"
#include "Public/Overlay.h"
#include "Public/SurfaceRendering.h"
#include "Public/VideoWindow.h"

class CEngineVideo : public IQVPCRTVideoWindow,
                     public IQVPCRTVideoWindow2,
                     public IQVPCRTVideoCapture,
                     public IQVPCSetup3DRendering,
                     public IQVPCRTDisplayControl,
                     public IQVPCSetupD3D9SurfaceRenderingCallback,
                     public IQVPCVideoRendererMixerBitmap,
                     public IQVPCRTRenderingModeControl,
                     public IQVPCBitmapMixer,
                     public IQVPCRTD3D9SurfaceRendering,
                     public IQVPCRTVideoRotation
{
public:
    // IQVPCRTVideoWindow
    STDMETHODIMP SetWindowHandle(HWND hwnd) override;
    STDMETHODIMP SetDestinationRect(long lX, long lY, long lWidth, long lHeight) override;
    STDMETHODIMP GetDestinationRect(long* plX, long* plY, long* plWidth, long* plHeight) override;
    STDMETHODIMP Reserved(short sIn, short* psOut) override;

    // IQVPCRTVideoWindow2
    STDMETHODIMP GetNativeVideoResolution(long* plWidth, long* plHeight) override;
    STDMETHODIMP GetVideoResolution(long* plWidth, long* plHeight) override;
    STDMETHODIMP GetAspectRatio(double* pdblRatio) override;
    STDMETHODIMP GetVideoAspectRatio(double* pdblRatio) override;
    STDMETHODIMP SetKeepAspectRatio(VARIANT_BOOL bKeep) override;
    STDMETHODIMP GetKeepAspectRatio(VARIANT_BOOL* pbKeep) override;
    STDMETHODIMP SetTargetArea(long lX, long lY, long lWidth, long lHeight) override;
    STDMETHODIMP GetTargetArea(long* plX, long* plY, long* plWidth, long* plHeight) override;
    STDMETHODIMP SetCroppingArea(long lX, long lY, long lWidth, long lHeight) override;
    STDMETHODIMP GetCroppingArea(long* plX, long* plY, long* plWidth, long* plHeight) override;

    // IQVPCRTDisplayControl
    STDMETHODIMP Repaint() override;
    STDMETHODIMP MoveWindow() override;
    STDMETHODIMP ResizeWindow() override;
    STDMETHODIMP DisplayChanged() override;

    // IQVPCRTRenderingModeControl
    STDMETHODIMP GetRenderingModeCount(long* plCount) override;
    STDMETHODIMP GetRenderingMode(long lIndex, BSTR* pbstrMode) override;
    STDMETHODIMP GetCurrentRenderingMode(BSTR* pbstrMode, VARIANT* pvarParameter) override;
    STDMETHODIMP SetCurrentRenderingMode(BSTR bstrMode, VARIANT varParameter) override;

    // IQVPCRTVideoCapture, IQVPCRTVideoRotation
    STDMETHODIMP Capture(SAFEARRAY** ppImage) override;
    STDMETHODIMP RotateVideo(long eRotation) override;
    STDMETHODIMP GetVideoRotation(long* peRotation) override;

    // IQVPCSetup3DRendering, IQVPCSetupD3D9SurfaceRenderingCallback, IQVPCRTD3D9SurfaceRendering
    STDMETHODIMP Setup3DRenderingCallback(IQVPC3DRenderingCallback* pCallback) override;
    STDMETHODIMP SetupRenderingCallback(IQVPCD3D9SurfaceRenderingCallback* pCallback) override;
    STDMETHODIMP SetReferenceWindow(HWND hwnd) override;
    STDMETHODIMP SetReferenceResolution(SIZE resolution) override;
    STDMETHODIMP GetCurrentReferenceRect(RECT* prcVideo) override;

    // IQVPCVideoRendererMixerBitmap, IQVPCBitmapMixer
    STDMETHODIMP ClearAlphaBitmap() override { return m_overlays.ClearAlphaBitmap(); }
    STDMETHODIMP SetAlphaBitmap(IQVPCAlphaBitmapParams* pParams) override { return m_overlays.SetAlphaBitmap(pParams); }
    STDMETHODIMP GetAlphaBitmapParameters(IQVPCAlphaBitmapParams** ppParams) override
    {
        return m_overlays.GetAlphaBitmapParameters(ppParams);
    }
    STDMETHODIMP UpdateAlphaBitmapParameters(IQVPCAlphaBitmapParams* pParams) override
    {
        return m_overlays.UpdateAlphaBitmapParameters(pParams);
    }
    STDMETHODIMP ClearBitmap() override { return m_overlays.ClearBitmap(); }
    STDMETHODIMP SetBitmap(IQVPCBitmapMixerSetup* pSetup) override { return m_overlays.SetBitmap(pSetup); }
    STDMETHODIMP UpdateBitmap(DWORD dwUpdateKind) override { return m_overlays.UpdateBitmap(dwUpdateKind); }

    // For BuildDirectShowGraph; the flags are DecodeVideoFlags. The second pin and the out pointer may be null.
    HRESULT DecodeAndRenderVideo(IGraphBuilder* pGraphBuilder, IPin* pVideoPin, IPin* pSubpicturePin, long nFlags,
                                 IBaseFilter** ppCreatedRenderer);
    HRESULT RenderVideo(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin, IPin* pLine21Pin, long lFlagsDecodeVideo,
                        IBaseFilter** ppRenderer);
    // Has the display adapter's question of DecodeVideo_CheckAdapterForYUY2 asked on another thread now, for the next
    // chain, built with these flags, so that the handler can open its source meanwhile.
    void AskAdapterAhead(long lFlagsDecodeVideo) const { m_videoChain.AskAdapterAhead(lFlagsDecodeVideo); }
    // True when the host takes surfaces through a presenter of its own.
    bool IsSurfaceAllocatorRendering() const;
    // Ours, in a renderless VMR-9; else null.
    CComPtr<CD3DImageAllocatorPresenter> GetCurrentAllocatorPresenter() const;

    // Applies the position again when the video's size or proportions have changed, and tells the renderer what orders
    // wait. The caller does not hold the setup lock.
    HRESULT CheckVideoSizeChanged();
    HRESULT RepaintWindow(bool bPaintMessage, bool bPaintBackground) const;
    DisplaySettings GetDisplaySettings() const;

    // Ordered as the host's choice is; the caller may hold the setup lock only while the orders are deferred.
    HRESULT ApplyAspectRatioMode(bool bKeepAr);
    bool GetOriginalKeepAspectMode() const { return m_aspectMode.GetOriginalKeepAspectMode(); }
    HRESULT GetForcedAspectRatio(VARIANT* pvarRatio) const { return m_dimensions.GetForcedAspectRatio(pvarRatio); }
    void UpdateFramerateConversion() const;
    HRESULT CreateClosedCaptionControl(IUnknown** ppUnk) const { return m_captions.CreateClosedCaptionControl(ppUnk); }

protected:
    // The host's members are not used before the first call, so they need not be constructed yet.
    explicit CEngineVideo(VideoHost host);
    virtual ~CEngineVideo() = default;

    // What handlers override.
    // The caller does not hold the setup lock, under which the renderer's calls could wait until the graph stops; a
    // change of settings, which holds it, defers the placement (DeferRendererOrders).
    virtual HRESULT ApplyVideoPosition();
    virtual void OnNewApplicationWindow();
    // False has a repaint black the whole video rectangle. Must not take the setup lock.
    virtual bool IsVideoPictureShown() { return true; }

    // The video's share of the engine's work on a graph, in this order.
    void PostBuildVideo() const;
    void WatchClosedCaptions() { m_captions.Watch(); }
    // These two wait for the child window's thread, so the caller does not hold the setup lock.
    void ClearVideoGraph(IGraphBuilder* pGraph);
    void ReleaseVideoResources();

    // The resize effect of a windowed EVR, or null.
    CComPtr<IGpuVideoEffect> GetVideoEffect() const;

    // For work under the setup lock that may place the picture or choose its aspect ratio mode, such as a change of
    // settings: Defer under that lock, Leave before it is let go, and Tell once the caller holds it no more.
    void DeferRendererOrders() { m_layout.DeferOrders(); }
    void LeaveRendererOrders() { m_layout.LeaveHeld(); }
    void TellRendererOrders() { m_layout.TellOrders(); }
    // A repaint that such work asks for: made by the delivery of the orders, which the caller tells once it holds the
    // setup lock no more, or by a delivery under way on another thread. Without the setup lock it is told at once.
    void OrderRepaint(bool bPaintBackground);

private:
    HRESULT SetArea(RECT& rcArea, long lX, long lY, long lWidth, long lHeight);

    const VideoHost m_videoHost;
    DisplaySettings m_DisplaySettings; // Guarded by the setup lock.
    RendererResources m_rendererResources;
    CVideoPainter m_painter;
    const CVideoDimensions m_dimensions{m_videoHost};
    CAspectRatioMode m_aspectMode{m_videoHost};
    CVideoLayout m_layout{m_videoHost,
                          m_DisplaySettings,
                          m_rendererResources,
                          m_aspectMode,
                          m_painter,
                          [this] { m_windowBinding.FollowApplicationWindow(); },
                          [this] { return ApplyVideoPosition(); }};
    CRenderingModes m_renderingModes{m_videoHost, m_DisplaySettings};
    const CWindowBinding m_windowBinding{m_videoHost, m_rendererResources.childWindow};
    const CVideoChain m_videoChain{m_videoHost, m_rendererResources};
    CClosedCaptions m_captions{m_videoHost};
    RendererBitmapMixerSet m_overlays;
};
