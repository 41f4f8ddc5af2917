/*
 * Adds up the time spent in measured places and reports it to the logging host. A
 * CRuntimeLoggerProfile registers itself with g_collector when constructed; Tick counts passes and
 * now and then calls ReportAll, which makes the registered profiles send their totals. The totals
 * are cumulative, since a report does not reset them. The collector's lock guards the set and a
 * profile's lock its counters; ReportAll takes them in that order.
 */
#include "RuntimeLogger/Profiles.h"

#include "RuntimeLogger/ThreadLogger.h"

#include <algorithm>
#include <utility>

namespace QVRuntimeLogger
{
namespace
{

// Outlives the static objects whose destructors may pass a measured place.
[[gnu::init_priority(102)]] CQVRuntimeLoggerProfilesCollector g_collector;
constinit std::atomic<bool> g_collectorInUse = false;

} // namespace

IQVRuntimeLoggerProfilesCollector* GetProfilesCollector()
{
    // Once the flag is set, threads without a logger get the collector too.
    if (!g_collectorInUse && GetRuntimeLogger())
        g_collectorInUse = true;
    return g_collectorInUse ? &g_collector : nullptr;
}

CRuntimeLoggerProfile::CRuntimeLoggerProfile(Severity severity, std::wstring category, std::wstring file, long line,
                                             std::wstring function, std::wstring name)
    : m_severity(severity), m_category(std::move(category)), m_name(std::move(name)), m_file(std::move(file)),
      m_line(line), m_function(std::move(function))
{
    if (IQVRuntimeLoggerProfilesCollector* pCollector = GetProfilesCollector())
        pCollector->Register(this);
}

CRuntimeLoggerProfile::~CRuntimeLoggerProfile()
{
    if (g_collectorInUse)
        g_collector.Unregister(this);
}

void CRuntimeLoggerProfile::AddPass(LONGLONG ticks)
{
    const std::scoped_lock lock(m_lock);
    ++m_counters.calls;
    m_counters.totalTicks += ticks;
    m_counters.maximumTicks = std::max(m_counters.maximumTicks, ticks);
}

CRuntimeLoggerProfile::Counters CRuntimeLoggerProfile::GetCounters() const
{
    const std::scoped_lock lock(m_lock);
    return m_counters;
}

void CRuntimeLoggerProfile::Report() const
{
    IQVRuntimeLoggerAPI* pLogger = GetRuntimeLogger();
    if (!pLogger || !GetProfilesCollector())
        return;

    // Copied under the profile's lock, which is free again before the host is called, so other
    // threads can go on adding passes.
    const Counters counters = GetCounters();
    // At least 1, so that the divisions below never meet zero. 30000 ticks at 10000000 a second
    // give 0.003 seconds.
    const double frequency = static_cast<double>(std::max(pLogger->GetPerformanceFrequency(), 1LL));
    pLogger->LogProfile(m_severity, m_category.c_str(), m_file.c_str(), m_line, m_function.c_str(), m_name.c_str(),
                        counters.calls, 0.0, counters.maximumTicks / frequency, counters.totalTicks / frequency);
}

CQVRuntimeLoggerProfilesCollector::~CQVRuntimeLoggerProfilesCollector()
{
    // No lock: when the process ends, a thread that held it is gone.
    g_collectorInUse = false;
    // With the flag cleared, the profiles' destructors skip Unregister, which would erase from the
    // set during this loop.
    for (const CRuntimeLoggerProfile* pProfile : m_profiles)
        delete pProfile;
}

void CQVRuntimeLoggerProfilesCollector::Register(CRuntimeLoggerProfile* pProfile)
{
    const std::scoped_lock lock(m_lock);
    m_profiles.insert(pProfile);
}

void CQVRuntimeLoggerProfilesCollector::Unregister(CRuntimeLoggerProfile* pProfile)
{
    const std::scoped_lock lock(m_lock);
    m_profiles.erase(pProfile);
}

void CQVRuntimeLoggerProfilesCollector::Tick()
{
    // The threshold starts at 0, so with a single thread the reports come at passes 1, 2, 4, 7 and
    // 11.
    if (++m_passes < m_reportThreshold)
        return;
    ++m_reportThreshold;
    m_passes = 0;
    ReportAll();
}

void CQVRuntimeLoggerProfilesCollector::ReportAll()
{
    // Asked first, so that the creation lock is never taken under this one.
    if (!GetRuntimeLogger())
        return;
    const std::scoped_lock lock(m_lock);
    for (const CRuntimeLoggerProfile* pProfile : m_profiles)
        pProfile->Report();
}

} // namespace QVRuntimeLogger
