/*
 * Finds an output type that both the mixer and the derived presenter accept, then pulls mixed
 * frames and hands them to the frame stepper or straight to the derived presenter. Stream messages
 * drive it: an input notification sets m_bSampleNotify and runs the output loop, which goes on
 * until the mixer needs more input or no frame can be pulled. The presenter state, the rate,
 * m_bPrerolled and the stepper's state together decide whether a frame may be pulled and whether
 * it is shown at once. End of stream is checked again after each output loop, because EC_COMPLETE
 * has to wait for the frames still under way. The helpers take no lock themselves and rely on the
 * caller holding m_csObjectLock.
 */
#include "Presentation/Evr/EVRPresenterBase.h"

#include "Presentation/Evr/MediaTypeBuilder.h"

// The state starts as shut down, so CheckShutdown refuses until a clock state is set. The stepper
// receives *this while the object is still being built, which works because its constructor just
// stores the reference.
CEVRPresenterBase::CEVRPresenterBase(const PresenterIdentity& identity)
    : kLogCategory(identity.category), m_ePresenterState(PresenterState_ShutDown, L"m_ePresenterState", identity),
      m_dwAspectRatioMode(MFVideoARMode_PreservePicture, L"m_dwAspectRatioMode", identity),
      m_frameStepper(*this, identity)
{
}

STDMETHODIMP CEVRPresenterBase::ReleaseServicePointers()
try
{
    const std::scoped_lock lock(m_csObjectLock);
    // The state changes first, so that whatever the next steps call already sees a presenter that
    // is shut down. The services go last: Flush and SetMediaType still find the mixer, clock and
    // event sink in place.
    m_ePresenterState = PresenterState_ShutDown;
    Flush();
    SetMediaType(nullptr);
    ReleaseServices();
    return S_OK;
}
QV_CATCH_RETURN()

void CEVRPresenterBase::ReleaseServices()
{
    m_pMediaEventSink.Release();
    m_pClock.Release();
    m_pMixer.Release();
}

HRESULT CEVRPresenterBase::CheckShutdown() const
{
    return m_ePresenterState == PresenterState_ShutDown ? MF_E_SHUTDOWN : S_OK;
}

// Without an event sink the event is dropped silently, so callers need no check of their own, even
// after ReleaseServices.
void CEVRPresenterBase::NotifyEvent(long lEventCode, LONG_PTR param1, LONG_PTR param2)
{
    if (m_pMediaEventSink)
        m_pMediaEventSink->Notify(lEventCode, param1, param2);
}

STDMETHODIMP CEVRPresenterBase::GetDeviceID(IID* pDeviceId)
{
    QV_RETURN_IF_NULL_OUT(pDeviceId);
    QV_LOG_OUT_PARAMETER(pDeviceId);
    *pDeviceId = __uuidof(IDirect3DDevice9);
    return S_OK;
}

STDMETHODIMP CEVRPresenterBase::OnClockPause(MFTIME)
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(RefuseAfterShutdown());
    SetClockState(PresenterState_Pause);
    return S_OK;
}

STDMETHODIMP CEVRPresenterBase::OnClockSetRate(MFTIME, float flRate)
try
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(RefuseAfterShutdown());
    // IsScrubbing reads m_fRate, so this test has to come before the new rate is stored. Going
    // from rate 0 to 1 ends a step and drops its held frames; going from 0 to 0, or from 1 to 0,
    // leaves them alone.
    if (IsScrubbing() && flRate != 0.0f)
    {
        m_frameStepper.CancelFrameStep();
        // CancelFrameStep keeps the held frames, so they are discarded separately; otherwise the
        // next StartFrameStep would deliver them as ordinary frames.
        m_frameStepper.DiscardHeldSamples();
    }
    m_fRate = flRate;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CEVRPresenterBase::GetCurrentMediaType(IMFVideoMediaType** ppMediaType)
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_NULL_OUT(ppMediaType);
    *ppMediaType = nullptr;
    QV_RETURN_IF_FAILED(RefuseAfterShutdown());
    QV_RETURN_UNLESS(m_pMediaType, MF_E_NOT_INITIALIZED, "pointer m_pMediaType != NULL is null");
    return QV_LOG_IF_FAILED(m_pMediaType.QueryInterface(ppMediaType));
}

// Walks the mixer's available types until one yields an answer. Either pointer may be null, but
// not both. The loop has no bound of its own: it ends when GetOutputAvailableType fails past the
// last type, and that failure is returned.
STDMETHODIMP CEVRPresenterBase::GetNativeVideoSize(SIZE* pszVideo, SIZE* pszARVideo)
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckPositionRequest(pszVideo, pszARVideo));
    if (pszVideo)
        *pszVideo = {};
    if (pszARVideo)
        *pszARVideo = {};

    for (DWORD dwIndex = 0;; ++dwIndex)
    {
        CComPtr<IMFMediaType> pInputType;
        QV_RETURN_IF_FAILED(m_pMixer->GetOutputAvailableType(0, dwIndex, &pInputType));
        QV_RETURN_UNLESS(pInputType, MF_E_INVALIDMEDIATYPE, "pointer pInputType is null");

        UINT32 uiWidth = 0;
        UINT32 uiHeight = 0;
        const HRESULT hrSize = QV_LOG_IF_FAILED(MFGetAttributeSize(pInputType, MF_MT_FRAME_SIZE, &uiWidth, &uiHeight));
        // A type without a frame size is fatal just for a presenter that insists on one. Otherwise
        // the width and height stay 0 and the walk goes on.
        if (FAILED(hrSize) && NeedsFrameSizeForNativeSize())
            return hrSize;
        if (pszVideo)
            *pszVideo = {static_cast<LONG>(uiWidth), static_cast<LONG>(uiHeight)};

        UINT32 uiVideoPixelArWidth = 0;
        UINT32 uiVideoPixelArHeight = 0;
        QV_RETURN_IF_FAILED(
            MFGetAttributeRatio(pInputType, MF_MT_PIXEL_ASPECT_RATIO, &uiVideoPixelArWidth, &uiVideoPixelArHeight));
        // The size is scaled by the pixel aspect ratio without being reduced, so it is meant as a
        // ratio and not as a pixel count. A 720 x 576 frame with 16:15 pixels gives 11520 x 8640,
        // which is 4:3.
        if (pszARVideo)
            *pszARVideo = {static_cast<LONG>(uiWidth * uiVideoPixelArWidth),
                           static_cast<LONG>(uiHeight * uiVideoPixelArHeight)};
        // With no frame size, a caller who asked for the aspect size gets zeros and S_OK; one who
        // asked for the video size alone makes the loop try the next type.
        if (SUCCEEDED(hrSize) || pszARVideo)
            return S_OK;
    }
}

STDMETHODIMP CEVRPresenterBase::GetAspectRatioMode(DWORD* pdwAspectRatioMode)
{
    QV_RETURN_IF_NULL_OUT(pdwAspectRatioMode);
    *pdwAspectRatioMode = m_dwAspectRatioMode; // One aligned word, so a host need not wait for the lock.
    return S_OK;
}

STDMETHODIMP CEVRPresenterBase::RepaintVideo()
try
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckShutdown());
    // Before the first frame since a flush there is no picture to mix again, so the call succeeds
    // without doing anything. A failed repaint is logged but not reported to the caller.
    if (m_bPrerolled)
        QV_LOG_IF_FAILED(ProcessOutputSingleFrame(true));
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CEVRPresenterBase::CheckPositionRequest(const void* pFirst, const void* pSecond) const
{
    if (!m_pMixer)
        return MF_E_SHUTDOWN;
    return pFirst || pSecond ? S_OK : E_INVALIDARG;
}

// Compares the floats exactly, so a rectangle that differs by a rounding error counts as a new
// one.
bool CEVRPresenterBase::IsCurrentSourceRect(const MFVideoNormalizedRect& nrcSource) const
{
    return nrcSource.left == m_nrcSource.left && nrcSource.top == m_nrcSource.top &&
           nrcSource.right == m_nrcSource.right && nrcSource.bottom == m_nrcSource.bottom;
}

// Uses m_pMixer unchecked, so the caller must have made sure of it, for example through
// CheckPositionRequest. pnrcSource must point to a whole rectangle, since its full size is handed
// to SetBlob.
HRESULT CEVRPresenterBase::SetMixerSourceRect(const MFVideoNormalizedRect* pnrcSource)
{
    CComPtr<IMFAttributes> pAttributes;
    QV_RETURN_IF_FAILED(m_pMixer->GetAttributes(&pAttributes));
    // clang-format off
    return QV_LOG_IF_FAILED(pAttributes->SetBlob(VIDEO_ZOOM_RECT, reinterpret_cast<const UINT8*>(pnrcSource), sizeof(MFVideoNormalizedRect)));
    // clang-format on
}

HRESULT CEVRPresenterBase::CheckMixerExists() const
{
    QV_RETURN_UNLESS(m_pMixer, MissingMixerError(), "pointer m_pMixer is null");
    return S_OK;
}

// Ends with the mixer's MF_E_NO_MORE_TYPES when none of its types can be used.
HRESULT CEVRPresenterBase::RenegotiateMediaType()
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_FAILED(CheckMixerExists());

    // Types are tried in the mixer's order and the first that passes every step of TryMediaType
    // wins. A refused type does not end the search, but a failure to fetch the next one does.
    for (DWORD dwIndex = 0;; ++dwIndex)
    {
        CComPtr<IMFMediaType> pInputType;
        QV_RETURN_IF_FAILED(m_pMixer->GetOutputAvailableType(0, dwIndex, &pInputType));
        QV_RETURN_UNLESS(pInputType, MF_E_INVALIDMEDIATYPE, "pointer pInputType is null");
        if (SUCCEEDED(TryMediaType(pInputType)))
            return S_OK;
        OnMediaTypeSkipped();
    }
}

// Commits in stages: the mixer first tests the type without adopting it, then the presenter takes
// it, and the mixer is really set last. A refusal by the presenter therefore leaves the mixer's
// output type as it was.
HRESULT CEVRPresenterBase::TryMediaType(IMFMediaType* pInputType)
{
    const HRESULT hrSupport = IsMediaTypeSupported(pInputType);
    QV_RETURN_UNLESS(SUCCEEDED(hrSupport), hrSupport, "IsMediaTypeSupported(pInputType) is false");
    CComPtr<IMFMediaType> pOptimalType;
    QV_RETURN_IF_FAILED(CreateOptimalMediaType(pInputType, &pOptimalType));
    QV_RETURN_IF_FAILED(m_pMixer->SetOutputType(0, pOptimalType, MFT_SET_TYPE_TEST_ONLY));
    QV_RETURN_IF_FAILED(SetMediaType(pOptimalType));

    const HRESULT hr = QV_LOG_IF_FAILED(m_pMixer->SetOutputType(0, pOptimalType, 0));
    // The presenter has already taken the type by now. Clearing it keeps the two sides from
    // disagreeing about the format when the mixer refuses in the end.
    if (FAILED(hr))
        SetMediaType(nullptr);
    return hr;
}

// Accepts uncompressed, progressive video whose format the derived presenter approves. Any
// attribute that cannot be read rejects the type, and CheckFormat comes last, once the general
// conditions hold.
HRESULT CEVRPresenterBase::IsMediaTypeSupported(IMFMediaType* pType)
{
    EVRHelper::CVideoTypeBuilder proposed;
    QV_RETURN_IF_FAILED(EVRHelper::CVideoTypeBuilder::Create(pType, &proposed));

    BOOL bCompressed = TRUE;
    QV_RETURN_IF_FAILED(proposed.IsCompressedFormat(&bCompressed));
    QV_RETURN_IF_FALSE(!bCompressed, MF_E_INVALIDMEDIATYPE);

    UINT32 uiInterlaceMode = MFVideoInterlace_Unknown;
    QV_RETURN_IF_FAILED(proposed.GetInterlaceMode(&uiInterlaceMode));
    QV_RETURN_IF_FALSE(uiInterlaceMode == MFVideoInterlace_Progressive, MF_E_INVALIDMEDIATYPE);

    DWORD dwFourCC = 0;
    QV_RETURN_IF_FAILED(proposed.GetFourCC(&dwFourCC));
    return CheckFormat(static_cast<D3DFORMAT>(dwFourCC));
}

// Builds the type on a new object, so the changes below are not made to the mixer's proposal. The
// copy has to come first: it supplies the native geometry, and done later it would overwrite the
// colours, size and apertures set here.
HRESULT CEVRPresenterBase::CreateOptimalMediaType(IMFMediaType* pInputType, IMFMediaType** ppOptimalType)
{
    EVRHelper::CVideoTypeBuilder optimal;
    QV_RETURN_IF_FAILED(EVRHelper::CVideoTypeBuilder::Create(&optimal));
    QV_RETURN_IF_FAILED(optimal.CopyFrom(pInputType));

    FrameGeometry native;
    QV_RETURN_IF_FAILED(optimal.GetGeometry(&native));
    FrameGeometry target;
    QV_RETURN_IF_FAILED(ChooseGeometry(native, &target));

    QV_RETURN_IF_FAILED(optimal.SetPresentationColors());
    QV_RETURN_IF_FAILED_AS("call", "pmtOptimal->SetFrameDimensions(nTargetCX, nTargetCY)",
                           optimal.SetFrameDimensions(target.uiWidth, target.uiHeight));
    QV_RETURN_IF_FAILED(optimal.SetFrameShape(target));
    // CopyTo adds a reference for the caller, since the builder gives up its own when it goes out
    // of scope.
    return CComPtr(optimal.Type()).CopyTo(ppOptimalType);
}

bool CEVRPresenterBase::IsCurrentMediaType(IMFMediaType* pType) const
{
    DWORD dwEqualParts = 0;
    // IsEqual returns S_FALSE, a success code, for types that match just in part, so the result is
    // compared with S_OK and not tested with SUCCEEDED.
    return m_pMediaType && pType->IsEqual(m_pMediaType, &dwEqualParts) == S_OK;
}

// Every message but the two that start and stop the scheduler, which are the derived presenter's.
HRESULT CEVRPresenterBase::ProcessStreamMessage(MFVP_MESSAGE_TYPE eMessage, ULONG_PTR ulParam)
{
    switch (eMessage)
    {
    case MFVP_MESSAGE_FLUSH:
        Flush();
        return S_OK;
    case MFVP_MESSAGE_INVALIDATEMEDIATYPE:
        return QV_LOG_IF_FAILED(RenegotiateMediaType());
    case MFVP_MESSAGE_PROCESSINPUTNOTIFY:
        return QV_LOG_IF_FAILED(ProcessInputNotify());
    case MFVP_MESSAGE_ENDOFSTREAM:
        m_bEndStreaming = true;
        CheckEndOfStream();
        return S_OK;
    case MFVP_MESSAGE_STEP:
        m_frameStepper.PrepareFrameStep(static_cast<ULONG>(ulParam));
        // While the clock is not running the step just stays waiting, and StartFrameStep must be
        // called once it starts.
        return m_ePresenterState == PresenterState_Started ? QV_LOG_IF_FAILED(StartFrameStep()) : S_OK;
    case MFVP_MESSAGE_CANCELSTEP:
        m_frameStepper.CancelFrameStep();
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

HRESULT CEVRPresenterBase::ProcessInputNotify()
{
    // Set before the type is checked, so that the waiting input is remembered even when this call
    // fails for want of a type.
    m_bSampleNotify = true;
    QV_RETURN_UNLESS(m_pMediaType, MF_E_TRANSFORM_TYPE_NOT_SET, "pointer m_pMediaType is null");
    ProcessOutputLoop();
    return S_OK;
}

// When no sample is free the loop ends, and runs again once one has come back.
void CEVRPresenterBase::ProcessOutputLoop()
{
    HRESULT hr = S_OK;
    // S_FALSE is a success code that means no frame can be pulled now, so the loop must compare
    // with S_OK or it would spin. m_bSampleNotify stays set in that case, and a later call resumes
    // the work.
    while (m_bSampleNotify && hr == S_OK)
        hr = ProcessOutputSingleFrame(false);
    CheckEndOfStream();
}

// EC_COMPLETE needs three things: the end was announced, the mixer has nothing left to give, and
// no frame is still in flight. Clearing the flag afterwards makes repeated calls send it once per
// end of stream.
void CEVRPresenterBase::CheckEndOfStream()
{
    if (!m_bEndStreaming || m_bSampleNotify || HasFramesInFlight())
        return;
    QV_LOG_INFO(L"Notifying end of stream");
    NotifyEvent(EC_COMPLETE, S_OK, 0);
    m_bEndStreaming = false;
}

void CEVRPresenterBase::SetClockState(PresenterState eState)
{
    m_ePresenterState = eState;
    m_bClockStateKnown = true;
}

// While the clock stands, only the first frame after a flush is shown. A renderer that offers no clock and has never
// reported a state (Wine's) times the frames itself, and announces each when it is due: holding all but the first
// would show it alone.
bool CEVRPresenterBase::MayPullFrame(bool bRepaint) const
{
    // SetClockState sets m_bClockStateKnown for good, so one reported state is enough to end this
    // exception, even if no clock is ever supplied.
    const bool bTimedByRenderer = !m_pClock && !m_bClockStateKnown;
    return m_ePresenterState == PresenterState_Started || bRepaint || !m_bPrerolled || bTimedByRenderer;
}

bool CEVRPresenterBase::PresentsAtOnce(bool bRepaint) const
{
    return m_ePresenterState != PresenterState_Started || IsScrubbing() || bRepaint;
}

// Needs a non-null m_pClock. A failed reading is logged and gives 0.
LONGLONG CEVRPresenterBase::ReadClock() const
{
    LONGLONG llClockTime = 0;
    MFTIME llSystemTime = 0;
    QV_LOG_IF_FAILED(m_pClock->GetCorrelatedTime(0, &llClockTime, &llSystemTime));
    return llClockTime;
}

HRESULT CEVRPresenterBase::MixFrame(IMFSample* pSample, bool bRepaint)
{
    // Repaints are not measured, so the latency reported to the graph describes the mixing of new
    // frames.
    const bool bTimed = m_pClock && !bRepaint;
    const LONGLONG llStartTime = bTimed ? ReadClock() : 0;

    MFT_OUTPUT_DATA_BUFFER buffer{0, pSample, 0, nullptr};
    DWORD dwStatus = 0;
    const HRESULT hr = m_pMixer->ProcessOutput(0, 1, &buffer, &dwStatus);
    CComPtr<IMFCollection> pUnusedEvents;
    // The mixer may hand back an event collection that the caller has to release. Attach takes
    // over that reference without adding another, on failure too.
    pUnusedEvents.Attach(buffer.pEvents);

    if (SUCCEEDED(hr) && bTimed)
    {
        LONGLONG llLatency = ReadClock() - llStartTime;
        // The event carries the address of a local variable, so the value can be read just while
        // Notify runs.
        NotifyEvent(EC_PROCESSING_LATENCY, reinterpret_cast<LONG_PTR>(&llLatency), 0);
    }
    return hr;
}

HRESULT CEVRPresenterBase::HandleMixerFailure(HRESULT hrMixer)
{
    switch (hrMixer)
    {
    case MF_E_TRANSFORM_TYPE_NOT_SET:
        QV_LOG_INFO(L"MF_E_TRANSFORM_TYPE_NOT_SET returned from mixer. Renegotiating MediaType.");
        // The result of the negotiation replaces the mixer's error, so S_OK here means that mixing
        // can be tried again with the new type.
        return RenegotiateMediaType();
    case MF_E_TRANSFORM_STREAM_CHANGE:
        QV_LOG_INFO(L"MF_E_TRANSFORM_STREAM_CHANGE returned from mixer. Resetting MediaType.");
        SetMediaType(nullptr);
        break;
    case MF_E_TRANSFORM_NEED_MORE_INPUT:
        QV_LOG_INFO(L"MF_E_TRANSFORM_NEED_MORE_INPUT returned from mixer.");
        QV_LOG_TRACE(L"Mixer needs more input");
        // Ends ProcessOutputLoop until the next input notification, and is also what lets
        // CheckEndOfStream regard the mixer as drained.
        m_bSampleNotify = false;
        break;
    }
    return hrMixer;
}

HRESULT CEVRPresenterBase::DeliverMixedFrame(IMFSample* pSample, bool bRepaint)
{
    // Any state but Not_Stepping counts, including Complete, so the stepper can hold back frames
    // that follow a finished step. A repaint goes past it and uses up no step.
    const bool bStepping = m_frameStepper.State() != FrameStepState_Not_Stepping && !bRepaint;
    const HRESULT hr = bStepping ? QV_LOG_IF_FAILED(m_frameStepper.DeliverFrameStepSample(pSample))
                                 : QV_LOG_IF_FAILED(DeliverSample(pSample, bRepaint));
    // Set whatever the result and even if the stepper held or dropped the frame. From then on
    // MayPullFrame refuses further frames while a known clock stands.
    m_bPrerolled = true;
    return hr;
}
