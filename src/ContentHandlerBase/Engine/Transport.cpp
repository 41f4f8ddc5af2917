// Play, pause and stop, and the handler state that follows from the state of the graph.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "RuntimeLogger/Log.h"

#include <utility>

namespace
{

QVPC_CONTENT_HANDLER_STATE RunningStateAtSpeed(double dblSpeed)
{
    if (dblSpeed < 0.0)
        return QVPC_CHS_ScanningBackward;
    return dblSpeed == kNormalSpeed ? QVPC_CHS_Playing : QVPC_CHS_ScanningForward;
}

// Null when the host is not told of the change.
const wchar_t* SignalForStateChange(QVPC_CONTENT_HANDLER_STATE eFrom, QVPC_CONTENT_HANDLER_STATE eTo)
{
    if (eFrom == eTo || eTo == QVPC_CHS_Recording)
        return nullptr;
    if (IsRunningState(eTo))
        return IsRunningState(eFrom) ? nullptr : QVPC::Signal::Play;
    return eTo == QVPC_CHS_Paused ? QVPC::Signal::Pause : QVPC::Signal::Stop;
}

// A state that cannot be read counts as stopped, as the stop itself succeeded.
bool IsGraphStopped(IMediaControl* pMediaControl)
{
    OAFilterState graphState = State_Stopped;
    return FAILED(pMediaControl->GetState(0, &graphState)) || graphState == State_Stopped;
}

} // namespace

STDMETHODIMP CQVPCContentHandlerDirectShowBase::CanPlay(VARIANT_BOOL* pbCanPlay)
{
    return AnswerWhetherGraphExists(pbCanPlay);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::CanPause(VARIANT_BOOL* pbCanPause)
{
    return AnswerWhetherGraphExists(pbCanPause);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::CanStop(VARIANT_BOOL* pbCanStop)
{
    return AnswerWhetherGraphExists(pbCanStop);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::IsPlaying(VARIANT_BOOL* pbPlaying)
{
    return AnswerStateQuestion(&CQVPCContentHandlerBase::IsStateRunning, pbPlaying);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::IsPaused(VARIANT_BOOL* pbPaused)
{
    return AnswerStateQuestion(&CQVPCContentHandlerBase::IsStatePaused, pbPaused);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::IsStopped(VARIANT_BOOL* pbStopped)
{
    return AnswerStateQuestion(&CQVPCContentHandlerBase::IsStateStopped, pbStopped);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::Play()
{
    QV_TRACE_METHOD();
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaControl));
    const HRESULT hr = QV_LOG_IF_FAILED(pMediaControl->Run());
    if (FAILED(hr))
        return hr;

    SetState(QVPC_CHS_Playing);
    FireSimpleSignal(QVPC::Signal::Play);
    return hr;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::Pause()
{
    QV_TRACE_METHOD();
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IMediaControl> pMediaControl;
    HRESULT hr = GetGraphInterface(&pMediaControl);
    if (FAILED(hr) || FAILED(hr = pMediaControl->Pause()))
        return hr;

    SetState(QVPC_CHS_Paused);
    FireSimpleSignal(QVPC::Signal::Pause);
    return hr;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::Stop()
{
    QV_TRACE_METHOD();
    // Stopping waits for the streaming threads, whose callbacks may be waiting for the setup lock.
    const CGraphUse use(m_graph);
    const std::scoped_lock transportLock(m_transportLock);
    std::unique_lock lock(m_setupLock);
    CComPtr<IMediaControl> pMediaControl;
    HRESULT hr = GetGraphInterface(&pMediaControl);
    if (FAILED(hr) || FAILED(hr = StopGraphOutsideLock(pMediaControl, lock)))
        return hr;

    // Nothing of ours runs the graph during a stop, but a disc navigator may run it by itself.
    if (!IsGraphStopped(pMediaControl))
        return hr;

    MoveTo(0, nullptr);
    SetState(QVPC_CHS_Stopped);
    FireSimpleSignal(QVPC::Signal::Stop);
    RepaintWindow(false, true);
    return hr;
}

HRESULT CQVPCContentHandlerDirectShowBase::StopGraphOutsideLock(IMediaControl* pMediaControl,
                                                                std::unique_lock<std::recursive_mutex>& setupLock)
{
    ++m_nGraphStops;
    setupLock.unlock();
    const HRESULT hr = pMediaControl->Stop();
    setupLock.lock();
    --m_nGraphStops;
    // What a volume ramp or a change of settings left to this end.
    CComPtr<IGraphBuilder> pGraph;
    if (!IsGraphStopping() && std::exchange(m_bAudioLevelsKept, false) && SUCCEEDED(GetGraph(&pGraph)))
        PushAudioLevels(pGraph);
    return hr;
}

HRESULT CQVPCContentHandlerDirectShowBase::CheckVideoSizeChanged()
{
    {
        const std::scoped_lock lock(m_setupLock);
        if (IsGraphStopping())
            return S_FALSE;
    }
    // Without the setup lock, under which the renderer's answer could wait for a stop that needs it. A stop that
    // begins meanwhile goes on: the check asks the renderer itself, not the graph, whose lock the stop holds.
    return CEngineVideo::CheckVideoSizeChanged();
}

void CQVPCContentHandlerDirectShowBase::SetPlaybackState()
{
    constexpr long kStateTimeoutMs = 1000;
    if (IsGraphStopping())
        return;
    const QVPC_CONTENT_HANDLER_STATE eBefore = GetState();

    OAFilterState graphState = State_Stopped;
    CComPtr<IMediaControl> pMediaControl;
    HRESULT hr = GetGraphInterface(&pMediaControl);
    if (SUCCEEDED(hr))
        hr = pMediaControl->GetState(kStateTimeoutMs, &graphState);

    double dblSpeed = kNormalSpeed;
    if (graphState == State_Stopped)
        SetState(QVPC_CHS_Stopped);
    else if (graphState == State_Paused)
        SetState(QVPC_CHS_Paused);
    else if (graphState == State_Running && SUCCEEDED(hr) && SUCCEEDED(GetCurrentPlaybackSpeed(&dblSpeed)))
        SetState(RunningStateAtSpeed(dblSpeed));

    if (const wchar_t* pszSignal = SignalForStateChange(eBefore, GetState()))
        FireSimpleSignal(pszSignal);
}

HRESULT CQVPCContentHandlerDirectShowBase::WaitForSolidGraphState()
{
    constexpr long kBudgetMs = 10'000;
    constexpr long kPollMs = 10;
    QV_TRACE_METHOD();
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaControl));

    HRESULT hr = VFW_S_STATE_INTERMEDIATE;
    for (long lLeftMs = kBudgetMs; lLeftMs >= 0 && hr == VFW_S_STATE_INTERMEDIATE; lLeftMs -= kPollMs)
    {
        OAFilterState graphState = State_Stopped;
        hr = pMediaControl->GetState(std::min(kPollMs, lLeftMs), &graphState);
    }
    return hr;
}

HRESULT CQVPCContentHandlerDirectShowBase::AnswerWhetherGraphExists(VARIANT_BOOL* pbAnswer)
{
    QV_RETURN_IF_NULL_OUT(pbAnswer);
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IGraphBuilder> pGraph;
    const HRESULT hr = GetGraph(&pGraph);
    *pbAnswer = ToVariantBool(SUCCEEDED(hr));
    return hr;
}

HRESULT CQVPCContentHandlerDirectShowBase::AnswerStateQuestion(bool (CQVPCContentHandlerBase::*question)(),
                                                               VARIANT_BOOL* pbAnswer)
{
    QV_RETURN_IF_NULL_OUT(pbAnswer);
    const std::scoped_lock lock(m_setupLock);
    *pbAnswer = ToVariantBool((this->*question)());
    return S_OK;
}
