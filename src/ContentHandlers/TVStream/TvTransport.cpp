// Play, pause, stop and frame steps of live TV.
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandler.h"

#include "RuntimeLogger/Log.h"

namespace
{
// A step backwards is a step forwards through a stream that the server plays backwards.
constexpr double kBackwardSteppingSpeed = -18.0;

// The state is read without waiting. A graph that is paused or stopped is left as it is.
HRESULT PauseIfRunning(IMediaControl* pMediaControl)
{
    OAFilterState fs = State_Stopped;
    QV_RETURN_IF_FAILED(pMediaControl->GetState(0, &fs));
    return fs == State_Running ? QV_LOG_IF_FAILED(pMediaControl->Pause()) : S_OK;
}
} // namespace

STDMETHODIMP CQVPCTVStreamContentHandler::Play()
{
    QV_LOG_INFO(L"Play");
    const std::scoped_lock transportLock(m_transportLock);
    // Stepping ends before the graph runs, so that it plays at the noted speed and not at the
    // stepping speed. The transport lock is held over both, which keeps another step from coming
    // in between.
    EndFrameStepping();
    return CQVPCContentHandlerDirectShowBase::Play();
}

STDMETHODIMP CQVPCTVStreamContentHandler::Pause()
{
    QV_TRACE_METHOD();
    QV_LOG_INFO(L"Pause");
    const std::scoped_lock transportLock(m_transportLock);
    VARIANT_BOOL bPaused = VARIANT_FALSE;
    QV_RETURN_IF_FAILED(IsPaused(&bPaused));
    // An already paused graph is not paused again. Frame stepping stays active, as only Play ends
    // it.
    if (!bPaused)
        QV_RETURN_IF_FAILED(CQVPCContentHandlerDirectShowBase::Pause());
    return S_OK;
}

STDMETHODIMP CQVPCTVStreamContentHandler::FrameStepCanGoForward(VARIANT_BOOL* pbCan)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pbCan);
    *pbCan = VARIANT_FALSE;
    // The base class is asked only when the channel has trick play; otherwise the answer is no,
    // with S_OK.
    return CanTrickPlay() ? QV_LOG_IF_FAILED(CQVPCContentHandlerDirectShowBase::FrameStepCanGoForward(pbCan)) : S_OK;
}

STDMETHODIMP CQVPCTVStreamContentHandler::FrameStepCanGoBackward(VARIANT_BOOL* pbCan)
{
    QV_TRACE_METHOD();
    return AnswerWhetherTrickPlays(pbCan);
}

STDMETHODIMP CQVPCTVStreamContentHandler::FrameStepGoForward()
{
    QV_TRACE_METHOD();
    return StepAtSpeed(kNormalSpeed);
}

STDMETHODIMP CQVPCTVStreamContentHandler::FrameStepGoBackward()
{
    QV_TRACE_METHOD();
    return StepAtSpeed(kBackwardSteppingSpeed);
}

// The calls below take the same three locks again on this thread, so the locks have to be
// recursive. Holding the stepping lock to the end hides the moment in which the flag is off.
HRESULT CQVPCTVStreamContentHandler::StepAtSpeed(double dblSteppingSpeed)
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaControl));
    QV_RETURN_IF_FAILED(PauseIfRunning(pMediaControl));

    const std::scoped_lock steppingLock(m_steppingLock);
    double dblSpeed = kNormalSpeed;
    // Gives the source's speed at the first step and the noted one at later steps. From 2.0, a
    // step back notes 2.0 and sets the source to -18; a step forward then notes 2.0 again, and
    // Play returns to 2.0.
    QV_RETURN_IF_FAILED(GetCurrentPlaybackSpeed(&dblSpeed));
    m_dblSpeedBeforeStepping = dblSpeed;

    m_bSteppingActive = false; // Or the speed would only be noted.
    const HRESULT hrSpeed = QV_LOG_IF_FAILED(SetPlaybackSpeed(dblSteppingSpeed));
    // Set before the result is checked, so that after a failure Play still restores the noted
    // speed.
    m_bSteppingActive = true;
    if (FAILED(hrSpeed))
        return hrSpeed;

    QV_RETURN_IF_FAILED(CQVPCContentHandlerDirectShowBase::FrameStepGoForward());
    return S_OK;
}

void CQVPCTVStreamContentHandler::EndFrameStepping()
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    const std::scoped_lock steppingLock(m_steppingLock);
    if (!m_bSteppingActive)
        return;
    // Cleared first, or SetPlaybackSpeed would only note the speed again and the source would keep
    // the stepping speed.
    m_bSteppingActive = false;
    SetPlaybackSpeed(m_dblSpeedBeforeStepping);
}
