// A recursive lock with conditions to wait on. It is made of the system's own objects because, unlike the standard
// library's here, they hand over between threads without a kernel object, and the demultiplexer and the allocators of
// our pins do so per sample. Each waiter waits on one of a few conditions, so that news for one of them wakes no other.
//
// In the demultiplexer, the input thread holds the lock for most of the time, and the output threads need it for a
// moment per sample. A thread that sleeps until the lock or the news comes costs the one that wakes it a call into the
// kernel, which takes longer than the demultiplexing of a sample; so the waits spin for a short while first, and the
// input lets a thread that spins for the lock in between its slices. They spin only where the process may use three
// processors or more: with fewer, the thread that would end the spin may need the very processor that the spin holds.
#pragma once

#include "Platform/Com/Win32.h"

#include <array>
#include <atomic>
#include <bit>

class CMonitor
{
public:
    static constexpr size_t kConditions = 4;

    CMonitor() { InitializeCriticalSection(&m_lock.section); }
    CMonitor(const CMonitor&) = delete;
    CMonitor& operator=(const CMonitor&) = delete;
    ~CMonitor() { DeleteCriticalSection(&m_lock.section); }

    void lock()
    {
        if (!TryEnterCriticalSection(&m_lock.section))
            Contend();
        if (m_lock.depth++ == 0)
            m_lock.bHeld.store(true, std::memory_order_relaxed);
    }

    void unlock()
    {
        if (--m_lock.depth == 0)
            m_lock.bHeld.store(false, std::memory_order_relaxed);
        LeaveCriticalSection(&m_lock.section);
    }

    // Called with the lock held once. Lets in a thread that waits or spins for the lock, and takes it back.
    void LetWaiterIn()
    {
        const bool bSpinner = m_spinners.count.load(std::memory_order_relaxed) > 0;
        unlock();
        if (bSpinner)
            SpinUntil([this] { return m_spinners.count.load(std::memory_order_relaxed) == 0; });
        lock();
    }

    // Called with the lock held once; returns with it, after a notification of the condition or spuriously.
    void Wait(size_t condition = 0)
    {
        Condition& waited = m_conditions[condition];
        const unsigned news = waited.news.load();
        unlock();
        const bool bNews = SpinUntil([&] { return waited.news.load(std::memory_order_relaxed) != news; });
        lock();
        if (bNews)
            return;
        // Counted before the last look at the news, so that a notification that comes after that look, even from a
        // thread without the lock, finds this thread counted and wakes it under the lock, after it has gone to sleep.
        waited.sleepers.fetch_add(1);
        if (waited.news.load() == news)
        {
            // The sleep leaves the lock, which spinners are to see.
            m_lock.depth = 0;
            m_lock.bHeld.store(false, std::memory_order_relaxed);
            SleepConditionVariableCS(&waited.variable, &m_lock.section, INFINITE);
            m_lock.depth = 1;
            m_lock.bHeld.store(true, std::memory_order_relaxed);
        }
        waited.sleepers.fetch_sub(1);
    }

    // Also without the lock, as the input notifies once it has left it.
    void Notify(size_t condition)
    {
        Condition& notified = m_conditions[condition];
        notified.news.fetch_add(1);
        if (notified.sleepers.load() == 0)
            return; // A waiter that has not counted itself yet still has its last look at the news to come.
        lock();
        WakeAllConditionVariable(&notified.variable);
        unlock();
    }

    void NotifyAll()
    {
        for (size_t condition = 0; condition < kConditions; ++condition)
            Notify(condition);
    }

private:
    // A thread that spins for the lock only looks at it until it is free: an attempt to take it writes to the lock,
    // which would take its memory away from the holder at every turn.
    void Contend()
    {
        m_spinners.count.fetch_add(1, std::memory_order_relaxed);
        const bool bTaken = SpinUntil([this] {
            return !m_lock.bHeld.load(std::memory_order_relaxed) && TryEnterCriticalSection(&m_lock.section) != FALSE;
        });
        m_spinners.count.fetch_sub(1, std::memory_order_relaxed);
        if (!bTaken)
            EnterCriticalSection(&m_lock.section);
    }

    // True when done within about 100 microseconds, somewhat more than the input takes for one of its samples, so that
    // an output thread that has delivered is still awake when the next sample's news comes.
    template <class Done>
    static bool SpinUntil(Done done)
    {
        if (!MaySpin())
            return done();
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

    static bool MaySpin()
    {
        static const bool bMaySpin = [] {
            DWORD_PTR processMask = 0;
            DWORD_PTR systemMask = 0;
            return GetProcessAffinityMask(GetCurrentProcess(), &processMask, &systemMask) &&
                   std::popcount(processMask) >= 3;
        }();
        return bMaySpin;
    }

    // What one thread writes while others spin on it has a cache line of its own, away from the data that the holder of
    // the lock works on: otherwise every turn of a spinning thread would stall the holder.
    static constexpr size_t kCacheLine = 64;

    struct alignas(kCacheLine) Lock
    {
        CRITICAL_SECTION section;
        std::atomic<bool> bHeld = false; // Written by the holder, read by spinners.
        unsigned depth = 0;              // Of the holder's recursion.
    };

    struct alignas(kCacheLine) Condition
    {
        CONDITION_VARIABLE variable{};      // Zero is the initial state.
        std::atomic<unsigned> news = 0;     // Counts the notifications.
        std::atomic<unsigned> sleepers = 0; // Waiters that found no news, changed under the lock.
    };

    struct alignas(kCacheLine) Spinners
    {
        std::atomic<unsigned> count = 0; // Threads that spin for the lock.
    };

    Lock m_lock;
    std::array<Condition, kConditions> m_conditions;
    Spinners m_spinners;
    // Keeps what follows the monitor off its last line.
    [[maybe_unused]] alignas(kCacheLine) std::byte m_end[kCacheLine]{};
};
