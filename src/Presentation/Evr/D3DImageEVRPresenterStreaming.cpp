// The D3DImage presenter's clock sink and messages, and a sample's round from the pool through mixer and host.
#include "Presentation/Evr/D3DImageEVRPresenter.h"

#include "Presentation/Evr/FrameTiming.h"
#include "Presentation/Evr/VideoSamples.h"

namespace
{
// UINT32 on a sample: the pool's generation when it was handed out.
constexpr GUID MFSamplePresenter_SampleCounter = {
    0xB0BB83CC, 0xF10F, 0x4E2E, {0xAA, 0x2B, 0x29, 0xEA, 0x5E, 0x92, 0xEF, 0x85}};

// These answers belong to normal running, such as a mixer that wants more input, and are kept out
// of the error log.
bool IsOrdinaryMixerAnswer(HRESULT hr)
{
    return hr == MF_E_TRANSFORM_TYPE_NOT_SET || hr == MF_E_TRANSFORM_STREAM_CHANGE ||
           hr == MF_E_TRANSFORM_NEED_MORE_INPUT;
}
} // namespace

STDMETHODIMP CD3DImageEVRPresenter::OnClockStart(MFTIME hnsSystemTime, LONGLONG llClockStartOffset)
try
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_LOG_INFO(L"OnClockStart ( %I64d, %I64d )", hnsSystemTime, llClockStartOffset);
    SetClockState(PresenterState_Started);
    // The current position means a resume, which keeps the queued frames; any other offset is a
    // new position, for which they no longer fit.
    if (llClockStartOffset != PRESENTATION_CURRENT_POSITION)
        Flush();
    StartFrameStep();
    // The result is dropped: without a media type ProcessOutput refuses, and the clock starts all
    // the same.
    ProcessOutput();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CD3DImageEVRPresenter::OnClockStop(MFTIME hnsSystemTime)
try
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_LOG_INFO(L"OnClockStop ( %I64d )", hnsSystemTime);
    QV_RETURN_IF_FAILED(RefuseAfterShutdown());
    SetClockState(PresenterState_Stopped);
    Flush();
    m_frameStepper.CancelFrameStep();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CD3DImageEVRPresenter::OnClockPause(MFTIME hnsSystemTime)
{
    QV_LOG_INFO(L"OnClockPause ( %I64d )", hnsSystemTime);
    return CEVRPresenterBase::OnClockPause(hnsSystemTime);
}

STDMETHODIMP CD3DImageEVRPresenter::OnClockRestart(MFTIME hnsSystemTime)
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_LOG_INFO(L"OnClockRestart ( %I64d )", hnsSystemTime);
    QV_RETURN_IF_FAILED(RefuseAfterShutdown());
    // Passing the current position makes OnClockStart skip Flush, so frames queued before the
    // pause are still shown.
    return QV_LOG_IF_FAILED(OnClockStart(hnsSystemTime, PRESENTATION_CURRENT_POSITION));
}

STDMETHODIMP CD3DImageEVRPresenter::OnClockSetRate(MFTIME hnsSystemTime, float flRate)
{
    QV_LOG_INFO(L"OnClockSetRate ( %I64d, %0.2f )", hnsSystemTime, flRate);
    return CEVRPresenterBase::OnClockSetRate(hnsSystemTime, flRate);
}

STDMETHODIMP CD3DImageEVRPresenter::ProcessMessage(MFVP_MESSAGE_TYPE eMessage, ULONG_PTR ulParam)
try
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    // Both streaming messages are handled before m_csObjectLock is taken. Stop waits for the
    // scheduler thread, which may itself be waiting for that lock in PresentDueSample, and then
    // neither would go on.
    if (eMessage == MFVP_MESSAGE_BEGINSTREAMING)
        return hr = QV_LOG_IF_FAILED(m_scheduler.Start());
    if (eMessage == MFVP_MESSAGE_ENDSTREAMING)
        return hr = QV_LOG_IF_FAILED(m_scheduler.Stop());
    if (!IsKnownMessage(eMessage))
    {
        QV_LOG_SEVERE(L"invalid message %d", eMessage);
        return hr = E_UNEXPECTED;
    }

    const std::scoped_lock lock(m_csObjectLock);
    if (eMessage == MFVP_MESSAGE_PROCESSINPUTNOTIFY)
        QV_RETURN_UNLESS(m_pMediaType, MF_E_TRANSFORM_TYPE_NOT_SET, "pointer m_pMediaType is null");
    if (eMessage == MFVP_MESSAGE_STEP)
        QV_LOG_INFO(L"ProcessStep ( 0x%08X / %u )", static_cast<ULONG>(ulParam), static_cast<ULONG>(ulParam));
    if (eMessage == MFVP_MESSAGE_CANCELSTEP)
        QV_LOG_INFO(L"ProcessCancelStep");
    return hr = ProcessStreamMessage(eMessage, ulParam);
}
QV_CATCH_RETURN()

void CD3DImageEVRPresenter::Flush()
{
    m_bPrerolled = false;
    // Frames not yet presented go back to the pool unshown. Samples still out with the host are
    // not affected: the pool's generation stays the same, so ReturnSample will accept them.
    m_listFreeSamples.splice(m_listFreeSamples.end(), m_listScheduledSamples);
    m_frameStepper.DiscardHeldSamples();
    QV_LOG_IF_FAILED(DoRepaintLastSample());
}

HRESULT CD3DImageEVRPresenter::StartFrameStep()
{
    QV_LOG_INFO(L"StartFrameStepping");
    const FrameStepState eState = m_frameStepper.State();
    // An unexpected state is only logged; the call still goes to the stepper, whose answer is
    // returned.
    if (eState != FrameStepState_Not_Stepping && eState != FrameStepState_Waiting)
        QV_LOG_ERROR(L"invalid framestep state (%s)", PresenterStateConverter::ToString(eState));
    return m_frameStepper.StartFrameStep();
}

HRESULT CD3DImageEVRPresenter::CreateSamplePool(IMFMediaType* pMediaType)
{
    UINT32 uiWidth = 0;
    UINT32 uiHeight = 0;
    QV_RETURN_IF_FAILED(MFGetAttributeSize(pMediaType, MF_MT_FRAME_SIZE, &uiWidth, &uiHeight));
    QV_RETURN_UNLESS(uiWidth != 0 && uiHeight != 0, E_UNEXPECTED, "(uiWidth != 0) && (uiHeight != NULL) is false");

    CComPtr<IMFSample> pSample;
    // The pool gets this single sample and is expected to be empty before; SetMediaType clears it
    // first.
    QV_RETURN_IF_FAILED(m_device.CreateSample(uiWidth, uiHeight, &pSample));
    m_listFreeSamples.push_back(pSample);
    return S_OK;
}

void CD3DImageEVRPresenter::ClearSamplePool()
{
    // Disowns the samples that are still out. One stamped 3 comes back when the counter is at 4,
    // and ReturnSample then lets it go instead of pooling a surface of the old type.
    ++m_lTokenSample;
    m_listFreeSamples.clear();
    m_listScheduledSamples.clear();
    m_pLastRenderedSurface.Release();
}

void CD3DImageEVRPresenter::DiscardSample(IMFSample* pSample)
{
    m_listFreeSamples.emplace_back(pSample);
}

// TrackSample made this object the callback, so a presented sample arrives here once its holders
// have let go, and ReturnSample then tries for the next frame.
STDMETHODIMP CD3DImageEVRPresenter::Invoke(IMFAsyncResult* pResult)
try
{
    const std::scoped_lock lock(m_csObjectLock);
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    CComPtr<IMFSample> pSample;
    QV_RETURN_IF_FAILED(EVRHelper::GetReleasedSample(pResult, &pSample));
    return hr = QV_LOG_IF_FAILED(ReturnSample(pSample));
}
QV_CATCH_RETURN()

HRESULT CD3DImageEVRPresenter::ReturnSample(IMFSample* pSample)
{
    m_frameStepper.OnSampleReturned(pSample);

    UINT32 uiToken = 0;
    const HRESULT hr = QV_LOG_IF_FAILED(pSample->GetUINT32(MFSamplePresenter_SampleCounter, &uiToken));
    if (SUCCEEDED(hr) && uiToken == static_cast<UINT32>(m_lTokenSample))
        m_listFreeSamples.emplace_back(pSample);
    // Runs for a stale sample too, since the new pool may have a free one waiting.
    ProcessOutput();
    return hr;
}

HRESULT CD3DImageEVRPresenter::ProcessOutput()
{
    QV_RETURN_IF_FAILED(m_device.CheckExists());
    QV_RETURN_IF_FAILED(CheckMixerExists());
    QV_RETURN_UNLESS(m_pMediaType, E_UNEXPECTED, "pointer m_pMediaType is null");
    m_bSampleNotify = true;
    ProcessOutputLoop();
    return S_OK;
}

HRESULT CD3DImageEVRPresenter::ProcessOutputSingleFrame(bool bRepaintLast)
{
    QV_RETURN_IF_FAILED(m_device.CheckExists());
    QV_RETURN_IF_FAILED(CheckMixerExists());
    // S_FALSE says that nothing was tried: the sample is in use elsewhere, or MayPullFrame said
    // no.
    if (m_listFreeSamples.empty() || !MayPullFrame(bRepaintLast))
        return S_FALSE;

    const HRESULT hr = PullFrame(bRepaintLast);
    if (FAILED(hr) && !IsOrdinaryMixerAnswer(hr))
        QV_LOG_ERROR(L"CD3DImageEVRPresenter::ProcessOutputSingleFrame failed: %s", HResultToText(hr));
    return hr;
}

// The sample stays in the pool unless the mixer fills it.
HRESULT CD3DImageEVRPresenter::PullFrame(bool bRepaintLast)
{
    const CComPtr<IMFSample> pSample = m_listFreeSamples.front();
    // Samples are reused, so a desired time left over from a repaint has to be cleared before an
    // ordinary frame.
    if (bRepaintLast)
        QV_RETURN_IF_FAILED(EVRHelper::SetDesiredSampleTime(pSample, kRepaintSampleTime, GetFrameDuration()));
    else
        QV_RETURN_IF_FAILED(EVRHelper::ClearDesiredSampleTime(pSample));

    MFT_OUTPUT_STREAM_INFO streamInfo{};
    m_pMixer->GetOutputStreamInfo(0, &streamInfo);
    if (streamInfo.dwFlags & MFT_OUTPUT_STREAM_PROVIDES_SAMPLES)
    {
        QV_LOG_SEVERE(L"cannot handle MFTs that create own samples");
        NotifyEvent(EC_ERRORABORT, E_UNEXPECTED, 0);
        return E_UNEXPECTED;
    }

    if (const HRESULT hrMixer = MixFrame(pSample, bRepaintLast); FAILED(hrMixer))
        return HandleMixerFailure(hrMixer);
    // Taken out before delivery: if tracking fails, DiscardSample puts the sample back, and it
    // would otherwise be listed twice.
    m_listFreeSamples.remove(pSample);
    return DeliverMixedFrame(pSample, bRepaintLast);
}

HRESULT CD3DImageEVRPresenter::DeliverSample(IMFSample* pSample, bool bRepaintLast)
{
    QV_RETURN_IF_FAILED(CheckMixerExists());
    if (PresentsAtOnce(bRepaintLast))
    {
        TrackAndPresentSample(pSample);
        return S_OK;
    }
    m_listScheduledSamples.emplace_back(pSample);
    // Wakes a thread that may be waiting without limit after it found the queue empty.
    m_scheduler.OnSampleScheduled();
    return S_OK;
}

// One pass of the scheduler thread. It does not ask for the state: a queued frame is presented at its time even after
// a pause, and a late one is never dropped.
DWORD CD3DImageEVRPresenter::PresentDueSample()
try
{
    const std::scoped_lock lock(m_csObjectLock);
    if (m_listScheduledSamples.empty())
        return INFINITE;

    const CComPtr<IMFSample> pSample = m_listScheduledSamples.front();
    // A wait other than 0 leaves the frame at the head of the queue: an answer of 12 makes the
    // thread look again in 12 ms, or sooner if a sample is scheduled. At 0 the frame is due, and
    // the 0 returned below asks for another pass at once.
    if (const DWORD dwWait = SurfaceFrameWait(ReadFrameTimes(m_pClock, pSample), GetFrameDuration(), m_fRate))
        return dwWait;

    m_listScheduledSamples.pop_front();
    TrackAndPresentSample(pSample);
    return 0;
}
catch (...)
{
    // Unwinding has already released the lock. The exception ends here, so the thread stays alive
    // and waits for the next scheduled sample.
    NotifyEvent(EC_ERRORABORT, HResultFromCaughtException(), 0);
    return INFINITE;
}

void CD3DImageEVRPresenter::TrackAndPresentSample(IMFSample* pSample)
{
    // The stamp must be on the sample before it goes out, because ReturnSample compares it with
    // the pool's generation.
    if (FAILED(QV_LOG_IF_FAILED(pSample->SetUINT32(MFSamplePresenter_SampleCounter, m_lTokenSample))) ||
        FAILED(EVRHelper::TrackSample(pSample, this)))
    {
        QV_LOG_SEVERE(L"Could not track the sample, returning it to free sample pool");
        DiscardSample(pSample);
        return;
    }
    // A failure needs no clean-up here: the sample is tracked by now and comes back through
    // Invoke.
    QV_LOG_IF_FAILED(DoPresentSample(pSample));
}

HRESULT CD3DImageEVRPresenter::DoPresentSample(IMFSample* pSample)
{
    CComPtr<IDirect3DSurface9> pSurface;
    HRESULT hr = EVRHelper::GetSampleSurface(pSample, &pSurface);
    if (SUCCEEDED(hr))
    {
        // Remembered before the callback runs, so a later Flush can repaint it even if the
        // callback fails.
        m_pLastRenderedSurface = pSurface;
        hr = RenderSurface(pSurface);
    }

    // Follows a window that has been dragged to another adapter.
    UpdateReferenceWindow(m_device.ReferenceWindow());
    return hr;
}

HRESULT CD3DImageEVRPresenter::DoRepaintLastSample()
{
    // The local reference holds the surface while the callback runs. Having none is normal before
    // the first frame and after ClearSamplePool, so it counts as success.
    if (const CComPtr<IDirect3DSurface9> pSurface = m_pLastRenderedSurface)
        return RenderSurface(pSurface);
    QV_LOG_INFO(L"Cannot repaint as no sample is available.");
    return S_OK;
}

HRESULT CD3DImageEVRPresenter::RenderSurface(IDirect3DSurface9* pSurface)
{
    // Held until the callback returns, which keeps the mixer from locking the shared device
    // meanwhile. The presenter's lock is taken first, then this one.
    const CAutoLockDevice lock = m_device.LockDevice();
    return QV_LOG_IF_FAILED(m_funcRenderingCallback(pSurface));
}
