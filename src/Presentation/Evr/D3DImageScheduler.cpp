/*
 * Runs one thread that alternates between waiting and calling the pass function, whose result is
 * the next timeout in milliseconds. A scheduled sample cuts the wait short, and the stop event
 * ends the loop. Start returns success only once the thread has signalled that it runs, and Stop
 * returns only after it has ended.
 */
#include "Presentation/Evr/D3DImageScheduler.h"

#include "Presentation/Evr/FrameTiming.h"
#include "RuntimeLogger/Log.h"

HRESULT CD3DImageScheduler::Start()
{
    const std::scoped_lock lock(m_threadLock);
    if (m_threadScheduler.IsRunning())
    {
        QV_LOG_SEVERE(L"Scheduler thread already running");
        return E_UNEXPECTED;
    }

    m_hSchedulerStopEvent.Reset();
    m_threadScheduler.Start();
    const HANDLE handles[] = {m_hSchedulerStartedEvent.Handle(), m_threadScheduler.GetHandle()};
    // Waiting on the thread's handle as well keeps Start from hanging if the thread ends before it
    // signals.
    if (::WaitForMultipleObjects(std::size(handles), handles, FALSE, INFINITE) != WAIT_OBJECT_0)
    {
        QV_LOG_SEVERE(L"Scheduler thread could not be started");
        m_threadScheduler.Wait();
        return E_UNEXPECTED;
    }
    return S_OK;
}

HRESULT CD3DImageScheduler::Stop()
{
    constexpr DWORD kStopTimeout = 10'000;

    const std::scoped_lock lock(m_threadLock);
    if (!m_threadScheduler.IsRunning())
    {
        QV_LOG_WARNING(L"Scheduler thread not running");
        return S_OK;
    }

    m_hSchedulerStopEvent.Set();
    if (m_threadScheduler.Wait(kStopTimeout))
        return S_OK;
    QV_LOG_SEVERE(L"Cannot stop scheduler thread");
    // Waits on without limit, so even the E_UNEXPECTED below means that the thread is gone, only
    // late.
    m_threadScheduler.Wait();
    return E_UNEXPECTED;
}

bool CD3DImageScheduler::IsRunning()
{
    const std::scoped_lock lock(m_threadLock);
    return m_threadScheduler.IsRunning();
}

DWORD CD3DImageScheduler::SchedulerThread()
{
    const CFineTimerResolution timerResolution;
    m_hSchedulerStartedEvent.Set();

    // The stop event comes first, so that it wins over a steady flow of frames.
    const HANDLE handles[] = {m_hSchedulerStopEvent.Handle(), m_hSampleScheduledEvent.Handle()};
    // The first wait is 0, so frames queued before the thread started get a pass at once.
    for (DWORD dwWait = 0;; dwWait = m_pass())
    {
        const DWORD dwResult = ::WaitForMultipleObjects(std::size(handles), handles, FALSE, dwWait);
        if (dwResult != WAIT_OBJECT_0 + 1 && dwResult != WAIT_TIMEOUT)
            return 0;
    }
}
