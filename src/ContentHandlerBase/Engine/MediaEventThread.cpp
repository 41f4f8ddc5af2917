#include "ContentHandlerBase/Engine/MediaEventThread.h"

#include "RuntimeLogger/Log.h"

#include <algorithm>

namespace
{
constexpr DWORD kPositionIntervalMs = 200;
constexpr DWORD kRampIntervalMs = 20;
} // namespace

CMediaEventThread::CMediaEventThread(Callbacks callbacks)
    : m_callbacks(std::move(callbacks)),
      m_thread("Handling Events From MediaEvent Thread", [this] { return HandleEventsFromMediaEvent(); })
{
}

HRESULT CMediaEventThread::Start(const CEngineGraph& graph)
{
    CComPtr<IMediaEvent> pMediaEvent;
    QV_RETURN_IF_FAILED(graph.Query(&pMediaEvent));
    QV_RETURN_IF_FAILED(pMediaEvent->GetEventHandle(reinterpret_cast<OAEVENT*>(&m_hGraphEvent)));
    QV_RETURN_IF_FAILED(graph.Query(&m_pMediaSeeking));

    m_stop.Reset();
    if (m_thread.Start())
        return S_OK;
    m_pMediaSeeking.Release();
    return E_FAIL;
}

void CMediaEventThread::AskToStop()
{
    m_stop.Set();
}

void CMediaEventThread::Stop()
{
    AskToStop();
    m_thread.Join();
}

DWORD CMediaEventThread::HandleEventsFromMediaEvent()
{
    const CComPtr<IMediaSeeking> pMediaSeeking = std::move(m_pMediaSeeking);
    // The stop event comes first, so that a filter that never runs out of events cannot hold up the teardown.
    const HANDLE handles[] = {m_stop.Handle(), m_hGraphEvent};
    DWORD dwPositionClock = GetTickCount();
    DWORD dwPositionWait = kPositionIntervalMs;
    for (;;)
    {
        const DWORD dwTimeout = m_callbacks.isRamping() ? std::min(dwPositionWait, kRampIntervalMs) : dwPositionWait;
        const DWORD dwWait = WaitForMultipleObjects(std::size(handles), handles, FALSE, dwTimeout);
        if (dwWait == WAIT_TIMEOUT)
        {
            m_callbacks.stepRamp();
            dwPositionWait = m_callbacks.isActive() ? ReportPositionWhenDue(dwPositionClock) : kPositionIntervalMs;
        }
        else if (dwWait != WAIT_OBJECT_0 + 1)
        {
            return 0;
        }
        else if (FAILED(m_callbacks.drainEvents()))
        {
            QV_LOG_SEVERE(L"The graph does not exist anymore, but an event was still sent. "
                          L"Terminating thread by emergency!");
            return 0;
        }
        m_callbacks.afterEachPass();
    }
}

// Returns the time until the next report. The clock advances by whole intervals, so the reports do not drift.
DWORD CMediaEventThread::ReportPositionWhenDue(DWORD& dwPositionClock)
{
    const DWORD dwNow = GetTickCount();
    if (dwNow - dwPositionClock >= kPositionIntervalMs)
    {
        m_callbacks.reportPosition();
        dwPositionClock += kPositionIntervalMs;
    }
    const DWORD dwElapsed = dwNow - dwPositionClock;
    return dwElapsed < kPositionIntervalMs ? kPositionIntervalMs - dwElapsed : kPositionIntervalMs;
}
