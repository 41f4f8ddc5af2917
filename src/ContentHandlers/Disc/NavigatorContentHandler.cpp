/*
 * Carries out Play and Pause for a navigator disc and works out its seek range. Play and Pause
 * take the transport lock before the setup lock, and choose their action by the current state. A
 * speed asked for while nothing plays waits in m_speeds until the next Play takes it. On pausing
 * and resuming, the navigator is told before the graph; from a stop, the graph has to run first.
 */
#include "ContentHandlers/Disc/NavigatorContentHandler.h"

#include "ContentHandlerBase/Engine/MediaTime.h"
#include "ContentHandlerBase/OutputInterfaces.h"
#include "Public/CodecInfo.h"
#include "Public/DiscMenus.h"
#include "RuntimeLogger/Log.h"

CNavigatorContentHandler::CNavigatorContentHandler(const wchar_t* pszClassName, REFIID controlIid)
    : m_speeds(this, pszClassName), m_controlIid(controlIid),
      m_bIsAudioPlaybackAvailable(true, L"m_bIsAudioPlaybackAvailable", QVRuntimeLogger::Severity::Info, kLogCategory,
                                  this, pszClassName)
{
}

STDMETHODIMP CNavigatorContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_RETURN_IF_FAILED(CQVPCContentHandlerDirectShowBase::InitializeContentHandler(pSource, pTarget));

    if (m_bIsMediaTarget3D)
        ReplaceWindowBySurfaceInterfaces(*this);

    AddSetupInterface(IID_IQVPCSetupEventQueue);
    for (const IID& iid : {IID_IQVPCRTPlayback, IID_IQVPCRTSeeking, IID_IQVPCRTMenuSelection, IID_IQVPCRTMenuSelection2,
                           IID_IQVPCRTPlaybackSpeed, IID_IQVPCRTNavigation})
        AddRuntimeControlInterface(iid);

    // The creators capture this, so they must not be called once the handler is gone.
    for (const IID& iid : {IID_IQVPCRTAudioCodecInfo, IID_IQVPCRTAudioCodecAvailabilityInfo})
        AddRuntimeControlInterfaceCreator(iid, [this](IUnknown** pp) { return CreateAudioCodecInfoInterface(pp); });
    AddRuntimeControlInterfaceCreator(IID_IQVPCRTVideoCodecInfo,
                                      [this](IUnknown** pp) { return CreateVideoCodecInfoInterface(pp); });
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CNavigatorContentHandler::Play()
{
    QV_LOG_INFO(L"Play");
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IMediaControl> pMediaControl;
    // Without a graph or navigator Play ends here, before the guard below exists, and the state is
    // not refreshed.
    QV_RETURN_IF_FAILED(GetNavigatorGraphControl(&pMediaControl));

    // Built after the locks and so destroyed before them: each return below refreshes the state
    // while both locks are still held.
    const ScopeExit refreshState([this] { SetPlaybackState(); });
    switch (GetState())
    {
    case QVPC_CHS_Uninitialized:
        return E_FAIL;
    case QVPC_CHS_Stopped:
        return StartPlaying(pMediaControl);
    case QVPC_CHS_Paused:
        return ResumePlaying(pMediaControl);
    // In these states Play changes neither the graph nor the speed; the host only gets the signal.
    case QVPC_CHS_Still:
    case QVPC_CHS_ScanningForward:
    case QVPC_CHS_ScanningBackward:
        FireSimpleSignal(QVPC::Signal::SpeedChanged);
        return S_OK;
    default:
        return S_OK;
    }
}

// A stopped navigator takes no speed, so the graph runs first. The state that follows the run announces Play, once.
HRESULT CNavigatorContentHandler::StartPlaying(IMediaControl* pMediaControl)
{
    // The caller gets the result of the run. A speed that cannot be set is only logged, so the
    // disc still plays.
    const HRESULT hr = RunGraph(pMediaControl);
    if (const std::optional<double> pending = m_speeds.TakePending())
        QV_LOG_IF_FAILED_AS("call", "DoSetPlaybackSpeed(dblSpeedToSet)", DoSetPlaybackSpeed(*pending));
    else
        QV_LOG_IF_FAILED_AS("call", "DoSetPlaybackSpeed(1.0)", DoSetPlaybackSpeed(kNormalSpeed));
    return hr;
}

HRESULT CNavigatorContentHandler::ResumePlaying(IMediaControl* pMediaControl)
{
    // Nothing pending gives 0.0, and the current speed then stays as it is. That is how a smooth
    // speed outlasts a pause, whereas StartPlaying falls back to 1.0.
    if (const double dblSpeedToSet = m_speeds.TakePending().value_or(0.0); dblSpeedToSet != 0.0)
        QV_LOG_IF_FAILED(DoSetPlaybackSpeed(dblSpeedToSet));
    QV_RETURN_IF_FAILED(PauseNavigator(false));
    return RunGraph(pMediaControl);
}

HRESULT CNavigatorContentHandler::RunGraph(IMediaControl* pMediaControl)
{
    // Run may return before the filters have finished changing state, so the wait decides the
    // result.
    QV_RETURN_IF_FAILED(pMediaControl->Run());
    return WaitForSolidGraphState();
}

STDMETHODIMP CNavigatorContentHandler::Pause()
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    // A second pause succeeds without touching the navigator or the graph.
    if (IsStatePaused())
        return S_OK;
    QV_RETURN_IF_FALSE(IsStateRunning(), E_FAIL);

    // A pause ends scanning, but keeps a smooth speed.
    if (m_speeds.GetFactors().dblNavigator != kNormalSpeed)
    {
        // When scanning at 8.0, this makes 1.0 pending and then sets it at once. If that call
        // fails, the factors go back to 8.0 and the disc pauses all the same; the pending 1.0
        // makes the next Play try again.
        m_speeds.SetPending(kNormalSpeed);
        DoSetPlaybackSpeed(kNormalSpeed);
    }
    QV_RETURN_IF_FAILED(PauseNavigator(true));
    return CQVPCContentHandlerDirectShowBase::Pause();
}

STDMETHODIMP CNavigatorContentHandler::GetSeekRange(LONGLONG* pllStartPosition, LONGLONG* pllEndPosition)
{
    // Both outputs are filled before either is checked, so a caller with one null pointer still
    // finds its half of the empty range 0 to -1.
    if (pllStartPosition)
        *pllStartPosition = 0;
    if (pllEndPosition)
        *pllEndPosition = -1;
    QV_RETURN_IF_NULL_OUT(pllStartPosition);
    QV_RETURN_IF_NULL_OUT(pllEndPosition);

    const std::scoped_lock lock(m_setupLock);
    if (!HasSeekRange())
        return S_OK;
    // A duration of 1000 gives the range 0 to 999. A duration of 0 gives 0 to -1, for which
    // CanSeek answers false.
    LONGLONG llEndPosition = kUnknownMediaTime;
    QV_LOG_IF_FAILED(GetDuration(&llEndPosition));
    *pllEndPosition = llEndPosition - 1;
    return S_OK;
}

STDMETHODIMP CNavigatorContentHandler::CanSeek(VARIANT_BOOL* pbCanSeek)
{
    QV_RETURN_IF_NULL_OUT(pbCanSeek);
    *pbCanSeek = VARIANT_FALSE;

    LONGLONG llStart = 0;
    LONGLONG llEnd = -1;
    QV_RETURN_IF_FAILED_AS("call", "GetSeekRange(&llStart,&llEnd)", GetSeekRange(&llStart, &llEnd));
    *pbCanSeek = ToVariantBool(llEnd >= llStart);
    return S_OK;
}

bool CNavigatorContentHandler::IsAudioPlaybackAvailable()
{
    // The flag has its own lock, so reading it does not wait for a thread that holds the setup
    // lock.
    const std::scoped_lock lock(m_audioFlagLock);
    return m_bIsAudioPlaybackAvailable;
}

void CNavigatorContentHandler::SetAudioPlaybackAvailable(bool bAvailable)
{
    const std::scoped_lock lock(m_audioFlagLock);
    m_bIsAudioPlaybackAvailable = bAvailable;
}

HRESULT CNavigatorContentHandler::GetNavigatorGraphControl(IMediaControl** ppMediaControl)
{
    QV_RETURN_IF_FAILED(GetGraphInterface(ppMediaControl));
    // When this test fails the graph's control interface has already been handed out, and the
    // caller must still release it.
    return m_filters.TestFilterInterface(m_controlIid);
}

bool CNavigatorContentHandler::IsStateUnderWay()
{
    const QVPC_CONTENT_HANDLER_STATE eState = GetState();
    return eState == QVPC_CHS_Paused || (IsRunningState(eState) && eState != QVPC_CHS_Still);
}
