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
    // chain, so that the handler can open its source meanwhile.
    void AskAdapterAhead() const { m_videoChain.AskAdapterAhead(); }
    // True when the host takes surfaces through a presenter of its own.
    bool IsSurfaceAllocatorRendering() const;
    // Ours, in a renderless VMR-9; else null.
    CComPtr<CD3DImageAllocatorPresenter> GetCurrentAllocatorPresenter() const;

    // Applies the position again when the video's size or proportions have changed. The caller holds the setup lock
    // once, which this lets go before it tells the renderer.
    HRESULT CheckVideoSizeChanged(std::unique_lock<std::recursive_mutex>& setupLock);
    HRESULT RepaintWindow(bool bPaintMessage, bool bPaintBackground) const;
    DisplaySettings GetDisplaySettings() const;

    HRESULT ApplyAspectRatioMode(bool bKeepAr) const { return m_aspectMode.ApplyAspectRatioMode(bKeepAr); }
    bool GetOriginalKeepAspectMode() const { return m_aspectMode.GetOriginalKeepAspectMode(); }
    HRESULT GetForcedAspectRatio(VARIANT* pvarRatio) const { return m_dimensions.GetForcedAspectRatio(pvarRatio); }
    void UpdateFramerateConversion() const;
    HRESULT CreateClosedCaptionControl(IUnknown** ppUnk) const { return m_captions.CreateClosedCaptionControl(ppUnk); }

protected:
    // The host's members are not used before the first call, so they need not be constructed yet.
    explicit CEngineVideo(VideoHost host);
    virtual ~CEngineVideo() = default;

    // What handlers override.
    // Tells the renderer without the setup lock, unless the caller holds it outside CheckVideoSizeChanged: the
    // renderer's calls may wait until the graph stops.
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

private:
    HRESULT SetArea(RECT& rcArea, long lX, long lY, long lWidth, long lHeight);
    // False when the window is the one stored already. Takes the setup lock.
    bool StoreApplicationWindow(HWND hwnd);
    // Moves the renderer to the newest application window, under m_windowChangeLock.
    void FollowNewestWindow();

    const VideoHost m_videoHost;
    // Held for a whole change of the application window, before the setup lock, and around the moves of the renderer
    // that follow a change made during a delivery. Recursive: the renderer's move may send a message to a window of the
    // same thread, whose host changes the window again.
    std::recursive_mutex m_windowChangeLock;
    bool m_bFollowingWindow = false;   // Under m_windowChangeLock: a renderer's move is under way.
    DisplaySettings m_DisplaySettings; // Guarded by the setup lock.
    RendererResources m_rendererResources;
    CVideoPainter m_painter;
    const CVideoDimensions m_dimensions{m_videoHost};
    CAspectRatioMode m_aspectMode{m_videoHost};
    CVideoLayout m_layout{m_videoHost, m_DisplaySettings, m_rendererResources, m_aspectMode, m_painter};
    CRenderingModes m_renderingModes{m_videoHost, m_DisplaySettings};
    const CWindowBinding m_windowBinding{m_videoHost, m_rendererResources.childWindow};
    const CVideoChain m_videoChain{m_videoHost, m_rendererResources};
    CClosedCaptions m_captions{m_videoHost};
    RendererBitmapMixerSet m_overlays;
};
