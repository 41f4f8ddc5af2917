// A recursive lock with conditions to wait on. It is made of the system's own objects because, unlike the standard
// library's here, they hand over between threads without a kernel object, and the demultiplexer does so per sample.
// Each waiter waits on one of a few conditions, so that news for one of them wakes no other.
#pragma once

#include "Platform/Com/Win32.h"

#include <array>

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

    void lock() { EnterCriticalSection(&m_section); }
    void unlock() { LeaveCriticalSection(&m_section); }

    // The caller holds the lock exactly once.
    void Wait(size_t condition = 0) { SleepConditionVariableCS(&m_conditions[condition], &m_section, INFINITE); }
    void Notify(size_t condition) { WakeAllConditionVariable(&m_conditions[condition]); }
    void NotifyAll()
    {
        for (CONDITION_VARIABLE& condition : m_conditions)
            WakeAllConditionVariable(&condition);
    }

private:
    CRITICAL_SECTION m_section;
    std::array<CONDITION_VARIABLE, kConditions> m_conditions{}; // Zero is the initial state.
};
} // namespace Demultiplexer
