/*
 * Builds an Enhanced Video Renderer into the graph, for a window or for a surface callback. Both
 * entry points check the request, add the filter, install a presenter, connect the pins and
 * commit, in that order; the windowed one also sets the video window between presenter and pins.
 * The presenter may be the wrapper with its effect topology, a custom or surface presenter, or,
 * for a window, the EVR's default. A failed step returns before the commit, while trouble with the
 * wrapper is tolerated only in the windowed form.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/EvrAttachment.h"

#include "ContentHandlerBase/Engine/Video/RendererControls.h"
#include "ContentHandlerBase/Engine/Video/Renderers/DeveloperQuestions.h"
#include "ContentHandlerBase/Engine/Video/Renderers/EffectTopology.h"
#include "ContentHandlerBase/Engine/Video/Renderers/GpuEffects.h"
#include "Presentation/Evr/D3DImageEVRPresenter.h"
#include "Presentation/Evr/EVRCustomPresenter.h"
#include "RuntimeLogger/Log.h"

namespace
{
constexpr wchar_t kInstallingMessage[] = L"Installing GPU effects and Video Presenter for the EVR";

// The steps that the two forms share.
class CEvrTrial : public CRendererTrial
{
public:
    // Host and request are kept by reference and must outlive the trial.
    CEvrTrial(const VideoHost& host, RendererResources& resources, const RendererRequest& request)
        : CRendererTrial(L"EVR", host, resources, request), m_host(host), m_request(request)
    {
    }

    // Must succeed before the other steps, which use both interfaces without checking them.
    HRESULT AddEvr()
    {
        QV_RETURN_IF_FAILED(AddRenderer(CLSID_EnhancedVideoRenderer, L"Enhanced Video Renderer"));
        QV_RETURN_IF_FAILED(Renderer().QueryInterface(&m_pFilterConfig));
        QV_RETURN_IF_FAILED(Renderer().QueryInterface(&m_pEvr));
        return S_OK;
    }

    // Asks the filter itself for the renderer interface first and falls back to its render
    // service. The null mixer argument selects the EVR's standard mixer.
    HRESULT InstallPresenter(IMFVideoPresenter* pPresenter) const
    {
        CComPtr<IMFVideoRenderer> pVideoRenderer;
        if (FAILED(Renderer().QueryInterface(&pVideoRenderer)))
            QV_RETURN_IF_FAILED(m_pEvr->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pVideoRenderer)));
        QV_RETURN_IF_FAILED(pVideoRenderer->InitializeRenderer(nullptr, pPresenter));
        return S_OK;
    }

    // Without an inner presenter the wrapper uses its own.
    HRESULT InstallWrapper(const CComPtr<IMFVideoPresenter>& pWrapper, IUnknown* pInnerPresenter) const
    {
        CComPtr<IMFGetService> pServices;
        QV_RETURN_IF_FAILED(pWrapper.QueryInterface(&pServices));
        CComPtr<IMFTopology> pTopology;
        QV_RETURN_IF_FAILED(pServices->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pTopology)));
        // Has to precede the effects: reconnecting replaces the object of the node right behind
        // the source, which would be an effect if one were already inserted.
        if (pInnerPresenter)
            QV_RETURN_IF_FAILED(ReconnectToCustomPresenter(pTopology, pInnerPresenter));

        // The EVR can go on without the wrapper, and the settings must not reach effects that it then never runs.
        m_host.cache.PushSnapshot();
        ScopeExit forgetEffects([&] { m_host.cache.RestoreSnapshot(); });
        InstallGPUEffectsMFT(m_host, m_request.lDecodeVideoFlags, pTopology);

        CComPtr<IMFTopoLoader> pTopoLoader;
        QV_RETURN_IF_FAILED(pServices->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pTopoLoader)));
        CComPtr<IMFTopology> pResolvedTopology;
        // The finished chain must load before the wrapper goes into the EVR. If it does not, the
        // EVR keeps the presenter it has.
        QV_RETURN_IF_FAILED(pTopoLoader->Load(pTopology, &pResolvedTopology, nullptr));
        QV_RETURN_IF_FAILED(InstallPresenter(pWrapper));

        // Only now do the cached effect controls stay. The guard is dismissed before the snapshot
        // is dropped, so the snapshot is either restored or dropped, not both.
        forgetEffects.Dismiss();
        m_host.cache.DropSnapshot();
        return S_OK;
    }

    // Belongs after the presenter is installed, because the display control comes from the current
    // presenter; a window set earlier would go to the one being replaced.
    HRESULT DrawInto(HWND hwnd) const
    {
        CComPtr<IMFVideoDisplayControl> pDisplayControl;
        QV_RETURN_IF_FAILED(m_pEvr->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pDisplayControl)));
        QV_RETURN_IF_FAILED(pDisplayControl->SetVideoWindow(hwnd));

        DWORD dwPrefs = 0;
        // Adds one flag to the preferences already set, so that a window across two monitors is
        // not clipped to one of them. This is a refinement: a failure is logged and the attachment
        // goes on.
        if (SUCCEEDED(QV_LOG_IF_FAILED(pDisplayControl->GetRenderingPrefs(&dwPrefs))))
            QV_LOG_IF_FAILED(pDisplayControl->SetRenderingPrefs(dwPrefs | MFVideoRenderPrefs_DoNotClipToDevice));
        return S_OK;
    }

    HRESULT Connect() const
    {
        // The stream count decides how many input pins the filter has, so it is set before any pin
        // is connected. A count of 0 leaves the EVR's default, and E_NOTIMPL becomes S_FALSE,
        // which lets the connection proceed.
        if (const int iInputPins = m_request.iInputPins; iInputPins > 0)
            QV_RETURN_IF_FAILED(UnlessNotImplemented(m_pFilterConfig->SetNumberOfStreams(iInputPins)));
        QV_RETURN_IF_FAILED(ConnectPins(Line21Connection::Intelligent));
        QV_RETURN_IF_FAILED(ConnectAlphaPin());
        // Comes last because the mixer can list its processor modes only once the reference stream
        // has a media type. The result is ignored: without a choice the EVR uses its own mode.
        SelectBestVideoProcessor();
        return S_OK;
    }

private:
    HRESULT SelectBestVideoProcessor() const
    {
        QV_TRACE_METHOD(L"specifying video processor");
        CComPtr<IMFVideoProcessor> pVideoProcessor;
        QV_RETURN_IF_FAILED(m_pEvr->GetService(MR_VIDEO_MIXER_SERVICE, IID_PPV_ARGS(&pVideoProcessor)));
        QV_RETURN_IF_NULL(pVideoProcessor);

        UINT uModes = 0;
        CComHeapPtr<GUID> pModes; // Best first.
        QV_RETURN_IF_FAILED(pVideoProcessor->GetAvailableVideoProcessorModes(&uModes, &pModes));
        // The array is passed as a pointer to its first GUID, which selects the best mode. An
        // empty list is no failure.
        if (pModes && uModes > 0)
            QV_RETURN_IF_FAILED(pVideoProcessor->SetVideoProcessorMode(pModes));
        return S_OK;
    }

    const VideoHost& m_host;
    const RendererRequest& m_request;
    CComPtr<IEVRFilterConfig> m_pFilterConfig;
    CComPtr<IMFGetService> m_pEvr;
};

// The answers keep their order and only the default mark moves, so 0 means yes in both texts. With
// the setting off the proposed answer is 1, and a developer who picks 0 still turns the presenter
// on. When nobody is asked, the value in the resources stays as it was.
void AskForCustomPresenter(const CQVPCGraphSettings& settings, RendererResources& resources)
{
    const bool bDefault = settings.m_bUseCustomEvrPresenter;
    const auto answer = AskDeveloper(L"Should custom presenter be used?",
                                     bDefault ? L"Yes (default);No" : L"Yes;No (default)", bDefault ? 0 : 1);
    if (answer)
        resources.bCustomEvrPresenter = *answer == 0;
}

HRESULT InstallWindowedWrapper(const CEvrTrial& evr, const CComPtr<IMFVideoPresenter>& pWrapper, bool bCustomPresenter)
{
    CComPtr<IMFVideoPresenter> pCustomPresenter;
    if (bCustomPresenter)
    {
        QV_LOG_INFO(L"Insert custom presenter");
        QV_RETURN_IF_FAILED(CEVRCustomPresenter::CreateInstance(pWrapper, &pCustomPresenter));
    }
    return evr.InstallWrapper(pWrapper, pCustomPresenter);
}

// Once the wrapper object exists, this succeeds whatever becomes of its installation, and the code
// behind the block is not reached. The custom presenter is installed on its own only when plugins
// are declined or the wrapper cannot be created.
HRESULT InstallWindowedPresenter(const CEvrTrial& evr, const CQVPCGraphSettings& settings, RendererResources& resources)
{
    const bool bPluginsWanted = AreRenderingPluginsWanted();
    AskForCustomPresenter(settings, resources);

    if (bPluginsWanted)
    {
        QV_LOG_INFO(kInstallingMessage);
        CComPtr<IMFVideoPresenter> pWrapper;
        if (SUCCEEDED(pWrapper.CoCreateInstance(CLSID_EvrPresenterWrapper)))
        {
            InstallWindowedWrapper(evr, pWrapper, resources.bCustomEvrPresenter); // Else the default presenter stays.
            return S_OK;
        }
        QV_LOG_WARNING(L"Zolt EVR Video Presenter wrapper not found. GPU Effects disabled.");
    }
    // The setting only proposes the answer: a developer who says yes gets the custom presenter without the wrapper too.
    if (!resources.bCustomEvrPresenter)
        return S_OK;

    QV_LOG_INFO(L"Insert custom presenter without GPU effects");
    CComPtr<IMFVideoPresenter> pCustomPresenter;
    QV_RETURN_IF_FAILED(CEVRCustomPresenter::CreateInstance(nullptr, &pCustomPresenter));
    return evr.InstallPresenter(pCustomPresenter);
}

HRESULT InstallSurfacePresenter(const CEvrTrial& evr, HWND hwndReference, const RenderingCallback& renderSurface,
                                EvrSurfacePresenter** ppPresenter)
{
    QV_LOG_INFO(kInstallingMessage);
    CComPtr<IMFVideoPresenter> pWrapper;
    // Declining the plugins skips the creation, so pWrapper is null in both cases and the later
    // branch needs to test only that.
    if (!AreRenderingPluginsWanted() || FAILED(pWrapper.CoCreateInstance(CLSID_EvrPresenterWrapper)))
    {
        QV_LOG_WARNING(L"Zolt EVR Video Presenter wrapper not found, rendering with presenter for D3DImage rendering. "
                       L"GPU Effects disabled.");
    }

    CComPtr<EvrSurfacePresenter> pPresenter;
    QV_RETURN_IF_FAILED(
        CD3DImageEVRPresenter::CreateD3DImageEVRPresenter(hwndReference, renderSurface, pWrapper, &pPresenter));
    if (pWrapper)
    {
        // Unlike in the windowed form, a failure here ends the attempt: the EVR's default
        // presenter would not deliver surfaces to the callback.
        QV_RETURN_IF_FAILED(evr.InstallWrapper(pWrapper, pPresenter));
    }
    else
    {
        QV_LOG_INFO(L"Installing internal EVR presenter for rendering via D3DImage");
        QV_RETURN_IF_FAILED(evr.InstallPresenter(CComQIPtr<IMFVideoPresenter>(pPresenter)));
    }
    return pPresenter.CopyTo(ppPresenter);
}
} // namespace

HRESULT AppendEnhancedVideoRenderer(const VideoHost& host, RendererResources& resources, const RendererRequest& request,
                                    IBaseFilter** ppRenderer)
{
    QV_TRACE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_FAILED(CheckRendererRequest(host, RendererForm::Windowed, request, ppRenderer));

    CEvrTrial evr(host, resources, request);
    evr.PrepareWindow(L"Using EVR in windowed mode, creating helper window");
    QV_RETURN_IF_FAILED(evr.AddEvr());
    QV_RETURN_IF_FAILED(InstallWindowedPresenter(evr, host.settings, resources));
    QV_RETURN_IF_FAILED(evr.DrawInto(resources.childWindow.GetRendererHWND()));
    QV_RETURN_IF_FAILED(evr.Connect());

    // The result is not checked, since a graph without effects is still a usable one.
    host.cache.GetInterfaceFromCache(&resources.pVideoEffect);
    return evr.Commit(ppRenderer);
}

HRESULT AppendEnhancedVideoRenderer_renderless(const VideoHost& host, RendererResources& resources,
                                               const RendererRequest& request, IBaseFilter** ppRenderer)
{
    QV_TRACE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_FAILED(CheckRendererRequest(host, RendererForm::Renderless, request, ppRenderer));
    // Checked before the filter is added, so a host without a callback fails with nothing to undo
    // in the graph.
    const RenderingCallback renderSurface = resources.surfaceOutput.BindSurfaceCallback();
    QV_RETURN_UNLESS(renderSurface, E_UNEXPECTED, "pointer m_pD3DSurfaceRenderingCallback is null");

    CEvrTrial evr(host, resources, request);
    CComPtr<EvrSurfacePresenter> pPresenter;
    QV_RETURN_IF_FAILED(evr.AddEvr());
    QV_RETURN_IF_FAILED(InstallSurfacePresenter(evr, host.settings.GetApplicationHWND(), renderSurface, &pPresenter));
    QV_RETURN_IF_FAILED(evr.Connect());

    // Handed over only after the pins are connected, so a failed attempt does not leave its
    // presenter in the surface output.
    resources.surfaceOutput.KeepPresenter(pPresenter);
    return evr.Commit(ppRenderer);
}
