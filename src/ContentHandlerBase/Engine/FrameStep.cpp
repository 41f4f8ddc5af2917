// Stepping the paused video by one frame: forward with the sound muted until the step is over, backward by seeking.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/VolumeRules.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>

namespace
{
constexpr DWORD kBackwardStepCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;

// The graph must be counting in frames.
HRESULT SeekOneFrameBack(IMediaSeeking* pMediaSeeking)
{
    LONGLONG llCurrent = 0;
    QV_RETURN_IF_FAILED(pMediaSeeking->GetCurrentPosition(&llCurrent));
    // Raised to 1 before the subtraction, so that the start is not passed: 10 gives 9, 1 gives 0,
    // and 0 also gives 0 instead of -1.
    llCurrent = std::max(llCurrent, 1LL) - 1;
    return QV_LOG_IF_FAILED(
        pMediaSeeking->SetPositions(&llCurrent, AM_SEEKING_AbsolutePositioning, NULL, AM_SEEKING_NoPositioning));
}
} // namespace

STDMETHODIMP CQVPCContentHandlerDirectShowBase::FrameStepCanGoForward(VARIANT_BOOL* pbCan)
{
    QV_RETURN_IF_NULL_OUT(pbCan);
    *pbCan = VARIANT_FALSE;

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IVideoFrameStep> pFrameStep;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pFrameStep));
    // S_FALSE is a success code that means no, so only S_OK may set the answer to true.
    const HRESULT hr = pFrameStep->CanStep(0, nullptr);
    *pbCan = ToVariantBool(hr == S_OK);
    return hr;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::FrameStepGoForward()
{
    const std::scoped_lock transportLock(m_transportLock);
    // The setup lock is not taken here, so this count is what makes the teardown wait until the
    // step has been requested.
    const CGraphUse use(m_graph);
    CComPtr<IVideoFrameStep> pFrameStep;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pFrameStep));
    // S_FALSE leaves here too, before the sound is muted, so a graph that cannot step keeps its
    // volume.
    if (const HRESULT hrCanStep = pFrameStep->CanStep(0, nullptr); hrCanStep != S_OK)
        return hrCanStep;

    CComPtr<IBasicAudio> pBasicAudio;
    if (SUCCEEDED(GetGraphInterface(&pBasicAudio)))
        pBasicAudio->put_Volume(kSilentLevel);

    // EC_STEP_COMPLETE brings the sound back, but only a step that has begun sends it.
    const HRESULT hr = QV_LOG_IF_FAILED(pFrameStep->Step(1, nullptr));
    if (FAILED(hr))
        PutAudioVolume();
    return hr;
}

// A fixed no. StepBackwardBySeeking asks this method, so it ends with E_FAIL unless a derived
// class overrides the answer.
STDMETHODIMP CQVPCContentHandlerDirectShowBase::FrameStepCanGoBackward(VARIANT_BOOL* pbCan)
{
    const std::scoped_lock lock(m_setupLock);
    QV_RETURN_IF_NULL_OUT(pbCan);
    *pbCan = VARIANT_FALSE;
    return S_FALSE;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::FrameStepGoBackward()
{
    return E_NOTIMPL;
}

HRESULT CQVPCContentHandlerDirectShowBase::CanStepBackwardBySeeking(VARIANT_BOOL* pbCanStep)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pbCanStep);
    *pbCanStep = VARIANT_FALSE;

    const CGraphUse use(m_graph);
    CComPtr<IMediaSeeking> pMediaSeeking;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaSeeking));
    // An unsupported format comes back as S_FALSE, which is no failure, so it is tested separately
    // below.
    const HRESULT hrFrames = QV_LOG_IF_FAILED(pMediaSeeking->IsFormatSupported(&TIME_FORMAT_FRAME));
    if (FAILED(hrFrames))
        return hrFrames;
    DWORD dwCapabilities = 0;
    QV_RETURN_IF_FAILED(pMediaSeeking->GetCapabilities(&dwCapabilities));
    // Both bits must be present, hence the comparison with the whole mask. A graph that lacks one
    // gets S_OK with the answer false, because the question itself succeeded.
    if (hrFrames == S_FALSE || (dwCapabilities & kBackwardStepCapabilities) != kBackwardStepCapabilities)
        return S_OK;

    return QV_LOG_IF_FAILED(FrameStepCanGoForward(pbCanStep));
}

HRESULT CQVPCContentHandlerDirectShowBase::StepBackwardBySeeking(bool bAnnouncePause)
{
    QV_TRACE_METHOD();
    QV_LOG_INFO(L"FrameStepGoBackward");
    const std::scoped_lock transportLock(m_transportLock);
    // FrameStepCanGoBackward takes this lock again on the same thread, so it has to be recursive.
    // The transport lock comes first.
    const std::scoped_lock lock(m_setupLock);

    VARIANT_BOOL bCanStep = VARIANT_FALSE;
    QV_LOG_IF_FAILED(FrameStepCanGoBackward(&bCanStep));
    if (!bCanStep)
        return E_FAIL;

    // Runs on every way out from here, failures included, after the seek scope has ended and while
    // both locks are still held.
    const ScopeExit settle([this] { WaitForSolidGraphState(); });
    QV_RETURN_IF_FAILED(PauseForBackwardStep(bAnnouncePause));

    const CTimeEventTable::CSeekScope seekScope(m_timeEvents); // A frame number must not be taken for a time.
    CComPtr<IMediaSeeking> pMediaSeeking;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaSeeking));
    QV_RETURN_IF_FAILED(pMediaSeeking->SetTimeFormat(&TIME_FORMAT_FRAME));
    const HRESULT hrStep = SeekOneFrameBack(pMediaSeeking);
    // Done even after a failed seek, so that the graph does not go on counting in frames. If both
    // calls fail, the caller gets the failure of the step.
    const HRESULT hrRestore = QV_LOG_IF_FAILED(pMediaSeeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME));
    return FAILED(hrStep) ? hrStep : hrRestore;
}

HRESULT CQVPCContentHandlerDirectShowBase::PauseForBackwardStep(bool bAnnouncePause)
{
    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaControl));
    OAFilterState fs = State_Stopped;
    // The zero timeout asks for the state without waiting for a transition to finish. A graph that
    // is not running is left as it is.
    QV_RETURN_IF_FAILED(pMediaControl->GetState(0, &fs));
    if (fs != State_Running)
        return S_OK;

    QV_RETURN_IF_FAILED(pMediaControl->Pause());
    // Without the announcement the graph is paused all the same, but the engine's own state stays
    // and the host gets no signal.
    if (bAnnouncePause)
    {
        SetState(QVPC_CHS_Paused);
        FireSimpleSignal(QVPC::Signal::Pause);
    }
    return S_OK;
}

void CQVPCContentHandlerDirectShowBase::CancelFrameStep()
{
    CComPtr<IVideoFrameStep> pFrameStep;
    // Without this interface there is no sound to bring back: FrameStepGoForward gets it before it
    // mutes.
    if (FAILED(GetGraphInterface(&pFrameStep)))
        return;
    pFrameStep->CancelStep();
    PutAudioVolume(); // A cancelled step sends no EC_STEP_COMPLETE.
}
