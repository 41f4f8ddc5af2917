// The speed of a disc that plays through a navigator. The navigator scans, without sound; or it plays at normal speed
// while the sound is stretched in time. Any thread may use the object.
#pragma once

#include "ContentHandlerBase/Engine/SpeedRules.h"
#include "RuntimeLogger/LoggedMember.h"

#include <mutex>
#include <optional>

struct SpeedFactors
{
    double dblNavigator = kNormalSpeed;
    double dblTimeStretch = kNormalSpeed;

    double Product() const { return dblNavigator * dblTimeStretch; }
    // At most one factor should differ from normal speed.
    void WarnIfBothInUse() const;
    bool operator==(const SpeedFactors&) const = default;
};

class CNavigatorSpeeds
{
public:
    // The log shows the values as members of this owner.
    CNavigatorSpeeds(const void* pOwner, const wchar_t* pszOwnerClass);

    SpeedFactors GetFactors() const;
    // False when they were so already.
    bool SetFactors(SpeedFactors factors);

    // The speed that waits for the next Play.
    std::optional<double> GetPending() const;
    void SetPending(double dblSpeed);
    std::optional<double> TakePending();

private:
    mutable std::recursive_mutex m_lock;
    QVRuntimeLogger::LoggedMember<double> m_dblCurrentSpeed;
    QVRuntimeLogger::LoggedMember<double> m_dblCurrentTimeStretchingSpeed;
    QVRuntimeLogger::LoggedMember<double> m_dblPendingSpeedChange; // 0 for none.
};
