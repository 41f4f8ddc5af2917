// The engine's reactions to the events of the graph, and what the event thread does between them.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/MediaTime.h"
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/Log.h"

namespace
{

// Windows Media reports these as aborts, although playback goes on.
constexpr HRESULT kWindowsMediaInvalidData = 0xC00D002F;
constexpr HRESULT kWindowsMediaInvalidAsfData = 0xC00D080D;

} // namespace

// The callbacks capture the bare engine pointer, so the engine must outlive the thread that calls
// them.
CMediaEventThread::Callbacks CQVPCContentHandlerDirectShowBase::MakeMediaEventCallbacks()
{
    return {
        .drainEvents = [this] { return DrainGraphEvents(); },
        .isRamping = [this] { return m_volumeRamp.IsRamping(); },
        .stepRamp = [this] { StepVolumeRamp(); },
        .isActive = [this] { return IsStateActive(); },
        .reportPosition = [this] { ReportPosition(); },
        .afterEachPass = [this] { CheckVideoSizeChanged(); },
    };
}

HRESULT CQVPCContentHandlerDirectShowBase::DrainGraphEvents()
{
    CComPtr<IMediaEvent> pMediaEvent;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaEvent));

    long lEventCode = 0;
    LONG_PTR lParam1 = 0;
    LONG_PTR lParam2 = 0;
    // With a zero timeout GetEvent fails as soon as the queue is empty. That is the normal end of
    // the loop, so the method still returns S_OK; it fails only when the event interface cannot be
    // had.
    while (SUCCEEDED(pMediaEvent->GetEvent(&lEventCode, &lParam1, &lParam2, 0)))
    {
        HandleDirectShowEvent(lEventCode, lParam1, lParam2);
        // Comes after the handler, because it frees what the parameters may refer to, such as
        // strings.
        pMediaEvent->FreeEventParams(lEventCode, lParam1, lParam2);
    }
    return S_OK;
}

HRESULT CQVPCContentHandlerDirectShowBase::HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    QV_TRACE_METHOD();
    LogDirectShowEvent(lEventCode, lParam1, lParam2);
    // Events without a case are logged and otherwise ignored.
    switch (lEventCode)
    {
    case EC_COMPLETE:
        CompletePlayback();
        break;
    case EC_USERABORT:
        AbortPlayback(ContentHandlerError::UserAbort);
        break;
    case EC_ERRORABORT:
        // For this event the first parameter carries the HRESULT of the failure.
        HandleErrorAbort(static_cast<HRESULT>(lParam1));
        break;
    case EC_VIDEO_SIZE_CHANGED:
    case EC_VMR_RENDERDEVICE_SET:
        CheckVideoSizeChanged();
        break;
    case EC_STEP_COMPLETE:
        // Ends the silence that FrameStepGoForward began.
        PutAudioVolume();
        break;
    }
    return S_OK;
}

void CQVPCContentHandlerDirectShowBase::LogDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    QV_LOG_INFO(L"%s %I64X, %I64X", QVRuntimeLogger::DescribeDirectShowEvent(lEventCode), LONGLONG{lParam1},
                LONGLONG{lParam2});
}

// Lack of video memory has an error of its own. The two Windows Media codes leave only the log
// line, and playback goes on. Other codes end it as a read error, E_FAIL for example.
void CQVPCContentHandlerDirectShowBase::HandleErrorAbort(HRESULT hrError)
{
    QV_LOG_ERROR(L"DirectShowEvent EC_ERRORABORT, HRESULT: %s", QVRuntimeLogger::DescribeHResult(hrError));
    if (hrError == D3DERR_OUTOFVIDEOMEMORY)
        AbortPlayback(ContentHandlerError::OutOfVideoMemory);
    else if (hrError != kWindowsMediaInvalidData && hrError != kWindowsMediaInvalidAsfData)
        AbortPlayback(ContentHandlerError::Read);
}

void CQVPCContentHandlerDirectShowBase::CompletePlayback()
{
    // Stopping comes first, so the host hears of the completion after Stop has returned.
    Stop();
    FireSimpleSignal(QVPC::Signal::Complete);
}

// The host gets two signals for an abort: first the error, then the same Complete as at a normal
// end.
void CQVPCContentHandlerDirectShowBase::AbortPlayback(ContentHandlerError eError)
{
    FireErrorSignal(eError);
    CompletePlayback();
}

void CQVPCContentHandlerDirectShowBase::ReportPosition()
{
    // The position is read inside a call of m_timeEvents, the table whose seek scope
    // StepBackwardBySeeking holds while the graph counts in frames. A failed reading is passed on
    // as unknown, whatever was left in the variable.
    m_timeEvents.UpdateTimeEventPosition([this] {
        LONGLONG llCurrentPosition = kUnknownMediaTime;
        const HRESULT hr = QV_LOG_IF_FAILED(GetCurrentPosition(&llCurrentPosition));
        return SUCCEEDED(hr) ? llCurrentPosition : kUnknownMediaTime;
    });
}
