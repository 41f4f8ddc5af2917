// The TV handler's channel stream, and the restart of the graph with which it follows a change of the channel's PIDs.
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandler.h"

#include "ContentHandlers/TVStream/ChannelPids.h"
#include "Outside/ClosedCaptionDecoder.h"
#include "Presentation/Vmr9/D3DImageAllocatorPresenter.h"
#include "Public/TransportStreamSource.h"
#include "RuntimeLogger/Log.h"

#include <dvdevcod.h>

// The stream is handed out as an owning copy taken under the small lock, so a caller can go on
// using it while another thread sets a new one. As no other lock is taken here, UpdatePids can
// call this with m_setupLock held.
CComPtr<IQVTVChannelStream> CQVPCTVStreamContentHandler::CurrentChannelStream()
{
    const std::scoped_lock lock(m_referencesLock);
    return m_pTVChannelStream;
}

// Detach passes the copy's reference on to the host, which has to release it. Before a stream has
// been set the host gets null and E_POINTER.
STDMETHODIMP CQVPCTVStreamContentHandler::GetCurrentChannelStream(IQVTVChannelStream** ppChannelStream)
{
    QV_RETURN_IF_NULL_OUT(ppChannelStream);
    *ppChannelStream = CurrentChannelStream().Detach();
    return *ppChannelStream ? S_OK : E_POINTER;
}

// The order is the stored stream, then its events, then the source filter. If one of the later
// steps fails, the new stream stays the current one and the failure is returned.
STDMETHODIMP CQVPCTVStreamContentHandler::SetCurrentChannelStream(IQVTVChannelStream* pChannelStream)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pChannelStream);

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IQVTVChannelStream> pFormer; // Its last release is not to run under the small lock.
    {
        const std::scoped_lock referencesLock(m_referencesLock);
        pFormer = std::exchange(m_pTVChannelStream, pChannelStream);
    }
    // This ends the subscription to the former stream's events. The member also has to be empty
    // before its address is passed as the place for the new subscription.
    m_pEventSubscription.Release();
    QV_RETURN_IF_FAILED_AS("call", "m_pTVChannelStream->SubscribeForEvents(m_pEventQueue, NULL, &m_pEventSubscription)",
                           pChannelStream->SubscribeForEvents(m_serverEvents.Queue(), nullptr, &m_pEventSubscription));

    CComPtr<IQVTSSourceSetChannelStream> pSetChannelStream;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pSetChannelStream));
    QV_RETURN_IF_FAILED_AS("call", "pSetChannelStream->SetChannelStream(m_pTVChannelStream)",
                           pSetChannelStream->SetChannelStream(pChannelStream));
    return S_OK;
}

// Stream changes are dealt with here and never reach the base class; one of another kind than the
// two below is dropped with S_OK. A change of PIDs is only noted, and it is the request to restart
// that applies it.
HRESULT CQVPCTVStreamContentHandler::HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    QV_LOG_INFO(L"HandleDirectShowEvent (%X, %I64X, %I64X)", lEventCode, LONGLONG{lParam1}, LONGLONG{lParam2});
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);

    if (lEventCode == EC_DVD_PLAYBACK_RATE_CHANGE)
        FireSimpleSignal(QVPC::Signal::SpeedChanged);
    else if (lEventCode != EC_KY_STREAM_CHANGE)
        hr = CQVPCContentHandlerDirectShowBase::HandleDirectShowEvent(lEventCode, lParam1, lParam2);
    else if (lParam1 == KyStreamChange_PidsChanged)
        OnPidsChanged();
    else if (lParam1 == KyStreamChange_RestartGraph)
        hr = RestartGraph();
    return hr;
}

// The results of both resets are ignored, so the change is noted even where captions or teletext
// cannot be reset. The flag stays set until RestartGraph takes it up.
void CQVPCTVStreamContentHandler::OnPidsChanged()
{
    QV_LOG_INFO(L"Pids changed");
    ResetCCServices();
    ResetTeletextServices();
    m_bPidsChanged = true;
}

HRESULT CQVPCTVStreamContentHandler::ResetCCServices()
{
    QV_TRACE_METHOD();
    CComPtr<IKyClosedCaptionService> pClosedCaptionService;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pClosedCaptionService));
    return QV_LOG_IF_FAILED(pClosedCaptionService->ResetAllServices());
}

HRESULT CQVPCTVStreamContentHandler::ResetTeletextServices()
{
    QV_TRACE_METHOD();
    CComPtr<IKyTeletextService> pTeletextService;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pTeletextService));
    return QV_LOG_IF_FAILED(pTeletextService->ResetAllServices());
}

// Stops the graph if needed, applies noted PIDs and returns the graph to the state it was in. The
// transport lock is taken before the setup lock, as in Seek, SetPlaybackSpeed and StepAtSpeed; the
// opposite order could deadlock with them.
HRESULT CQVPCTVStreamContentHandler::RestartGraph()
{
    QV_LOG_INFO(L"Restarting graph");
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);

    // A change of state that is under way has a second to complete.
    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaControl));
    OAFilterState fs = State_Running;
    // Running out of time gives a success code, so the restart then goes on with the state that
    // was reported.
    QV_RETURN_IF_FAILED(pMediaControl->GetState(1000, &fs));
    if (fs != State_Stopped)
    {
        // The block limits the flush object to the Stop call: it is gone before the PIDs are set
        // and the graph resumes.
        const CAutoFlush flush(GetCurrentAllocatorPresenter());
        QV_RETURN_IF_FAILED(pMediaControl->Stop());
    }

    // The graph goes on also with the old PIDs: the handler's state says that it does.
    const HRESULT hrPids = m_bPidsChanged ? UpdatePids() : S_OK;
    // Cleared also when the update failed, so each noted change gets one attempt. A graph that was
    // stopped matches neither branch below and stays stopped. If both the update and the
    // resumption fail, the failure of the update is returned.
    m_bPidsChanged = false;
    HRESULT hrResume = S_OK;
    if (fs == State_Paused)
        hrResume = QV_LOG_IF_FAILED(pMediaControl->Pause());
    else if (fs == State_Running)
        hrResume = QV_LOG_IF_FAILED(pMediaControl->Run());
    return FAILED(hrPids) ? hrPids : hrResume;
}

// Without a demultiplexer the channel is not read and the list stays empty; the line is logged all
// the same, before the failure is returned.
HRESULT CQVPCTVStreamContentHandler::UpdatePids()
{
    CComPtr<IKyDemultiplexer> pDemultiplexer;
    std::vector<ChannelPid> pids;
    HRESULT hr = FindFilterInterface(&pDemultiplexer);
    if (SUCCEEDED(hr))
        hr = ReadChannelPids(CurrentChannelStream(), pids);

    const long lVideo = FirstPidOfType(pids, QVTVStreamType_Video);
    const long lAudio = FirstPidOfType(pids, QVTVStreamType_Audio);
    const long lTeletext = FirstPidOfType(pids, QVTVStreamType_Teletext);
    QV_LOG_INFO(L"Updateing Pids: video: %d (0x%04x), audio: %d (0x%04x), teletext: %d (0x%04x)\n", lVideo, lVideo,
                lAudio, lAudio, lTeletext, lTeletext);

    // A channel with neither video nor audio leaves the demultiplexer's PIDs as they are and still
    // succeeds. One of the two is enough: with video 0 and audio 257, the call below passes on 0,
    // 257 and the teletext PID.
    if (FAILED(hr) || (lVideo == 0 && lAudio == 0))
        return hr;
    return pDemultiplexer->put_VideoAudioTeletextPids(lVideo, lAudio, lTeletext);
}
