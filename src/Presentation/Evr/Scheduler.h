// Decides when each frame of the windowed presenter is shown. Its thread never takes the presenter's lock, so Flush
// and StopScheduler may wait for it under that lock; that lock in turn serialises all calls into this class.
#pragma once

#include "Foundation/Threads/RunnableThread.h"
#include "Presentation/Evr/FrameTiming.h"
#include "RuntimeLogger/Log.h"

#include <atomic>
#include <deque>
#include <mutex>

class SchedulerCallback
{
public:
    // A null sample repaints. The target time is 0 for a sample shown at once.
    virtual HRESULT PresentSample(IMFSample* pSample, LONGLONG llTarget) = 0;

protected:
    ~SchedulerCallback() = default;
};

class CSampleQueue
{
public:
    void Queue(IMFSample* pSample);
    void PutBack(IMFSample* pSample);
    CComPtr<IMFSample> Dequeue(); // Null when empty.
    void Clear();

private:
    std::mutex m_lock;
    std::deque<CComPtr<IMFSample>> m_samples;
};

class CScheduler
{
public:
    ~CScheduler();

    void SetCallback(SchedulerCallback* pCallback) { m_pCallback = pCallback; }
    void SetFrameRate(MFRatio frameRate);
    void SetClockRate(float fRate) { m_fClockRate = fRate; }
    LONGLONG FrameDuration() const { return m_llFrameDuration; }

    // Without a clock every sample is presented at once.
    HRESULT StartScheduler(IMFClock* pClock);
    HRESULT StopScheduler();
    HRESULT Flush();

    // E_FAIL once a failed presentation has ended the thread.
    HRESULT ScheduleSample(IMFSample* pSample, bool bPresentNow);

private:
    static constexpr auto kLogCategory = LogCategory::Presenter;

    enum ThreadMessage : UINT
    {
        eTerminate = WM_USER,
        eSchedule,
        eFlush,
    };

    void Post(ThreadMessage message) const;
    bool WaitUnlessThreadEnds(const CEvent& event, DWORD dwTimeout) const;
    DWORD SchedulerThreadProc();
    HRESULT RunMessageLoop();
    HRESULT ProcessSamplesInQueue(DWORD* pdwNextWait);

    CSampleQueue m_queueScheduledSamples;
    CComPtr<IMFClock> m_pClock; // Constant while the thread runs.
    SchedulerCallback* m_pCallback = nullptr;
    std::atomic<float> m_fClockRate = 1.0f;
    std::atomic<LONGLONG> m_llFrameDuration = 0;
    CEvent m_hThreadReadyEvent;
    CEvent m_hFlushDoneEvent;
    CComThreadRunnableAdapter<CScheduler> m_runnable{this, &CScheduler::SchedulerThreadProc};
    CRunnableThread m_thread{&m_runnable};
};
