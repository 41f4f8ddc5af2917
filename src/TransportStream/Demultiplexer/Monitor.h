// A recursive lock with a condition to wait on. It is made of the system's own objects because, unlike the standard
// library's here, they hand over between threads without a kernel object, and the demultiplexer does so per sample.
#pragma once

#include "Platform/Com/Win32.h"

namespace Demultiplexer
{
class CMonitor
{
public:
    CMonitor() { InitializeCriticalSection(&m_section); }
    CMonitor(const CMonitor&) = delete;
    CMonitor& operator=(const CMonitor&) = delete;
    ~CMonitor() { DeleteCriticalSection(&m_section); }

    void lock() { EnterCriticalSection(&m_section); }
    void unlock() { LeaveCriticalSection(&m_section); }

    // The caller holds the lock exactly once.
    void Wait() { SleepConditionVariableCS(&m_changed, &m_section, INFINITE); }
    void NotifyAll() { WakeAllConditionVariable(&m_changed); }

private:
    CRITICAL_SECTION m_section;
    CONDITION_VARIABLE m_changed = CONDITION_VARIABLE_INIT;
};
} // namespace Demultiplexer
