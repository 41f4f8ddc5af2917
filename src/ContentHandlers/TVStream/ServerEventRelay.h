// The queue into which the TV server pushes its events, and the thread that passes them on to the host as signals.
#pragma once

#include "ContentHandlerBase/HandlerThread.h"
#include "ContentHandlerBase/QVPCContentHandlerBase.h"

class CServerEventRelay
{
public:
    explicit CServerEventRelay(CQVPCContentHandlerBase& handler);

    HRESULT Start();
    // Waits for the thread, and lets go of the queue.
    void Stop();

    // Null unless started.
    IQVCFEventQueue* Queue() const { return m_pEventQueue; }

private:
    DWORD EventQueuePollingThread();
    HRESULT PushAbortEvent();
    bool IsStopping();

    CQVPCContentHandlerBase& m_handler;
    CComPtr<IQVCFEventQueue> m_pEventQueue; // Changes only while there is no thread.
    std::mutex m_stopLock;
    QVRuntimeLogger::LoggedMember<bool> m_bStopEventPolling;
    CHandlerThread m_thread;
};
