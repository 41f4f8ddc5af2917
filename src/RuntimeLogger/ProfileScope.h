// Measures one pass through a place in the code, for the timing profiles that go to the logging host.
#pragma once

#include "RuntimeLogger/CallSite.h"

#include <windows.h>

#include <atomic>

namespace QVRuntimeLogger
{

class CRuntimeLoggerProfile;

LONGLONG GetPerformanceCounter() noexcept;

// The static state of a measured place. The first thread to arrive decides: without a logger it is never profiled.
class CProfilePlace
{
public:
    // Null when profiling is off for the place.
    CRuntimeLoggerProfile* Get(const CallSite& site, const wchar_t* name) noexcept
    {
        if (!m_decided.load(std::memory_order_acquire))
            Decide(site, name);
        return m_pProfile;
    }

private:
    void Decide(const CallSite& site, const wchar_t* name) noexcept;

    std::atomic<bool> m_decided = false;
    CRuntimeLoggerProfile* m_pProfile = nullptr; // Owned by the collector.
};

} // namespace QVRuntimeLogger

class CProfileScope
{
public:
    explicit CProfileScope(QVRuntimeLogger::CRuntimeLoggerProfile* pProfile) noexcept
        : m_pProfile(pProfile), m_startTick(pProfile ? QVRuntimeLogger::GetPerformanceCounter() : 0)
    {
    }

    CProfileScope(const CProfileScope&) = delete;
    CProfileScope& operator=(const CProfileScope&) = delete;

    ~CProfileScope()
    {
        if (m_pProfile)
            FinishPass();
    }

private:
    void FinishPass() const noexcept;

    QVRuntimeLogger::CRuntimeLoggerProfile* const m_pProfile;
    const LONGLONG m_startTick;
};
