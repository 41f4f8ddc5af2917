// Timing profiles: how often a place in the code runs and how long it takes. One collector reports all of them to the
// logging host, at growing intervals.
#pragma once

#include "RuntimeLogger/CallSite.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <set>

namespace QVRuntimeLogger
{

// Made on the heap: it registers with the collector, which destroys it when the component is unloaded.
class CRuntimeLoggerProfile
{
public:
    CRuntimeLoggerProfile(Severity severity, std::wstring category, std::wstring file, long line, std::wstring function,
                          std::wstring name);
    ~CRuntimeLoggerProfile();

    void AddPass(LONGLONG ticks);
    void Report() const;

private:
    struct Counters
    {
        LONGLONG calls = 0;
        LONGLONG totalTicks = 0;
        LONGLONG maximumTicks = 0;
    };

    Counters GetCounters() const;

    const Severity m_severity;
    const std::wstring m_category;
    const std::wstring m_name;
    const std::wstring m_file;
    const long m_line;
    const std::wstring m_function;

    mutable std::mutex m_lock; // Guards the counters.
    Counters m_counters;
};

class IQVRuntimeLoggerProfilesCollector
{
public:
    virtual void Register(CRuntimeLoggerProfile* pProfile) = 0;
    virtual void Unregister(CRuntimeLoggerProfile* pProfile) = 0;
    // Counts one pass through any place. The k-th report comes k - 1 passes after the one before it.
    virtual void Tick() = 0;
    virtual void ReportAll() = 0;
    virtual ~IQVRuntimeLoggerProfilesCollector() = default;
};

class CQVRuntimeLoggerProfilesCollector final : public IQVRuntimeLoggerProfilesCollector
{
public:
    ~CQVRuntimeLoggerProfilesCollector() override;

    void Register(CRuntimeLoggerProfile* pProfile) override;
    void Unregister(CRuntimeLoggerProfile* pProfile) override;
    void Tick() override;
    void ReportAll() override;

private:
    std::recursive_mutex m_lock; // Guards the set; held while the host is called.
    std::set<CRuntimeLoggerProfile*> m_profiles;
    std::atomic<long> m_passes = 0;
    std::atomic<long> m_reportThreshold = 0;
};

// Null until a thread that has a logger asks for it.
IQVRuntimeLoggerProfilesCollector* GetProfilesCollector();

} // namespace QVRuntimeLogger
