#include "RuntimeLogger/ProfileScope.h"

#include "RuntimeLogger/Profiles.h"
#include "RuntimeLogger/Records.h"

namespace QVRuntimeLogger
{
namespace
{

[[gnu::init_priority(102)]] std::mutex g_profileCreationLock;

} // namespace

LONGLONG GetPerformanceCounter() noexcept
{
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

void CProfilePlace::Decide(const CallSite& site, const wchar_t* name) noexcept
{
    // Asked before the lock is taken: a thread's first request can dispatch messages to another measured place.
    const bool logging = IsThreadLoggerAvailable();

    const std::scoped_lock lock(g_profileCreationLock);
    if (m_decided)
        return;
    try
    {
        if (logging)
        {
            m_pProfile = new CRuntimeLoggerProfile(Severity::Trace, LogCategory::Profile, site.File(), site.line,
                                                   site.Function(), name ? name : L"");
        }
    }
    catch (const std::exception&)
    {
        // The place stays without a profile.
    }
    m_decided.store(true, std::memory_order_release);
}

} // namespace QVRuntimeLogger

void CProfileScope::FinishPass() const noexcept
{
    const QVRuntimeLogger::CLastErrorKeeper lastError;
    m_pProfile->AddPass(QVRuntimeLogger::GetPerformanceCounter() - m_startTick);
    if (auto* pCollector = QVRuntimeLogger::GetProfilesCollector())
        pCollector->Tick();
}
