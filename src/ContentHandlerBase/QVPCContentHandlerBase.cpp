/*
 * Carries the part common to content handlers: the media source and target, the state, the
 * signals, the visualizer and the tables of interfaces. A handler is initialized, then hands out
 * its setup interfaces until EndSetup, and from then on its runtime interfaces instead. Derived
 * classes declare both kinds through the Add and Remove methods, and the tables obtain them on
 * request. The setup lock guards source, target and the change of phase, while the state has a
 * lock of its own. Shutdown disconnects the signals and lets go of source, target and visualizer.
 */
#include "ContentHandlerBase/QVPCContentHandlerBase.h"

#include "Public/Ids/OutputTypes.h"
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

namespace
{
constexpr wchar_t kClassName[] = L"CQVPCContentHandlerBase";
constexpr auto kMemberSeverity = QVRuntimeLogger::Severity::Info;
} // namespace

CQVPCContentHandlerBase::CQVPCContentHandlerBase()
    : m_bEndSetupCalled(false, L"m_bEndSetupCalled", kMemberSeverity, kLogCategory, this, kClassName),
      m_State(QVPC_CHS_Uninitialized, L"m_State", kMemberSeverity, kLogCategory, this, kClassName)
{
}

CQVPCContentHandlerBase::~CQVPCContentHandlerBase() = default;

STDMETHODIMP CQVPCContentHandlerBase::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
{
    QV_RETURN_IF_NULL(pSource);
    QV_RETURN_IF_NULL(pTarget);
    const std::scoped_lock lock(m_setupLock);
    m_pMediaSource = pSource;
    m_pMediaTarget = pTarget;
    // Cleared first, so that no window of an earlier target remains when the new one has none or
    // GetTargetWindow fails. In the latter case source and target stay stored although the call
    // fails.
    SetApplicationHWND(nullptr);

    const CComQIPtr<IQVPCMediaTargetWindow> pTargetWindow(pTarget);
    if (!pTargetWindow)
        return S_OK;
    HWND hwnd = nullptr;
    QV_RETURN_IF_FAILED(pTargetWindow->GetTargetWindow(&hwnd));
    SetApplicationHWND(hwnd);
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerBase::Shutdown()
try
{
    // Disconnected before anything else is taken down.
    m_signals.Disconnect();
    m_runtimeControlInterfaces.ClearOwnInterfaces();
    m_setupInterfaces.ClearOwnInterfaces();
    m_supportedSettingsInterfaces.ClearOwnInterfaces();
    {
        // Held only for these two members; the interface tables lock themselves.
        const std::scoped_lock lock(m_setupLock);
        m_pMediaSource.Release();
        m_pMediaTarget.Release();
    }
    m_visualizer.SetVisualizer(nullptr);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerBase::GetSetupInterface(IID iid, IUnknown** ppInterface)
try
{
    QV_RETURN_IF_NULL_OUT(ppInterface);
    *ppInterface = nullptr;
    const std::scoped_lock lock(m_setupLock);
    // The counterpart of the test in GetRuntimeControlInterface: at any moment only one of the two
    // tables is open to the host.
    if (m_bEndSetupCalled)
        return E_NOINTERFACE;
    // The setup lock stays held while a creator runs, so a creator must not wait for another
    // thread that needs this lock.
    return m_setupInterfaces.GetInterface(GetUnknown(), iid, ppInterface);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerBase::EndSetup()
{
    const std::scoped_lock lock(m_setupLock);
    // Flag and state change under the setup lock, so no interface request falls between them.
    // SetState takes the state lock inside it; code that needs both locks must keep this order, or
    // two threads can block each other.
    m_bEndSetupCalled = true;
    SetState(QVPC_CHS_Stopped);
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerBase::IsInterfaceSupported(IID iid)
{
    // Answers with a failure code, not S_FALSE, so a caller may test with SUCCEEDED. Only declared
    // identifiers count, not creators.
    return m_supportedSettingsInterfaces.IsOwnInterface(iid) ? S_OK : E_FAIL;
}

STDMETHODIMP CQVPCContentHandlerBase::UpdateSettings(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    QV_RETURN_IF_NULL(pSARegistry);
    // The base has no settings to read, so it checks the argument and succeeds.
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerBase::GetRuntimeControlInterface(IID iid, IUnknown** ppInterface)
try
{
    QV_RETURN_IF_NULL_OUT(ppInterface);
    *ppInterface = nullptr;
    const std::scoped_lock lock(m_setupLock);
    if (!m_bEndSetupCalled)
    {
        QV_LOG_WARNING(L"'%s' cannot be returned. EndSetup was not yet called.", QVRuntimeLogger::DescribeGuid(iid));
        return E_NOINTERFACE;
    }
    return m_runtimeControlInterfaces.GetInterface(GetUnknown(), iid, ppInterface);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerBase::TestContinueWithSource(IQVPCMediaSource*, QVPC_MEDIAPLAYBACK_RESULT*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CQVPCContentHandlerBase::ContinueWithSource(IQVPCMediaSource*)
{
    return E_NOTIMPL;
}

STDMETHODIMP CQVPCContentHandlerBase::SetVideoWindow(HWND hwnd)
{
    const std::scoped_lock lock(m_setupLock);
    // With a surface target the window is ignored, yet the call succeeds.
    if (!IsSurfaceOutputTarget(m_pMediaTarget))
        SetApplicationHWND(hwnd);
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerBase::SetVideoPosition(LONG, LONG, LONG, LONG)
{
    // Accepted without effect, since the base draws no picture.
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerBase::SetEventQueue(IQVCFEventQueue* pEventQueue, IQVCFEventSender* pSender)
try
{
    return m_signals.Connect(pEventQueue, pSender);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerBase::SetVisualizer(IQVPCVisualizer* pVisualizer)
try
{
    return m_visualizer.SetVisualizer(pVisualizer);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerBase::GetState(QVPC_CONTENT_HANDLER_STATE* peState)
{
    QV_RETURN_IF_NULL_OUT(peState);
    *peState = GetState();
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerBase::Reserved2(LONG* plValue)
{
    QV_RETURN_IF_NULL_OUT(plValue);
    *plValue = 0;
    // The value is set to zero even so, which leaves the caller no undefined output.
    return E_NOTIMPL;
}

STDMETHODIMP CQVPCContentHandlerBase::GetFilterNames(IQVCFConstStringList** ppFilterNames)
{
    QV_RETURN_IF_NULL_OUT(ppFilterNames);
    *ppFilterNames = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP CQVPCContentHandlerBase::ReceiveSamples(const WAVEFORMATEX* pFormat, DWORD dwFrames, const BYTE* pData)
try
{
    return m_visualizer.ReceiveSamples(pFormat, dwFrames, pData);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerBase::GetLatency(DWORD* pdwLatencyMs)
{
    QV_RETURN_IF_NULL_OUT(pdwLatencyMs);
    *pdwLatencyMs = 0;
    CComPtr<IQVPCVisualizer> pVisualizer;
    // When this fails, the latency already reads 0. The local reference keeps the visualizer alive
    // during the call, even if SetVisualizer replaces it meanwhile.
    QV_RETURN_IF_FAILED(GetVisualizer(&pVisualizer));
    return pVisualizer->GetLatency(pdwLatencyMs);
}

QVPC_CONTENT_HANDLER_STATE CQVPCContentHandlerBase::GetState()
{
    // A lock of its own lets the state be read while another thread holds the setup lock for long.
    const std::scoped_lock lock(m_stateLock);
    return m_State;
}

void CQVPCContentHandlerBase::SetState(QVPC_CONTENT_HANDLER_STATE eState)
{
    const std::scoped_lock lock(m_stateLock);
    m_State = eState;
}

bool CQVPCContentHandlerBase::IsStateRunning()
{
    return IsRunningState(GetState());
}

bool CQVPCContentHandlerBase::IsStatePaused()
{
    return GetState() == QVPC_CHS_Paused;
}

bool CQVPCContentHandlerBase::IsStateStopped()
{
    // Decided by exclusion: whatever is not running, paused or recording counts as stopped, not
    // just QVPC_CHS_Stopped.
    return !IsStateRunning() && !IsStatePaused() && !IsStateRecording();
}

bool CQVPCContentHandlerBase::IsStateRecording()
{
    return GetState() == QVPC_CHS_Recording;
}

bool CQVPCContentHandlerBase::IsStateActive()
{
    // Read once, so that both comparisons judge the same state. Paused and recording count as
    // active.
    const QVPC_CONTENT_HANDLER_STATE eState = GetState();
    return eState != QVPC_CHS_Uninitialized && eState != QVPC_CHS_Stopped;
}

HRESULT CQVPCContentHandlerBase::FireSignal(const wchar_t* pszName, const VARIANT& vValue1, const VARIANT& vValue2)
{
    return m_signals.Fire(pszName, vValue1, vValue2);
}

HRESULT CQVPCContentHandlerBase::FireSignal(const std::wstring& name, const VARIANT& vValue1, const VARIANT& vValue2)
{
    return FireSignal(name.c_str(), vValue1, vValue2);
}

HRESULT CQVPCContentHandlerBase::FireSimpleSignal(const wchar_t* pszName)
{
    // Two empty variants stand for a signal without values.
    return FireSignal(pszName, CComVariant(), CComVariant());
}

HRESULT CQVPCContentHandlerBase::FireErrorSignal(ContentHandlerError eError)
{
    // An error goes out twice: first as the generic signal with its number as a long, then as the
    // signal for this error. The caller learns only the result of the second.
    FireSignal(QVPC::Signal::ErrorGeneric, CComVariant(static_cast<long>(eError)), CComVariant());
    return FireSimpleSignal(SpecificErrorSignal(eError));
}

HRESULT CQVPCContentHandlerBase::GetVisualizer(IQVPCVisualizer** ppVisualizer)
{
    return m_visualizer.GetVisualizer(ppVisualizer);
}

bool CQVPCContentHandlerBase::IsSurfaceOutputTarget(IQVPCMediaTarget* pTarget)
{
    // A missing target, or one that cannot name its type, counts as no surface output, so
    // SetVideoWindow then accepts a window.
    CComBSTR bstrType;
    return pTarget && SUCCEEDED(pTarget->GetTargetType(&bstrType)) &&
           (IsEqualString(bstrType, QVPC::OutputType::SurfaceAllocatorVMR9) ||
            IsEqualString(bstrType, QVPC::OutputType::D3D9Surface));
}

void CQVPCContentHandlerBase::AddSetupInterface(REFIID iid)
{
    // Takes only the table's lock, not the setup lock, so interfaces can be declared from another
    // thread while a setup call is in progress.
    m_setupInterfaces.Add(iid);
}

void CQVPCContentHandlerBase::AddSetupInterfaceCreator(REFIID iid, CInterfaceTable::Creator creator)
{
    // A second creator for the same identifier is ignored; to replace one, call
    // RemoveSetupInterface first.
    m_setupInterfaces.AddCreator(iid, std::move(creator));
}

void CQVPCContentHandlerBase::RemoveSetupInterface(REFIID iid)
{
    m_setupInterfaces.Remove(iid);
}

void CQVPCContentHandlerBase::AddRuntimeControlInterface(REFIID iid)
{
    m_runtimeControlInterfaces.Add(iid);
}

void CQVPCContentHandlerBase::AddRuntimeControlInterfaceCreator(REFIID iid, CInterfaceTable::Creator creator)
{
    m_runtimeControlInterfaces.AddCreator(iid, std::move(creator));
}

void CQVPCContentHandlerBase::RemoveRuntimeControlInterface(REFIID iid)
{
    // Takes away the declaration and the creator alike.
    m_runtimeControlInterfaces.Remove(iid);
}

void CQVPCContentHandlerBase::RemoveRuntimeControlInterfaceCreator(REFIID iid)
{
    // Takes away the creator alone; an interface that the handler declared as its own stays
    // available.
    m_runtimeControlInterfaces.RemoveCreator(iid);
}

void CQVPCContentHandlerBase::AddSupportedSettingsInterface(REFIID iid)
{
    // This table only serves the question in IsInterfaceSupported; no interface is handed out from
    // it here.
    m_supportedSettingsInterfaces.Add(iid);
}
