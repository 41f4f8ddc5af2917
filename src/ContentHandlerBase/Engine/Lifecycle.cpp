// The engine from construction to release: setup, the building of the graph, and teardown.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"
#include "Helper/DirectShowHelper.h"
#include "Helper/Graph/DirectShowFilterBlocker.h"
#include "Helper/Graph/NewGraph.h"
#include "Public/Overlay.h"
#include "Public/SettingsAccessors.h"
#include "Public/VideoWindow.h"
#include "RuntimeLogger/Log.h"

namespace
{

constexpr const IID* kSettingsInterfaces[] = {
    &IID_IQVPCSABasicAudio,      &IID_IQVPCSADeinterlacing,
    &IID_IQVPCSABasicVideo,      &IID_IQVPCSAColorControl,
    &IID_IQVPCSAAudioRemix,      &IID_IQVPCSADefaultSinglePhotoDuration,
    &IID_IQVPCSAAudioDrc,        &IID_IQVPCSAForcedResize,
    &IID_IQVPCSAForcedFramerate, &IID_IQVPCSAAudioRendererSelection,
};

constexpr const IID* kVideoInterfaces[] = {
    &IID_IQVPCRTVideoWindow,          &IID_IQVPCRTVideoWindow2,   &IID_IQVPCRTFrameStep,
    &IID_IQVPCRTVideoCapture,         &IID_IQVPCRTDisplayControl, &IID_IQVPCVideoRendererMixerBitmap,
    &IID_IQVPCRTRenderingModeControl, &IID_IQVPCBitmapMixer,
};

} // namespace

CQVPCContentHandlerDirectShowBase::CQVPCContentHandlerDirectShowBase()
    : CEngineVideo({
          .settings = *this,
          .cache = m_filters,
          .setupLock = m_setupLock,
          .graph = m_graph,
          .getGraphInterface = [this](REFIID iid, void** ppv) { return GetGraphInterface(iid, ppv); },
          .isActive = [this] { return IsStateActive(); },
          .getPollingWindow = [this] { return GetPollingWindow(); },
          .addRuntimeControlInterface = [this](REFIID iid) { AddRuntimeControlInterface(iid); },
          .fireSimpleSignal = [this](const wchar_t* pszName) { FireSimpleSignal(pszName); },
      }),
      m_filters([this](IGraphBuilder** ppGraph) { return GetGraph(ppGraph); }),
      m_callQueue([this] { RunQueuedCalls(); }),
      m_graphThread([this] { return CreateFilterGraph(); },
                    std::bind_front(&CQVPCContentHandlerDirectShowBase::PollingWindowProc, this)),
      m_eventThread(MakeMediaEventCallbacks()),
      m_messageThread("Async Window Messages Thread",
                      [this](const AsyncMessage& message) { DispatchAsyncWindowMessage(message); })
{
}

CQVPCContentHandlerDirectShowBase::~CQVPCContentHandlerDirectShowBase() = default;

void CQVPCContentHandlerDirectShowBase::FinalRelease()
{
    Shutdown();
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::InitializeContentHandler(IQVPCMediaSource* pSource,
                                                                         IQVPCMediaTarget* pTarget)
try
{
    const std::scoped_lock lock(m_lifecycleLock);
    const HRESULT hrBase = CQVPCContentHandlerBase::InitializeContentHandler(pSource, pTarget);

    m_bIsMediaTarget3D = IsSurfaceOutputTarget(pTarget);
    for (const IID* pIid : kSettingsInterfaces)
        AddSupportedSettingsInterface(*pIid);
    if (HasVideo())
        AddVideoInterfaces();
    if (!m_bIsMediaTarget3D)
        QV_RETURN_IF_FALSE(m_messageThread.Start(), E_FAIL);
    return FAILED(hrBase) ? hrBase : TakeCallbacksFromTarget(pTarget);
}
QV_CATCH_RETURN()

// A target that has no such callback refuses to hand it out.
HRESULT CQVPCContentHandlerDirectShowBase::TakeCallbacksFromTarget(IQVPCMediaTarget* pTarget)
{
    const CComQIPtr<IQVPCMediaTargetSurfaceAllocator> pAllocatorTarget(pTarget);
    CComPtr<IQVPC3DRenderingCallback> pRenderingCallback;
    if (pAllocatorTarget && SUCCEEDED(pAllocatorTarget->GetSurfaceAllocator(&pRenderingCallback)))
        QV_RETURN_IF_FAILED(Setup3DRenderingCallback(pRenderingCallback));

    const CComQIPtr<IQVPCMediaTargetD3DImageRendering> pImageTarget(pTarget);
    CComPtr<IQVPCD3D9SurfaceRenderingCallback> pSurfaceCallback;
    if (pImageTarget && SUCCEEDED(pImageTarget->GetRenderingCallback(&pSurfaceCallback)))
        QV_RETURN_IF_FAILED(SetupRenderingCallback(pSurfaceCallback));
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::EndSetup()
{
    QV_TRACE_METHOD();
    const std::scoped_lock lock(m_lifecycleLock);
    if (!m_graph.Exists())
        QV_RETURN_IF_FAILED(m_graphThread.CreateGraph(!m_bIsMediaTarget3D));
    return CQVPCContentHandlerBase::EndSetup();
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::UpdateSettings(IQVPCSettingsAccessorRegistry* pSARegistry)
try
{
    QV_TRACE_METHOD();
    {
        const std::scoped_lock lock(m_setupLock);
        QV_RETURN_IF_FAILED(CQVPCContentHandlerBase::UpdateSettings(pSARegistry));
        QV_RETURN_IF_FAILED(UpdateGraphSettings(pSARegistry));
        if (!m_graph.Exists())
            return S_OK;
        ApplySettings();
    }
    TellRendererOrders();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerDirectShowBase::Shutdown()
try
{
    if (m_pElementSelectionProvider)
        m_pElementSelectionProvider->Detach();
    {
        const std::scoped_lock lock(m_lifecycleLock);
        DestroyDirectShowGraph();
        m_messageThread.Stop();
    }
    // Outside the lock: the host may call Shutdown again while it receives the last signals.
    CQVPCContentHandlerBase::Shutdown();
    m_subscriptionLink.Detach();
    return S_OK;
}
QV_CATCH_RETURN()

void CQVPCContentHandlerDirectShowBase::AddElementSelectionInterfaces(std::initializer_list<IID> iids)
{
    for (const IID& iid : iids)
    {
        AddRuntimeControlInterfaceCreator(iid, [this, iid](IUnknown** ppObject) {
            return m_pElementSelectionProvider
                       ? m_pElementSelectionProvider->HandOut(iid, reinterpret_cast<void**>(ppObject))
                       : E_POINTER;
        });
    }
}

void CQVPCContentHandlerDirectShowBase::AddVideoInterfaces()
{
    AddSetupInterface(IID_IQVPCSetupVideoWindow);
    for (const IID* pIid : kVideoInterfaces)
        AddRuntimeControlInterface(*pIid);
}

void CQVPCContentHandlerDirectShowBase::RemoveVideoInterfaces()
{
    RemoveSetupInterface(IID_IQVPCSetupVideoWindow);
    for (const IID* pIid : kVideoInterfaces)
        RemoveRuntimeControlInterface(*pIid);
}

// Once the graph is built, its filters come from the list taken then: walking the graph itself could meet a change of
// its state on another thread.
HRESULT CQVPCContentHandlerDirectShowBase::GetGraphFilters(std::vector<CComPtr<IBaseFilter>>& filters)
{
    const std::scoped_lock lock(m_setupLock);
    return ListFilters(filters);
}

HRESULT CQVPCContentHandlerDirectShowBase::ListFilters(std::vector<CComPtr<IBaseFilter>>& filters)
{
    filters.clear();
    CComPtr<IGraphBuilder> pGraph;
    QV_RETURN_IF_FAILED(GetGraph(&pGraph));
    if (m_filters.GetFilters(filters))
        return S_FALSE;
    return DirectShowHelper::ListGraphFilters(pGraph, filters);
}

// On the graph thread, which holds no lock here: the first graphs of a process, the engines' and the file sequences',
// are built one at a time.
HRESULT CQVPCContentHandlerDirectShowBase::CreateFilterGraph()
{
    return DirectShowHelper::BuildFirstGraphsOneAtATime([this](bool& bReachedGraph) {
        StartAheadOfBuilding();
        QV_RETURN_IF_FAILED(m_graph.Create());
        // From here on the handler builds in the system's graph, on the source it was given.
        bReachedGraph = true;
        m_filters.Clear();

        const HRESULT hr = BuildAndWatchGraph();
        if (FAILED(hr))
            TakeGraph();
        return hr;
    });
}

HRESULT CQVPCContentHandlerDirectShowBase::BuildAndWatchGraph()
try
{
    CComPtr<IGraphBuilder> pGraph;
    QV_RETURN_IF_FAILED(GetGraph(&pGraph));
    {
        // A graph can be built without the blocker, if less safely.
        CComPtr<CQVDSFBlockerBase> pBlocker;
        if (SUCCEEDED(QV_LOG_IF_FAILED(CQVDirectShowFilterBlocker::CreateFilterBlocker(&pBlocker))))
            pBlocker->AttachToGraph(pGraph);
        const ScopeExit detachBlocker([&] {
            if (pBlocker)
                pBlocker->DetachFromGraph();
        });

        QV_RETURN_IF_FAILED(BuildDirectShowGraph(pGraph));
        QV_RETURN_IF_FAILED(PostBuildDirectShowGraph());
    }
    // The last walk of the graph: from here on other threads use it, and no filter comes or goes until the teardown.
    std::vector<CComPtr<IBaseFilter>> filters;
    DirectShowHelper::ListGraphFilters(pGraph, filters);
    m_filters.SetFilters(std::move(filters));
    return QV_LOG_IF_FAILED(m_eventThread.Start(m_graph));
}
QV_CATCH_RETURN()

// Once this has returned, no operation under the setup lock is under way in the graph and none can find it. Calls
// without that lock may still be in it, each with its CGraphUse.
CComPtr<IGraphBuilder> CQVPCContentHandlerDirectShowBase::TakeGraph()
{
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IGraphBuilder> pGraph = m_graph.Take();
    m_filters.Clear();
    return pGraph;
}

// Filters, window procedures and handlers' hooks may all want the setup lock, so nothing here waits under it. The event
// thread is waited for only once the graph has stopped: a renderer may keep that thread's question of the video's size,
// or its placement, until then, as one that waits for its streaming thread or its window thread does.
HRESULT CQVPCContentHandlerDirectShowBase::DestroyDirectShowGraph()
{
    const std::scoped_lock lock(m_lifecycleLock);
    // The pass under way goes on beside the stop, and no other begins.
    m_eventThread.AskToStop();
    CComPtr<IGraphBuilder> pGraph;
    {
        // As every stop, under the transport lock: a stop under way, such as the event thread's at the end of the
        // stream, ends first and is not made again, and no play, seek or frame step comes in before the graph is taken.
        const std::scoped_lock transportLock(m_transportLock);
        if (IsStateActive())
            Stop();
        pGraph = TakeGraph();
        // Stopped here too, it ends stopped whatever the state said: a disc navigator may run it by itself.
        if (const CComQIPtr<IMediaControl> pMediaControl{pGraph})
            pMediaControl->Stop();
    }
    // Without the transport lock, which the event thread's stop at the end of the stream takes.
    m_eventThread.Stop();
    // The graph removes filters without a lock, so no other call may be in it from here on.
    m_graph.WaitForUses();
    m_filters.WaitForSearches();
    if (pGraph)
        ClearVideoGraph(pGraph);
    m_graphThread.Stop();
    m_filters.Clear();
    ReleaseVideoResources();
    return S_OK;
}
