/*
 * Keeps samples in a queue until the clock reaches their time, then hands them to the callback
 * from its own thread. ScheduleSample queues a sample and posts a message; the thread presents
 * what is due and sleeps for as long as the first early sample needs. Stopping and flushing are
 * messages to the same thread, so they never interrupt a presentation. The callback must be set
 * and StartScheduler must have succeeded before a sample is accepted.
 */
#include "Presentation/Evr/Scheduler.h"

#include "Presentation/SystemFunctions.h"

void CSampleQueue::Queue(IMFSample* pSample)
{
    const std::scoped_lock lock(m_lock);
    m_samples.emplace_back(pSample);
}

void CSampleQueue::PutBack(IMFSample* pSample)
{
    const std::scoped_lock lock(m_lock);
    // The thread takes a sample out to read its time; returning an early one to the front keeps
    // the order.
    m_samples.emplace_front(pSample);
}

CComPtr<IMFSample> CSampleQueue::Dequeue()
{
    const std::scoped_lock lock(m_lock);
    if (m_samples.empty())
        return nullptr;
    CComPtr<IMFSample> pSample = std::move(m_samples.front());
    m_samples.pop_front();
    return pSample;
}

// One by one, so that no sample is released under the lock.
void CSampleQueue::Clear()
{
    while (Dequeue())
    {
    }
}

CScheduler::~CScheduler()
{
    if (m_thread.IsRunning())
        StopScheduler();
}

void CScheduler::SetFrameRate(MFRatio frameRate)
{
    UINT64 ullDuration = 0;
    // The result is in units of 100 ns: 25/1 gives 400000.
    SystemFunctions::MFFrameRateToAverageTimePerFrame(frameRate.Numerator, frameRate.Denominator, &ullDuration);
    m_llFrameDuration = static_cast<LONGLONG>(ullDuration);
}

HRESULT CScheduler::StartScheduler(IMFClock* pClock)
{
    QV_LOG_INFO(L"");
    QV_RETURN_IF_FALSE(!m_thread.IsRunning(), E_UNEXPECTED);

    m_pClock = pClock;
    QV_RETURN_IF_FALSE(m_thread.Start(), m_thread.GetError() ? HRESULT_FROM_WIN32(m_thread.GetError()) : E_FAIL);
    // A message posted before the thread has a message queue would be lost, so the start waits for
    // that queue.
    if (WaitUnlessThreadEnds(m_hThreadReadyEvent, INFINITE))
        return S_OK;
    m_thread.Wait();
    return E_UNEXPECTED;
}

HRESULT CScheduler::StopScheduler()
{
    QV_LOG_INFO(L"");
    if (!m_thread.IsRunning())
        return S_OK;

    Post(eTerminate);
    m_thread.Wait();
    // Drops what the thread left behind, so that a later start doesn't present old samples.
    m_queueScheduledSamples.Clear();
    return S_OK;
}

HRESULT CScheduler::Flush()
{
    constexpr DWORD kFlushTimeout = 5000;
    if (!m_thread.IsRunning())
        return S_OK;

    m_hFlushDoneEvent.Reset(); // An earlier flush may have been answered too late.
    Post(eFlush);
    if (!WaitUnlessThreadEnds(m_hFlushDoneEvent, kFlushTimeout))
        m_queueScheduledSamples.Clear();
    return S_OK;
}

HRESULT CScheduler::ScheduleSample(IMFSample* pSample, bool bPresentNow)
{
    QV_RETURN_IF_FALSE(m_pCallback && m_thread.IsRunning(), MF_E_NOT_INITIALIZED);
    // A thread handle is signalled once its thread has ended, so a timeout means that the thread
    // can still take messages.
    QV_RETURN_IF_FALSE(::WaitForSingleObject(m_thread.GetHandle(), 0) == WAIT_TIMEOUT, E_FAIL);

    if (bPresentNow || !m_pClock)
    {
        m_pCallback->PresentSample(pSample, 0);
        return S_OK;
    }
    m_queueScheduledSamples.Queue(pSample);
    Post(eSchedule);
    return S_OK;
}

void CScheduler::Post(ThreadMessage message) const
{
    ::PostThreadMessageW(m_thread.GetThreadId(), message, 0, 0);
}

bool CScheduler::WaitUnlessThreadEnds(const CEvent& event, DWORD dwTimeout) const
{
    // The event comes first because the lowest signalled index is returned: a thread that answers
    // and then ends still counts as an answer.
    const HANDLE handles[] = {event.Handle(), m_thread.GetHandle()};
    return ::WaitForMultipleObjects(std::size(handles), handles, FALSE, dwTimeout) == WAIT_OBJECT_0;
}

DWORD CScheduler::SchedulerThreadProc()
{
    const CFineTimerResolution timerResolution;
    MSG message{};
    ::PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE); // Creates the thread's message queue.
    m_hThreadReadyEvent.Set();

    const HRESULT hr = RunMessageLoop();
    QV_LOG_INFO(L"Exit scheduler thread.");
    return FAILED(hr) ? 1 : 0;
}

HRESULT CScheduler::RunMessageLoop()
try
{
    for (DWORD dwWait = INFINITE;;)
    {
        if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, dwWait, QS_POSTMESSAGE) == WAIT_TIMEOUT)
            QV_RETURN_IF_FAILED(ProcessSamplesInQueue(&dwWait));

        // Empties the message queue, because the wait above doesn't wake for messages that an
        // earlier PeekMessageW has already seen.
        for (MSG message{}; ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        {
            switch (message.message)
            {
            case eTerminate:
                QV_LOG_INFO(L"eTerminate");
                return S_OK;
            case eSchedule:
                QV_RETURN_IF_FAILED(ProcessSamplesInQueue(&dwWait));
                break;
            case eFlush:
                // Clearing before the event is set means that Flush returns with the older samples
                // gone. No sample is left to wait for, hence INFINITE.
                m_queueScheduledSamples.Clear();
                dwWait = INFINITE;
                m_hFlushDoneEvent.Set();
                break;
            }
        }
    }
}
QV_CATCH_RETURN()

// A late sample is presented, never dropped.
HRESULT CScheduler::ProcessSamplesInQueue(DWORD* pdwNextWait)
{
    *pdwNextWait = INFINITE;
    while (const CComPtr<IMFSample> pSample = m_queueScheduledSamples.Dequeue())
    {
        const FrameTimes times = ReadFrameTimes(m_pClock, pSample);
        // Zero means due. With a wait of 12 the sample goes back, the message loop sleeps up to 12
        // ms, and its timeout leads here again.
        if (const DWORD dwWait = WindowedFrameWait(times, m_llFrameDuration, m_fClockRate))
        {
            m_queueScheduledSamples.PutBack(pSample);
            *pdwNextWait = dwWait;
            break;
        }
        QV_RETURN_IF_FAILED(m_pCallback->PresentSample(pSample, times.llSampleTime));
    }
    return S_OK;
}
