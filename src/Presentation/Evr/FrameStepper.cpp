/*
 * Counts frames down to the one a step should show, delivers it through the owner and reports the
 * step complete when that sample comes back. A request moves the state to Waiting, the start of
 * the clock to Pending, delivery of the target frame to Scheduled and its return to Complete.
 * Frames that arrive while the step waits, or after its target was chosen, queue up in
 * m_listFrameStepSamples. They leave the queue in order of arrival, through StartFrameStep or
 * DiscardHeldSamples.
 */
#include "Presentation/Evr/FrameStepper.h"

namespace
{
// COM promises the same IUnknown pointer for one object whichever interface is asked, so two
// results can be compared. The reference is released before returning: the pointer serves for
// comparison and must not be dereferenced.
const IUnknown* IdentityOf(IMFSample* pSample)
{
    return CComQIPtr<IUnknown>(pSample).Get();
}
} // namespace

CFrameStepper::CFrameStepper(IFrameStepOwner& owner, const PresenterIdentity& identity)
    : m_owner(owner), kLogCategory(identity.category),
      m_eFrameStepState(FrameStepState_Not_Stepping, L"m_eFrameStepState", identity),
      m_ulFrameSteps(0, L"m_ulFrameSteps", identity)
{
}

void CFrameStepper::PrepareFrameStep(ULONG ulSteps)
{
    // A request for 2 followed by one for 3, with no frame between them, leaves 5 to count down.
    m_ulFrameSteps = m_ulFrameSteps + ulSteps;
    m_eFrameStepState = FrameStepState_Waiting;
}

HRESULT CFrameStepper::StartFrameStep()
{
    if (State() == FrameStepState_Waiting)
    {
        m_eFrameStepState = FrameStepState_Pending;
        // The state must be tested each time round. Once a frame is scheduled,
        // DeliverFrameStepSample puts further samples back at the end of this same list, and a
        // loop that looked at the list alone would not end.
        while (!m_listFrameStepSamples.empty() && State() == FrameStepState_Pending)
            QV_RETURN_IF_FAILED(DeliverFrameStepSample(TakeHeldSample()));
    }
    else if (State() == FrameStepState_Not_Stepping)
    {
        while (!m_listFrameStepSamples.empty())
            QV_RETURN_IF_FAILED(m_owner.DeliverSample(TakeHeldSample(), false));
    }
    return S_OK;
}

HRESULT CFrameStepper::DeliverFrameStepSample(IMFSample* pSample)
{
    // A late frame is dropped before the countdown, so it does not use up a step.
    if (m_owner.IsScrubbing() && IsSampleLate(pSample))
    {
        m_owner.DiscardSample(pSample);
        return S_OK;
    }
    if (State() == FrameStepState_Scheduled || State() == FrameStepState_Complete)
    {
        m_listFrameStepSamples.emplace_back(pSample);
        return S_OK;
    }

    // The count may already be 0 when a frame held during Waiting comes through again, and an
    // unsigned 0 would wrap. In a pending step of 3, the count goes 3, 2, 1 over two discarded
    // frames, and the third brings it to 0 and is delivered.
    if (m_ulFrameSteps > 0)
        m_ulFrameSteps = m_ulFrameSteps - 1;

    if (m_ulFrameSteps > 0)
    {
        m_owner.DiscardSample(pSample);
    }
    else if (State() == FrameStepState_Waiting)
    {
        m_listFrameStepSamples.emplace_back(pSample);
    }
    else
    {
        // If delivery fails the state stays Pending with a count of 0, so the next frame is tried
        // as the target.
        QV_RETURN_IF_FAILED(m_owner.DeliverSample(pSample, false));
        m_pFrameStepSampleNoRef = IdentityOf(pSample);
        m_eFrameStepState = FrameStepState_Scheduled;
    }
    return S_OK;
}

void CFrameStepper::OnSampleReturned(IMFSample* pSample)
{
    // Other samples come back as well, such as those delivered before the step, and must not
    // complete it.
    if (State() == FrameStepState_Scheduled && IdentityOf(pSample) == m_pFrameStepSampleNoRef)
        CompleteFrameStep(pSample);
}

void CFrameStepper::CompleteFrameStep(IMFSample* pSample)
{
    QV_LOG_INFO(L"CompleteFrameStep");
    m_eFrameStepState = FrameStepState_Complete;
    m_pFrameStepSampleNoRef = nullptr;
    m_owner.NotifyEvent(EC_STEP_COMPLETE, FALSE, 0);
    if (!m_owner.IsScrubbing())
        return;

    LONGLONG llSampleTime = 0;
    MFTIME llSystemTime = 0;
    // The sample's own time is preferred; the clock is asked just when the sample has none. With
    // neither, time 0 is reported.
    if (IMFClock* pClock = m_owner.Clock(); FAILED(pSample->GetSampleTime(&llSampleTime)) && pClock)
        QV_LOG_IF_FAILED_AS("call", "m_pClock->GetCorrelatedTime(0, &llSampleTime, &llSystemTime)",
                            pClock->GetCorrelatedTime(0, &llSampleTime, &llSystemTime));
    // The 64-bit time travels as two halves, low then high: 0x100000002 is sent as 2 and 1.
    m_owner.NotifyEvent(EC_SCRUB_TIME, static_cast<DWORD>(llSampleTime), static_cast<DWORD>(llSampleTime >> 32));
}

void CFrameStepper::CancelFrameStep()
{
    // Read before the state is reset. A finished step has already sent its event, so TRUE, which
    // marks a cancelled step, goes out just for one still under way.
    const bool bWasUnfinished = State() != FrameStepState_Not_Stepping && State() != FrameStepState_Complete;
    m_eFrameStepState = FrameStepState_Not_Stepping;
    m_ulFrameSteps = 0;
    m_pFrameStepSampleNoRef = nullptr;
    if (bWasUnfinished)
        m_owner.NotifyEvent(EC_STEP_COMPLETE, TRUE, 0);
}

void CFrameStepper::DiscardHeldSamples()
{
    while (!m_listFrameStepSamples.empty())
        m_owner.DiscardSample(TakeHeldSample());
}

// The list must not be empty. Moving the pointer out passes the list's reference to the caller, so
// the queue no longer keeps the sample alive.
CComPtr<IMFSample> CFrameStepper::TakeHeldSample()
{
    CComPtr<IMFSample> pSample = std::move(m_listFrameStepSamples.front());
    m_listFrameStepSamples.pop_front();
    return pSample;
}

bool CFrameStepper::IsSampleLate(IMFSample* pSample) const
{
    IMFClock* const pClock = m_owner.Clock();
    LONGLONG llClockTime = 0;
    MFTIME llSystemTime = 0;
    LONGLONG llSampleTime = 0;
    LONGLONG llDuration = 0;
    // Without a clock, or when a time cannot be read, the frame counts as not late and is kept. A
    // frame at 1,000,000 lasting 400,000 is late once the clock has passed 1,400,000.
    return pClock && SUCCEEDED(QV_LOG_IF_FAILED(pClock->GetCorrelatedTime(0, &llClockTime, &llSystemTime))) &&
           SUCCEEDED(QV_LOG_IF_FAILED(pSample->GetSampleTime(&llSampleTime))) &&
           SUCCEEDED(QV_LOG_IF_FAILED(pSample->GetSampleDuration(&llDuration))) &&
           llSampleTime + llDuration < llClockTime;
}
