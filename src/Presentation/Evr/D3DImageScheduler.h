// The thread on which the D3DImage presenter hands queued frames to the host at their time.
#pragma once

#include "Foundation/Threads/RunnableThread.h"

#include <functional>
#include <mutex>

class CD3DImageScheduler
{
public:
    // A pass presents the first queued frame if it is due, and says in how many milliseconds to look again.
    explicit CD3DImageScheduler(std::function<DWORD()> pass) : m_pass(std::move(pass)) {}

    // A pass takes the presenter's lock, so neither may be called under it.
    HRESULT Start();
    HRESULT Stop();

    bool IsRunning();
    void OnSampleScheduled() { m_hSampleScheduledEvent.Set(); }

private:
    DWORD SchedulerThread();

    const std::function<DWORD()> m_pass;
    std::mutex m_threadLock; // Guards m_threadScheduler; the thread never takes it.
    CEvent m_hSampleScheduledEvent;
    CEvent m_hSchedulerStartedEvent;
    CEvent m_hSchedulerStopEvent{CEvent::ManualReset};
    CComThreadRunnableAdapter<CD3DImageScheduler> m_runnable{this, &CD3DImageScheduler::SchedulerThread};
    CRunnableThread m_threadScheduler{&m_runnable, "EVR Presenter Scheduler"};
};
