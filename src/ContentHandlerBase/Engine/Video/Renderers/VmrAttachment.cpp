/*
 * Adds a VMR-7 or VMR-9 to the graph, configures it and connects the decoder's pins, each within a
 * CRendererTrial, so that a failed step only has to return. Mode and stream count are settled
 * first, because the VMR accepts them only before its pins are connected. The windowed functions
 * clip the picture to a window through the windowless control; the renderless one leaves the
 * display to a presenter or to a module of the host. Commit comes last, and only then does the
 * caller receive the filter.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/VmrAttachment.h"

#include "ContentHandlerBase/Engine/Video/DecodeVideoFlags.h"
#include "ContentHandlerBase/Engine/Video/RendererControls.h"
#include "ContentHandlerBase/Engine/Video/Renderers/DeveloperQuestions.h"
#include "ContentHandlerBase/Engine/Video/Renderers/GpuEffects.h"
#include "Foundation/Threads/WindowsVersion.h"
#include "Presentation/Vmr9/D3DImageAllocatorPresenter.h"
#include "RuntimeLogger/Log.h"

namespace
{
using Line21Connection = CRendererTrial::Line21Connection;

constexpr wchar_t kVmr9Name[] = L"Video Mixing Renderer 9";
constexpr char kAddVmr9Text[] =
    "DirectShowHelper::AddFilterByCLSID(pGraph, CLSID_VideoMixingRenderer9, L\"Video Mixing Renderer 9\", &pRenderer)";
constexpr char kAlphaPinText[] = "CheckAndConnectAlphaPin(pGraph, pVideoPin, pRenderer)";
// The render-target bits together, so that a new target replaces the old one instead of joining
// it.
constexpr DWORD kRenderTargetMask =
    MixerPref9_RenderTargetRGB | MixerPref9_RenderTargetYUV | MixerPref9_RenderTargetReserved;

// Serves both generations, which differ here only in the interface type. The control is available
// only once the rendering mode is set, so this has to follow the configuration.
template <class WindowlessControl>
HRESULT ClipToWindow(const CComPtr<IBaseFilter>& pRenderer, const CVideoChildWindow& childWindow)
{
    CComPtr<WindowlessControl> pWindowlessControl;
    QV_RETURN_IF_FAILED(pRenderer.QueryInterface(&pWindowlessControl));
    const HRESULT hr = QVRuntimeLogger::LogIfFailed(
        QV_CALL_SITE, pWindowlessControl->SetVideoClippingWindow(childWindow.GetRendererHWND()), "call",
        "pWindowlessControl->SetVideoClippingWindow(GetRendererHWND())");

    // The mode is right, or there would be no control. What remains is a renderer that takes the window, goes on to
    // load its mixer, and reports that the number of streams has loaded it already.
    return hr == VFW_E_WRONG_STATE ? S_OK : hr;
}

// Changes three bits and keeps the other preferences. The two force bits contradict each other, so
// both are cleared first: a former ForceOverlays becomes ForceOffscreen if overlays are refused.
// Where ForceOffscreen is not called for, neither is set and the VMR chooses.
HRESULT SetOverlayPreference(IVMRFilterConfig* pFilterConfig, bool bAllowOverlay)
{
    DWORD dwPrefs = 0;
    QV_RETURN_IF_FAILED(pFilterConfig->GetRenderingPrefs(&dwPrefs));
    dwPrefs &= ~(RenderPrefs_ForceOffscreen | RenderPrefs_ForceOverlays | RenderPrefs_DoNotRenderColorKeyAndBorder);
    if (!bAllowOverlay || IsWindowsVista(false)) // An overlay would switch desktop composition off.
        dwPrefs |= RenderPrefs_ForceOffscreen;
    return QV_LOG_IF_FAILED(pFilterConfig->SetRenderingPrefs(dwPrefs));
}

HRESULT ConfigureVmr7(const CComPtr<IBaseFilter>& pRenderer, bool bAllowOverlay, int iInputPins)
{
    CComPtr<IVMRFilterConfig> pFilterConfig;
    QV_RETURN_IF_FAILED(pRenderer.QueryInterface(&pFilterConfig));
    QV_RETURN_IF_FAILED(pFilterConfig->SetRenderingMode(VMRMode_Windowless));
    QV_RETURN_IF_FAILED(UnlessNotImplemented(SetOverlayPreference(pFilterConfig, bAllowOverlay)));
    // The VMR-7 loads its mixer only when told the number of streams. With 0 it stays without one,
    // while even 1 brings it in.
    if (iInputPins > 0)
        QV_RETURN_IF_FAILED_AS("call", "pFilterConfig->SetNumberOfStreams(iInputPins)",
                               UnlessNotImplemented(pFilterConfig->SetNumberOfStreams(iInputPins)));
    return S_OK;
}

// S_FALSE means that the render target was left alone. The mixer must be loaded by then, as it
// provides the control.
HRESULT AskForYuvRenderTarget(const CComPtr<IBaseFilter>& pRenderer)
{
    if (AskDeveloper(L"Do you want to set the YUV render target?",
                     L"Yes, set it;No, set the RGB render target (default)", 1) != 0)
    {
        return S_FALSE;
    }

    CComPtr<IVMRMixerControl9> pMixerControl;
    QV_RETURN_IF_FAILED(pRenderer.QueryInterface(&pMixerControl));
    DWORD dwPrefs = 0;
    QV_RETURN_IF_FAILED(pMixerControl->GetMixingPrefs(&dwPrefs));
    dwPrefs = (dwPrefs & ~kRenderTargetMask) | MixerPref9_RenderTargetYUV;
    QV_RETURN_IF_FAILED(pMixerControl->SetMixingPrefs(dwPrefs));
    return S_OK;
}

// The allocator-presenter registers itself with the notification object that it is advised of. The text names the
// advice in the log.
HRESULT InstallAllocatorPresenter(const VideoHost& host, long lDecodeVideoFlags, const CComPtr<IBaseFilter>& pRenderer,
                                  IVMRSurfaceAllocator9* pVMRAllocator, const char* pszAdviseText)
{
    // The renderer must already be in renderless mode; the callers see to that.
    CComPtr<IVMRSurfaceAllocatorNotify9> pNotify;
    QV_RETURN_IF_FAILED(pRenderer.QueryInterface(&pNotify));
    // The presenter is advised of what the effects return, not of the renderer's own object, so
    // they must be installed first.
    pNotify = InstallGPUEffectsVMR9(host, lDecodeVideoFlags, pNotify);
    QV_RETURN_IF_NULL(pNotify);
    QV_RETURN_IF_FAILED_AS("call", pszAdviseText, pVMRAllocator->AdviseNotify(pNotify));

    // The VMR-9 is to pass requests for the windowless control on to its presenter; the cache answers where it does
    // not.
    host.cache.SetInterface(CComQIPtr<IVMRWindowlessControl9>(pVMRAllocator).p);
    return S_OK;
}

// Chooses the rendering mode by whether the presenter class can be created. Without it the VMR-9
// draws by itself in windowless mode, without the GPU effects, and that still counts as success.
HRESULT InstallWindowedPresenter(const VideoHost& host, long lDecodeVideoFlags, const CComPtr<IBaseFilter>& pRenderer,
                                 IVMRFilterConfig9* pFilterConfig)
{
    QV_LOG_INFO(L"Installing GPU effects and Allocator Presenter for the VMR9");
    CComPtr<IVMRSurfaceAllocator9> pVMRAllocator;
    // Tried before the mode is set, so that windowless mode is still open if it fails.
    if (FAILED(pVMRAllocator.CoCreateInstance(CLSID_Vmr9AllocatorPresenter)))
    {
        QV_LOG_WARNING(L"Zolt Allocator Presenter for the VMR9 was not found, rendering with default presenter. "
                       L"GPU Effects disabled.");
        return QV_LOG_IF_FAILED(pFilterConfig->SetRenderingMode(VMR9Mode_Windowless));
    }

    QV_RETURN_IF_FAILED(pFilterConfig->SetRenderingMode(VMR9Mode_Renderless));
    return InstallAllocatorPresenter(host, lDecodeVideoFlags, pRenderer, pVMRAllocator,
                                     "pVMRAllocator->AdviseNotify(pNotify)");
}

// The presenter is handed out only when it is ours.
HRESULT InstallSurfacePresenter(const VideoHost& host, long lDecodeVideoFlags, const CComPtr<IBaseFilter>& pRenderer,
                                const CSurfaceOutput& output, CD3DImageAllocatorPresenter** ppAllocatorPresenter)
{
    // The surface callback wins if the host has registered both kinds.
    if (const RenderingCallback renderSurface = output.BindSurfaceCallback())
    {
        QV_LOG_INFO(L"Installing GPU effects and internal Allocator Presenter for the VMR9");
        QV_RETURN_IF_FAILED_AS("call",
                               "CD3DImageAllocatorPresenter::CreateAllocatorPresenter(GetApplicationHWND(), "
                               "boost::bind(&IQVPCD3D9SurfaceRenderingCallback::RenderSurface, "
                               "m_pD3DSurfaceRenderingCallback.p, _1), &pAllocatorPresenter)",
                               CD3DImageAllocatorPresenter::CreateAllocatorPresenter(
                                   host.settings.GetApplicationHWND(), renderSurface, ppAllocatorPresenter));
        return InstallAllocatorPresenter(host, lDecodeVideoFlags, pRenderer, *ppAllocatorPresenter,
                                         "pAllocatorPresenter->AdviseNotify(pNotify)");
    }
    // Here the host sets up the renderer itself: this branch installs no GPU effects, and the out
    // pointer stays as the caller left it.
    if (const CComPtr<IQVPC3DRenderingCallback> pRenderingCallback = output.GetRenderingCallback())
    {
        QV_LOG_INFO(L"Installing external VMR Modules");
        return QVRuntimeLogger::LogIfFailed(QV_CALL_SITE, pRenderingCallback->Install(pRenderer), "call",
                                            "m_pRenderingCallback->Install(pRenderer)");
    }
    QV_LOG_ERROR(L"No rendering callback was registered");
    return E_UNEXPECTED;
}
} // namespace

// The plainest of the three: no presenter, no GPU effects and no alpha pin. A return between the
// trial's construction and Commit lets its destructor take the filter and the window away.
HRESULT AppendVideoMixingRenderer7(const VideoHost& host, RendererResources& resources, const RendererRequest& request,
                                   IBaseFilter** ppRenderer)
{
    QV_TRACE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_FAILED(CheckRendererRequest(host, RendererForm::Windowed, request, ppRenderer));

    CRendererTrial vmr(L"VMR7", host, resources, request);
    // The window must exist before ClipToWindow asks for its handle.
    vmr.PrepareWindow(L"Using VMR7 in windowed mode, creating helper window and using windowless mode anyways");
    if (request.lDecodeVideoFlags & DecodeVideo_ExternalSubtitles)
        QV_LOG_WARNING(L"KySubtitle is not supported anymore. No External suibtitles will be available.");

    QV_RETURN_IF_FAILED_AS(
        "call",
        "DirectShowHelper::AddFilterByCLSID(pGraph,CLSID_VideoMixingRenderer,L\"Video Mixing Renderer 7\",&pRenderer)",
        vmr.AddRenderer(CLSID_VideoMixingRenderer, L"Video Mixing Renderer 7"));
    QV_RETURN_IF_FAILED(
        ConfigureVmr7(vmr.Renderer(), host.settings.m_bAllowOverlayRendering.value, request.iInputPins));
    QV_RETURN_IF_FAILED(ClipToWindow<IVMRWindowlessControl>(vmr.Renderer(), resources.childWindow));
    QV_RETURN_IF_FAILED(vmr.ConnectPins(Line21Connection::Direct));
    return vmr.Commit(ppRenderer);
}

// The stream count comes first, because the choice of a YUV target needs the mixer. Then the
// presenter decides on the mode, and only after that can the windowless control be asked for.
// Video, captions and alpha are connected in that order, as each takes the first free input.
HRESULT AppendVideoMixingRenderer9(const VideoHost& host, RendererResources& resources, const RendererRequest& request,
                                   IBaseFilter** ppRenderer)
{
    QV_TRACE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_FAILED(CheckRendererRequest(host, RendererForm::Windowed, request, ppRenderer));

    CRendererTrial vmr(L"VMR9", host, resources, request);
    vmr.PrepareWindow(L"Using VMR9 in windowed mode, creating helper window and using windowless mode anyways");
    QV_RETURN_IF_FAILED_AS("call", kAddVmr9Text, vmr.AddRenderer(CLSID_VideoMixingRenderer9, kVmr9Name));
    const CComPtr<IBaseFilter>& pRenderer = vmr.Renderer();

    CComPtr<IVMRFilterConfig9> pFilterConfig;
    QV_RETURN_IF_FAILED(pRenderer.QueryInterface(&pFilterConfig));
    // 0 keeps the count that the VMR-9 has by default.
    if (const int iInputPins = request.iInputPins; iInputPins > 0)
        QV_RETURN_IF_FAILED(pFilterConfig->SetNumberOfStreams(iInputPins));
    // The result is ignored: a refusal leaves the render target as it was, and the attempt goes
    // on.
    AskForYuvRenderTarget(pRenderer);
    QV_RETURN_IF_FAILED(InstallWindowedPresenter(host, request.lDecodeVideoFlags, pRenderer, pFilterConfig));
    QV_RETURN_IF_FAILED(ClipToWindow<IVMRWindowlessControl9>(pRenderer, resources.childWindow));

    DWORD dwPrefs = 0;
    // With the flag cleared, the VMR-9 paints the border around the picture itself. Failure here
    // is logged but does not end the attempt.
    if (SUCCEEDED(QV_LOG_IF_FAILED(pFilterConfig->GetRenderingPrefs(&dwPrefs))))
    {
        dwPrefs &= ~RenderPrefs9_DoNotRenderBorder;
        QV_LOG_IF_FAILED(pFilterConfig->SetRenderingPrefs(dwPrefs));
    }

    QV_RETURN_IF_FAILED(vmr.ConnectPins(Line21Connection::Direct));
    QV_RETURN_IF_FAILED_AS("call", kAlphaPinText, vmr.ConnectAlphaPin());
    return vmr.Commit(ppRenderer);
}

// No child window is created and nothing is clipped, since the frames go to the host. The mode is
// fixed as renderless at once, with no fallback to windowless mode as in the windowed case.
HRESULT AppendVideoMixingRenderer9_renderless(const VideoHost& host, RendererResources& resources,
                                              const RendererRequest& request, IBaseFilter** ppRenderer)
{
    QV_TRACE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_FAILED(CheckRendererRequest(host, RendererForm::Renderless, request, ppRenderer));

    CRendererTrial vmr(L"VMR9_renderless", host, resources, request);
    QV_RETURN_IF_FAILED_AS("call", kAddVmr9Text, vmr.AddRenderer(CLSID_VideoMixingRenderer9, kVmr9Name));
    const CComPtr<IBaseFilter>& pRenderer = vmr.Renderer();

    CComPtr<IVMRFilterConfig9> pFilterConfig;
    QV_RETURN_IF_FAILED(pRenderer.QueryInterface(&pFilterConfig));
    QV_RETURN_IF_FAILED(pFilterConfig->SetRenderingMode(VMR9Mode_Renderless));
    QV_RETURN_IF_FAILED_AS("call", "pFilterConfig->SetNumberOfStreams(iInputPins)",
                           pFilterConfig->SetNumberOfStreams(request.iInputPins));
    AskForYuvRenderTarget(pRenderer);

    CComPtr<CD3DImageAllocatorPresenter> pAllocatorPresenter;
    QV_RETURN_IF_FAILED(InstallSurfacePresenter(host, request.lDecodeVideoFlags, pRenderer, resources.surfaceOutput,
                                                &pAllocatorPresenter));
    // Unlike in the windowed functions, the graph may insert filters between the captions and the
    // renderer.
    QV_RETURN_IF_FAILED(vmr.ConnectPins(Line21Connection::Intelligent));
    QV_RETURN_IF_FAILED_AS("call", kAlphaPinText, vmr.ConnectAlphaPin());

    // Kept only after the pins are connected, because the trial's destructor does not clear the
    // surface output. With a module of the host the pointer is null, which drops an
    // allocator-presenter kept earlier.
    resources.surfaceOutput.KeepPresenter(pAllocatorPresenter);
    return vmr.Commit(ppRenderer);
}
