// The video interfaces that the engine offers the host.
#include "ContentHandlerBase/Engine/Video/EngineVideo.h"

#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"
#include "ContentHandlerBase/Engine/Video/RendererControls.h"
#include "ContentHandlerBase/Engine/Video/VideoCapture.h"
#include "ContentHandlerBase/Engine/Video/VideoRotation.h"
#include "ContentHandlerBase/Engine/Video/ZeroOutputs.h"

namespace
{
// Answers with the rectangle that the reader leaves, also when the reader fails. The reader runs under the setup lock
// unless it is given none, as a reader that asks the renderer takes it itself.
template <class Reader>
HRESULT AnswerRect(std::recursive_mutex* pSetupLock, long* plX, long* plY, long* plWidth, long* plHeight,
                   const Reader& read)
try
{
    // Checked before the lock is taken and the reader is called.
    if (!ZeroOutputs(plX, plY, plWidth, plHeight))
        return E_POINTER;

    // Starts out owning nothing, which is harmless to destroy. If a mutex is given, ownership
    // moves in and lasts until the return, past the writing of the outputs.
    std::unique_lock<std::recursive_mutex> lock;
    if (pSetupLock)
        lock = std::unique_lock(*pSetupLock);
    RECT rect{};
    // The result is held back until the outputs are written. A reader that leaves {10, 20, 110,
    // 70} gives the caller 10, 20, 100, 50; one that leaves nothing gives four zeros.
    const HRESULT hr = read(rect);
    *plX = rect.left;
    *plY = rect.top;
    *plWidth = Width(rect);
    *plHeight = Height(rect);
    return hr;
}
// Ends the function try block, so an exception becomes a returned HRESULT instead of crossing the
// interface.
QV_CATCH_RETURN()
} // namespace

STDMETHODIMP CEngineVideo::SetWindowHandle(HWND hwnd)
try
{
    // Hosts that take surfaces name their window through SetReferenceWindow, which in turn refuses
    // all others.
    if (m_videoHost.HasSurfaceOutput())
        return E_NOTIMPL;

    // A unique_lock rather than a scoped_lock, because the layout needs to let go of it before it
    // calls the renderer.
    std::unique_lock lock(m_videoHost.setupLock);
    QV_LOG_INFO(L"SetWindowHandle( %08X )", HandleToUlong(hwnd));
    // The same window again changes nothing and places nothing. ClearVideoGraph sets null and then
    // the old handle, so both of its calls take effect unless there was no window.
    if (hwnd == m_videoHost.settings.GetApplicationHWND())
        return S_OK;

    // Stored first, since OnNewApplicationWindow reads the handle back from the settings for the
    // presenter's reference window.
    m_videoHost.settings.SetApplicationHWND(hwnd);
    OnNewApplicationWindow();
    // Without the setup lock, under which the renderer's calls may wait until the graph stops. A move under way, on
    // this thread (from a message that the renderer sent to one of its windows) or another, follows this window too.
    m_layout.FollowApplicationWindow(lock);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::SetDestinationRect(long lX, long lY, long lWidth, long lHeight)
try
{
    {
        // The inner block lets go of the lock before ApplyVideoPosition, which must not be called
        // under it. As the mutex is recursive, holding on would not fail at once but would let the
        // renderer's calls wait under the lock.
        const std::scoped_lock lock(m_videoHost.setupLock);
        m_videoHost.settings.SetVideoRect(RectAt(lX, lY, lWidth, lHeight));
    }
    // The result is not passed on: the rectangle is stored either way, and the host gets S_OK.
    // SetArea, by contrast, returns it.
    ApplyVideoPosition();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetDestinationRect(long* plX, long* plY, long* plWidth, long* plHeight)
{
    return AnswerRect(&m_videoHost.setupLock, plX, plY, plWidth, plHeight, [this](RECT& rect) {
        rect = m_videoHost.settings.GetVideoRect();
        return S_OK;
    });
}

STDMETHODIMP CEngineVideo::Reserved(short, short*)
try
{
    if (!m_videoHost.HasSurfaceOutput())
    {
        // Taken and let go at once, so the call returns only when no other thread is working under
        // the lock.
        const std::scoped_lock lock(m_videoHost.setupLock);
    }
    return E_NOTIMPL;
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetNativeVideoResolution(long* plWidth, long* plHeight)
try
{
    return m_dimensions.GetNativeVideoResolution(plWidth, plHeight);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetVideoResolution(long* plWidth, long* plHeight)
try
{
    return m_dimensions.GetVideoResolution(plWidth, plHeight);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetAspectRatio(double* pdblRatio)
try
{
    return m_dimensions.GetAspectRatio(pdblRatio);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetVideoAspectRatio(double* pdblRatio)
try
{
    return m_dimensions.GetVideoAspectRatio(pdblRatio);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::SetKeepAspectRatio(VARIANT_BOOL bKeep)
try
{
    // Any nonzero value counts as true, so a host that passes 1 instead of VARIANT_TRUE (-1) is
    // understood.
    const bool bKeepAr = bKeep != VARIANT_FALSE;
    // Taken before the setup lock, as in Capture, and given back after it, since locals go in
    // reverse order.
    const CGraphUse use(m_videoHost.graph);
    std::unique_lock lock(m_videoHost.setupLock);
    // False means that there is nothing to apply, so the renderer is left alone.
    if (!m_aspectMode.SetKeepAspectRatio(bKeepAr))
        return S_OK;
    return CAspectRatioMode::WarnIfFailed(m_layout.ApplyAspectRatioMode(bKeepAr, lock));
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetKeepAspectRatio(VARIANT_BOOL* pbKeep)
try
{
    return m_aspectMode.GetKeepAspectRatio(pbKeep);
}
QV_CATCH_RETURN()

HRESULT CEngineVideo::SetArea(RECT& rcArea, long lX, long lY, long lWidth, long lHeight)
try
{
    {
        const std::scoped_lock lock(m_videoHost.setupLock);
        QV_LOG_INFO(L"%d, %d, %d, %d", lX, lY, lWidth, lHeight);
        // rcArea refers to a member of m_DisplaySettings, which the setup lock guards, so the
        // write has to stay inside this block.
        rcArea = RectAt(lX, lY, lWidth, lHeight);
    }
    return ApplyVideoPosition();
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::SetTargetArea(long lX, long lY, long lWidth, long lHeight)
{
    // Only a reference is formed here, which needs no lock; SetArea writes through it once it has
    // the lock.
    return SetArea(m_DisplaySettings.m_rcTargetArea, lX, lY, lWidth, lHeight);
}

STDMETHODIMP CEngineVideo::GetTargetArea(long* plX, long* plY, long* plWidth, long* plHeight)
{
    return AnswerRect(&m_videoHost.setupLock, plX, plY, plWidth, plHeight, [this](RECT& rect) {
        rect = m_layout.GetTargetArea();
        return S_OK;
    });
}

STDMETHODIMP CEngineVideo::SetCroppingArea(long lX, long lY, long lWidth, long lHeight)
{
    return SetArea(m_DisplaySettings.m_rcCroppingArea, lX, lY, lWidth, lHeight);
}

STDMETHODIMP CEngineVideo::GetCroppingArea(long* plX, long* plY, long* plWidth, long* plHeight)
{
    // No mutex is passed, because this reader may ask the renderer. Unlike the one for the target
    // area it can fail, and its HRESULT then reaches the host.
    return AnswerRect(nullptr, plX, plY, plWidth, plHeight,
                      [this](RECT& rect) { return m_layout.GetCroppingArea(rect); });
}

STDMETHODIMP CEngineVideo::Repaint()
try
{
    // Not a paint message, but with the background, unlike MoveWindow, which leaves the background
    // out.
    return RepaintWindow(false, true);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::MoveWindow()
try
{
    QV_TRACE_METHOD();
    return RepaintWindow(false, false);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::ResizeWindow()
try
{
    QV_TRACE_METHOD();
    // A new size needs the position worked out again, not just a repaint. The call is virtual, so
    // a handler's override takes part.
    return ApplyVideoPosition();
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::DisplayChanged()
try
{
    return m_painter.DisplayChanged();
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetRenderingModeCount(long* plCount)
try
{
    // The modes work on m_DisplaySettings, so the lock is held for the whole answer.
    const std::scoped_lock lock(m_videoHost.setupLock);
    return m_renderingModes.GetRenderingModeCount(plCount);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetRenderingMode(long lIndex, BSTR* pbstrMode)
try
{
    const std::scoped_lock lock(m_videoHost.setupLock);
    return m_renderingModes.GetRenderingMode(lIndex, pbstrMode);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetCurrentRenderingMode(BSTR* pbstrMode, VARIANT* pvarParameter)
{
    const std::scoped_lock lock(m_videoHost.setupLock);
    return m_renderingModes.GetCurrentRenderingMode(pbstrMode, pvarParameter);
}

STDMETHODIMP CEngineVideo::SetCurrentRenderingMode(BSTR bstrMode, VARIANT varParameter)
try
{
    {
        const std::scoped_lock lock(m_videoHost.setupLock);
        // A refused mode returns from inside the block, which frees the lock and leaves the
        // picture where it is.
        if (const HRESULT hr = m_renderingModes.SetCurrentRenderingMode(bstrMode, varParameter); FAILED(hr))
            return hr;
    }
    // The mode is already set at this point, so a failed placement is logged and the host still
    // gets S_OK.
    QV_LOG_IF_FAILED(ApplyVideoPosition());
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::Capture(SAFEARRAY** ppImage)
try
{
    // The renderer is asked without the setup lock, under which its calls may wait until the graph stops.
    const CGraphUse use(m_videoHost.graph);
    // The three values are copied under one hold of the lock, so they belong together even if the
    // host changes window or rectangle during the capture.
    std::unique_lock lock(m_videoHost.setupLock);
    const bool bHasChildWindow = m_rendererResources.childWindow.HasChildWindow();
    const HWND hwndApplication = m_videoHost.settings.GetApplicationHWND();
    const RECT rcArea = m_videoHost.settings.GetVideoRect();
    lock.unlock();
    return CaptureCurrentImage(m_videoHost.cache, bHasChildWindow, hwndApplication, rcArea, ppImage);
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::RotateVideo(long eRotation)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    // The assignment inside the return matters: the logging at scope exit looks at hr, which would
    // otherwise still be S_OK.
    return hr = SetEffectRotation(m_videoHost.cache, eRotation);
}

STDMETHODIMP CEngineVideo::GetVideoRotation(long* peRotation)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    return hr = GetEffectRotation(m_videoHost.cache, peRotation);
}

STDMETHODIMP CEngineVideo::Setup3DRenderingCallback(IQVPC3DRenderingCallback* pCallback)
{
    // Tested before the pointer, so a host without surface output gets E_NOTIMPL even for null.
    if (!m_videoHost.HasSurfaceOutput())
        return E_NOTIMPL;
    QV_RETURN_IF_NULL(pCallback);
    // From here on IsSurfaceAllocatorRendering can answer true. As null is refused above, this
    // call cannot take a callback away again.
    m_rendererResources.surfaceOutput.SetRenderingCallback(pCallback);
    return S_OK;
}

STDMETHODIMP CEngineVideo::SetupRenderingCallback(IQVPCD3D9SurfaceRenderingCallback* pCallback)
{
    // Null is the only thing refused; unlike Setup3DRenderingCallback, this does not ask whether
    // the host has surface output.
    QV_RETURN_IF_NULL(pCallback);
    QV_LOG_INFO(L"SetupRenderingCallback");
    m_rendererResources.surfaceOutput.SetSurfaceCallback(pCallback);
    return S_OK;
}

STDMETHODIMP CEngineVideo::SetReferenceWindow(HWND hwnd)
try
{
    if (!m_videoHost.HasSurfaceOutput())
        return E_NOTIMPL;
    m_videoHost.settings.SetApplicationHWND(hwnd);
    // There is no comparison with the old handle, so naming the same window again still updates
    // the frame rate converter and the presenter's reference window.
    OnNewApplicationWindow();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::SetReferenceResolution(SIZE resolution)
try
{
    if (!m_videoHost.HasSurfaceOutput())
        return E_NOTIMPL;
    m_rendererResources.surfaceOutput.UpdateReferenceResolution(resolution);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CEngineVideo::GetCurrentReferenceRect(RECT* prcVideo)
try
{
    // After this test the rectangle is emptied, so a host that ignores a failure reads zeros and
    // not leftovers.
    QV_RETURN_IF_NULL_OUT(prcVideo);
    *prcVideo = {};

    // Not every presenter takes a null pointer for the source rectangle that nobody here wants.
    MFVideoNormalizedRect rcSourceN{};
    // EVR is asked first, and VMR-9 only if that brings no success.
    const HRESULT hr = FirstSuccess(
        OnControl<IMFVideoDisplayControl>(
            m_videoHost.cache, [&](auto* pControl) { return pControl->GetVideoPosition(&rcSourceN, prcVideo); }),
        OnControl<IVMRWindowlessControl9>(
            m_videoHost.cache, [&](auto* pControl) { return pControl->GetVideoPosition(nullptr, prcVideo); }));
    if (FAILED(hr))
        QV_LOG_ERROR(L"Cannot get destination rectangle as neither EVR not VMR9 is present");
    return hr;
}
QV_CATCH_RETURN()
