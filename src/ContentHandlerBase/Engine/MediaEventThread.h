// The thread that waits for the graph's events. Between events it is the engine's clock: it paces volume ramps and the
// reports of the playback position.
#pragma once

#include "ContentHandlerBase/Engine/EngineGraph.h"
#include "ContentHandlerBase/HandlerThread.h"

class CMediaEventThread
{
public:
    // All are called on the thread, with no lock held.
    struct Callbacks
    {
        std::function<HRESULT()> drainEvents; // A failure means that the graph is gone.
        std::function<bool()> isRamping;
        std::function<void()> stepRamp;
        std::function<bool()> isActive;
        std::function<void()> reportPosition;
        std::function<void()> afterEachPass; // At least five times a second.
    };

    explicit CMediaEventThread(Callbacks callbacks);

    HRESULT Start(const CEngineGraph& graph);
    // Has the thread end after the pass under way, and returns at once.
    void AskToStop();
    // Asks, and waits for the end. The callbacks take the setup lock and the transport lock, so the caller holds
    // neither; and they may call a renderer that keeps the call until the graph stops, so the caller has stopped it.
    void Stop();

private:
    DWORD HandleEventsFromMediaEvent();
    DWORD ReportPositionWhenDue(DWORD& dwPositionClock);

    const Callbacks m_callbacks;
    CComPtr<IMediaSeeking> m_pMediaSeeking; // Keeps the graph, which owns the event handle, alive for the thread.
    HANDLE m_hGraphEvent = nullptr;
    CEvent m_stop;
    CHandlerThread m_thread;
};
