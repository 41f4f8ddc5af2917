/*
 * Holds the two speed factors and the pending speed behind one lock, so that no reader sees a new
 * factor beside an old one. The lock is recursive because SetFactors and TakePending call locking
 * getters while they hold it. Storing a speed here does not change playback; the caller has to
 * tell the filters.
 */
#include "ContentHandlers/Disc/NavigatorSpeeds.h"

using QVRuntimeLogger::Severity;

void SpeedFactors::WarnIfBothInUse() const
{
    if (dblNavigator != kNormalSpeed && dblTimeStretch != kNormalSpeed)
        QV_LOG_WARNING(L"Both speed values are not 1.0, must be investigated");
}

CNavigatorSpeeds::CNavigatorSpeeds(const void* pOwner, const wchar_t* pszOwnerClass)
    : m_dblCurrentSpeed(kNormalSpeed, L"m_dblCurrentSpeed", Severity::Info, kLogCategory, pOwner, pszOwnerClass),
      m_dblCurrentTimeStretchingSpeed(kNormalSpeed, L"m_dblCurrentTimeStretchingSpeed", Severity::Info, kLogCategory,
                                      pOwner, pszOwnerClass),
      m_dblPendingSpeedChange(0.0, L"m_dblPendingSpeedChange", Severity::Info, kLogCategory, pOwner, pszOwnerClass)
{
}

SpeedFactors CNavigatorSpeeds::GetFactors() const
{
    const std::scoped_lock lock(m_lock);
    return {m_dblCurrentSpeed, m_dblCurrentTimeStretchingSpeed};
}

bool CNavigatorSpeeds::SetFactors(SpeedFactors factors)
{
    const std::scoped_lock lock(m_lock);
    // Comparing and storing under one lock lets only one of two threads with the same new pair
    // report a change.
    if (factors == GetFactors())
        return false;

    m_dblCurrentSpeed = factors.dblNavigator;
    m_dblCurrentTimeStretchingSpeed = factors.dblTimeStretch;
    return true;
}

std::optional<double> CNavigatorSpeeds::GetPending() const
{
    const std::scoped_lock lock(m_lock);
    return m_dblPendingSpeedChange != 0.0 ? std::optional(m_dblPendingSpeedChange.Get()) : std::nullopt;
}

void CNavigatorSpeeds::SetPending(double dblSpeed)
{
    const std::scoped_lock lock(m_lock);
    m_dblPendingSpeedChange = dblSpeed;
}

std::optional<double> CNavigatorSpeeds::TakePending()
{
    const std::scoped_lock lock(m_lock);
    // Reading and clearing form one step, so a pending speed is taken only once.
    const std::optional<double> pending = GetPending();
    m_dblPendingSpeedChange = 0.0;
    return pending;
}
