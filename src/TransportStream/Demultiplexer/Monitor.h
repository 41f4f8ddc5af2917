// A recursive lock with conditions to wait on. It is made of the system's own objects because, unlike the standard
// library's here, they hand over between threads without a kernel object, and the demultiplexer does so per sample.
// Each waiter waits on one of a few conditions, so that news for one of them wakes no other.
//
// The input thread holds the lock for most of the time, and the output threads need it for a moment per sample. A
// thread that sleeps until the lock or the news comes costs the one that wakes it a call into the kernel, which takes
// longer than the demultiplexing of a sample; so the waits spin for a short while first, and the input lets a thread
// that spins for the lock in between its slices.
#pragma once

#include "Platform/Com/Win32.h"

#include <array>
#include <atomic>

namespace Demultiplexer
{
class CMonitor
{
public:
    static constexpr size_t kConditions = 4;

    CMonitor() { InitializeCriticalSection(&m_section); }
    CMonitor(const CMonitor&) = delete;
    CMonitor& operator=(const CMonitor&) = delete;
    ~CMonitor() { DeleteCriticalSection(&m_section); }

    void lock()
    {
        if (TryEnterCriticalSection(&m_section))
            return;
        m_spinners.fetch_add(1, std::memory_order_relaxed);
        const bool bTaken = SpinUntil([this] { return TryEnterCriticalSection(&m_section) != FALSE; });
        m_spinners.fetch_sub(1, std::memory_order_relaxed);
        if (!bTaken)
            EnterCriticalSection(&m_section);
    }

    void unlock() { LeaveCriticalSection(&m_section); }

    // Called with the lock held once. Lets in a thread that waits or spins for the lock, and takes it back.
    void LetWaiterIn()
    {
        const bool bSpinner = m_spinners.load(std::memory_order_relaxed) > 0;
        unlock();
        if (bSpinner)
            SpinUntil([this] { return m_spinners.load(std::memory_order_relaxed) == 0; });
        lock();
    }

    // Called with the lock held once; returns with it, after a notification of the condition or spuriously.
    void Wait(size_t condition = 0)
    {
        const unsigned news = m_news[condition].load();
        unlock();
        const bool bNews = SpinUntil([&] { return m_news[condition].load(std::memory_order_relaxed) != news; });
        lock();
        if (bNews)
            return;
        // Counted before the last look at the news, so that a notification that comes after that look, even from a
        // thread without the lock, finds this thread counted and wakes it under the lock, after it has gone to sleep.
        m_sleepers[condition].fetch_add(1);
        if (m_news[condition].load() == news)
            SleepConditionVariableCS(&m_conditions[condition], &m_section, INFINITE);
        m_sleepers[condition].fetch_sub(1);
    }

    // Also without the lock, as the input notifies once it has left it.
    void Notify(size_t condition)
    {
        m_news[condition].fetch_add(1);
        if (m_sleepers[condition].load() == 0)
            return; // A waiter that has not counted itself yet still has its last look at the news to come.
        lock();
        WakeAllConditionVariable(&m_conditions[condition]);
        unlock();
    }

    void NotifyAll()
    {
        for (size_t condition = 0; condition < kConditions; ++condition)
            Notify(condition);
    }

private:
    // True when done within about 100 microseconds, somewhat more than the input takes for one of its samples, so that
    // an output thread that has delivered is still awake when the next sample's news comes.
    template <class Done>
    static bool SpinUntil(Done done)
    {
        LARGE_INTEGER now;
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&now);
        const LONGLONG end = now.QuadPart + frequency.QuadPart / 10'000;
        for (unsigned turn = 1;; ++turn)
        {
            if (done())
                return true;
            YieldProcessor();
            if (turn % 64 == 0 && (QueryPerformanceCounter(&now), now.QuadPart > end))
                return false;
        }
    }

    CRITICAL_SECTION m_section;
    std::array<CONDITION_VARIABLE, kConditions> m_conditions{}; // Zero is the initial state.
    std::array<std::atomic<unsigned>, kConditions> m_news{};    // Counts the notifications.
    std::array<std::atomic<unsigned>, kConditions> m_sleepers{}; // Waiters that found no news, changed under the lock.
    std::atomic<unsigned> m_spinners = 0;                       // Threads that spin for the lock.
};
} // namespace Demultiplexer
