// The windowed presenter's clock sink and messages, and a sample's round from the pool through mixer and scheduler.
#include "Presentation/Evr/EVRCustomPresenter.h"

#include "Presentation/Evr/VideoSamples.h"

namespace
{
// Read in place of a missing attribute. m_TokenCounter starts at 0 and grows by one per release,
// so an unstamped sample is in practice treated as stale.
constexpr UINT32 kNoSampleCounter = 0xFFFFFFFF;
} // namespace

STDMETHODIMP CEVRCustomPresenter::OnClockStart(MFTIME, LONGLONG llClockStartOffset)
try
{
    QV_LOG_INFO(L"OnClockStart (offset = %I64d)", llClockStartOffset);
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckShutdown());
    // A start after a stop takes the same way as a restart. The stop has already flushed, so
    // nothing queued from the old position remains.
    if (m_ePresenterState == PresenterState_Stopped)
        return ResumeOutput();

    SetClockState(PresenterState_Started);
    // A start while running or paused with a new offset is a seek, and the queued frames belong to
    // the old position. PRESENTATION_CURRENT_POSITION means that playback continues where it was,
    // so they are kept.
    if (llClockStartOffset != PRESENTATION_CURRENT_POSITION)
        Flush();
    ProcessOutputLoop();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CEVRCustomPresenter::OnClockRestart(MFTIME)
try
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckShutdown());
    return ResumeOutput();
}
QV_CATCH_RETURN()

HRESULT CEVRCustomPresenter::ResumeOutput()
{
    SetClockState(PresenterState_Started);
    QV_RETURN_IF_FAILED(StartFrameStep());
    ProcessOutputLoop();
    return S_OK;
}

STDMETHODIMP CEVRCustomPresenter::OnClockStop(MFTIME)
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckShutdown());
    if (m_ePresenterState == PresenterState_Stopped)
        return S_OK;

    // The state has to change before Flush, which shows the last frame again only if it finds the
    // presenter stopped.
    SetClockState(PresenterState_Stopped);
    Flush();
    m_frameStepper.CancelFrameStep();
    return S_OK;
}

STDMETHODIMP CEVRCustomPresenter::OnClockSetRate(MFTIME hnsSystemTime, float flRate)
{
    QV_LOG_INFO(L"OnClockSetRate (rate = %f)", flRate);
    const std::scoped_lock lock(m_csObjectLock);
    // The base class comes first; if it refuses the rate, the scheduler keeps its old one.
    QV_RETURN_IF_FAILED(CEVRPresenterBase::OnClockSetRate(hnsSystemTime, flRate));
    m_Scheduler.SetClockRate(flRate);
    return S_OK;
}

STDMETHODIMP CEVRCustomPresenter::ProcessMessage(MFVP_MESSAGE_TYPE eMessage, ULONG_PTR ulParam)
try
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckShutdown());
    QV_RETURN_IF_FALSE(IsKnownMessage(eMessage), E_INVALIDARG);

    // These two messages start and stop the scheduler and end here. The other known messages go on
    // to ProcessStreamMessage.
    if (eMessage == MFVP_MESSAGE_BEGINSTREAMING)
        return m_Scheduler.StartScheduler(m_pClock);
    if (eMessage == MFVP_MESSAGE_ENDSTREAMING)
        return m_Scheduler.StopScheduler();
    if (eMessage == MFVP_MESSAGE_STEP)
        QV_LOG_INFO(L"Steps = %d", static_cast<DWORD>(ulParam));
    return ProcessStreamMessage(eMessage, ulParam);
}
QV_CATCH_RETURN()

void CEVRCustomPresenter::Flush()
{
    QV_LOG_INFO(L"");
    m_bPrerolled = false;
    m_Scheduler.Flush();
    m_frameStepper.DiscardHeldSamples();
    // The null sample makes the engine present its last surface again, or paint black if it has
    // none.
    if (m_ePresenterState == PresenterState_Stopped)
        m_PresentEngine.PresentSample(nullptr, 0);
}

HRESULT CEVRCustomPresenter::StartFrameStep()
{
    QV_LOG_INFO(L"");
    const HRESULT hr = m_frameStepper.StartFrameStep();
    // When a step cannot be started, the samples held for it are given up, so that they do not
    // stay out of the pool.
    if (FAILED(hr))
        m_frameStepper.DiscardHeldSamples();
    return hr;
}

HRESULT CEVRCustomPresenter::ProcessOutputSingleFrame(bool bRepaint)
{
    // A repaint request is sticky. If all three samples are out, the call ends with S_FALSE and
    // m_bRepaint stays true; a later call with bRepaint false still performs the repaint.
    m_bRepaint |= bRepaint;
    QV_LOG_INFO(L"bSampleNotify = %d, bRepaint = %d", m_bSampleNotify, m_bRepaint);
    if (!MayPullFrame(m_bRepaint))
        return S_FALSE;
    QV_RETURN_IF_FAILED(CheckMixerExists());

    CComPtr<IMFSample> pSample;
    const HRESULT hrPool = m_SamplePool.GetSample(&pSample);
    if (hrPool == MF_E_SAMPLEALLOCATOR_EMPTY)
        return S_FALSE;
    QV_RETURN_IF_FAILED_EXPR(hrPool);

    // Cleared only now that a sample is in hand, since the early returns above must not lose the
    // request.
    bRepaint = std::exchange(m_bRepaint, false);
    HRESULT hr = FillSample(pSample, bRepaint);
    // Tracking starts after a successful mix. From then on the sample returns through
    // OnSampleFree; before that, a failure has to put it back by hand, as below.
    if (SUCCEEDED(hr))
        hr = QV_LOG_IF_FAILED(EVRHelper::TrackSample(pSample, &m_SampleFreeCB));
    if (SUCCEEDED(hr))
        return DeliverMixedFrame(pSample, bRepaint);

    QV_RETURN_IF_FAILED(m_SamplePool.ReturnSample(pSample));
    return HandleMixerFailure(hr);
}

// Both clearing the desired time and the mixer drop the sample's attributes.
HRESULT CEVRCustomPresenter::FillSample(IMFSample* pSample, bool bRepaint)
{
    // Must be read before the desired time is set or cleared, since the attributes may be gone
    // afterwards.
    const CachedSampleAttributes attributes = CacheSampleAttributes(pSample);
    if (bRepaint)
        EVRHelper::SetDesiredSampleTime(pSample, kRepaintSampleTime, m_Scheduler.FrameDuration());
    else
        EVRHelper::ClearDesiredSampleTime(pSample);

    const HRESULT hr = MixFrame(pSample, bRepaint);
    // Done after a failed mix too: the sample goes back to the pool and needs its counter and swap
    // chain for the next round.
    RestoreSampleAttributes(pSample, attributes);
    return hr;
}

CEVRCustomPresenter::CachedSampleAttributes CEVRCustomPresenter::CacheSampleAttributes(IMFSample* pSample)
{
    CachedSampleAttributes attributes{
        ::MFGetAttributeUINT32(pSample, MFSamplePresenter_SampleCounter, kNoSampleCounter), nullptr};
    // A failure leaves the pointer null, and RestoreSampleAttributes then sets no swap chain.
    pSample->GetUnknown(MFSamplePresenter_SampleSwapChain, IID_PPV_ARGS(&attributes.pUnkSwapChain));
    return attributes;
}

HRESULT CEVRCustomPresenter::RestoreSampleAttributes(IMFSample* pSample, const CachedSampleAttributes& attributes) const
{
    QV_RETURN_IF_FAILED(pSample->SetUINT32(MFSamplePresenter_SampleCounter, attributes.nSampleCounter));
    if (attributes.pUnkSwapChain)
        QV_RETURN_IF_FAILED(pSample->SetUnknown(MFSamplePresenter_SampleSwapChain, attributes.pUnkSwapChain));
    return S_OK;
}

HRESULT CEVRCustomPresenter::DeliverSample(IMFSample* pSample, bool bRepaint)
{
    QV_LOG_INFO(L"bRepaint = %d", bRepaint);
    auto eDeviceState = CD3DPresentEngine::DeviceState_OK;
    // The device is checked before the sample is queued, so a lost one is replaced here rather
    // than on the scheduler's thread.
    HRESULT hr = QV_LOG_IF_FAILED(m_PresentEngine.CheckDeviceState(&eDeviceState));
    if (SUCCEEDED(hr))
        hr = QV_LOG_IF_FAILED(m_Scheduler.ScheduleSample(pSample, PresentsAtOnce(bRepaint)));

    // At most one event is sent. An error takes precedence; after a replaced device,
    // EC_DISPLAY_CHANGED reports that the existing samples belong to the former one.
    if (FAILED(hr))
        NotifyEvent(EC_ERRORABORT, hr, 0);
    else if (eDeviceState == CD3DPresentEngine::DeviceState_Reset)
        NotifyEvent(EC_DISPLAY_CHANGED, 0, 0);
    return hr;
}

HRESULT CEVRCustomPresenter::OnSampleFree(IMFAsyncResult* pResult)
try
{
    QV_LOG_INFO(L"");
    // The notification may arrive on another thread, and both the pool and the generation counter
    // are guarded by this lock.
    const std::scoped_lock lock(m_csObjectLock);
    const HRESULT hr = TakeSampleBack(pResult);
    if (FAILED(hr))
        NotifyEvent(EC_ERRORABORT, hr, 0);
    return hr;
}
QV_CATCH_RETURN()

HRESULT CEVRCustomPresenter::TakeSampleBack(IMFAsyncResult* pResult)
{
    CComPtr<IMFSample> pSample;
    QV_RETURN_IF_FAILED(EVRHelper::GetReleasedSample(pResult, &pSample));
    // The stepper is told about stale samples as well, so this precedes the generation check.
    m_frameStepper.OnSampleReturned(pSample);
    // A stale sample is not returned. Dropping the last reference frees it together with the swap
    // chain it carries.
    if (::MFGetAttributeUINT32(pSample, MFSamplePresenter_SampleCounter, kNoSampleCounter) != m_TokenCounter)
        return S_OK;

    QV_RETURN_IF_FAILED(m_SamplePool.ReturnSample(pSample));
    // A free sample is what an output loop that found the pool empty was lacking, so mixing
    // resumes here.
    ProcessOutputLoop();
    return S_OK;
}
