/*
 * Answers speed questions from fixed ranges or from a list of offered speeds. A source that seeks
 * by itself gets the wide trick ranges, while other graphs stay near normal speed and gain the
 * smooth range only when they render audio.
 */
#include "ContentHandlerBase/Engine/SpeedRules.h"

#include <algorithm>
#include <cmath>

double SpeedRange::Nearest(double dblSpeed) const
{
    return std::clamp(dblSpeed, dblMin, dblMax);
}

bool CanPlayAtSpeed(double dblSpeed, const GraphSpeedLimits& limits)
{
    if (dblSpeed < 0.0 && !limits.bCanPlayBackwards)
        return false;
    if (limits.bSourceSeeksItself)
        return kForwardTrickSpeeds.Contains(dblSpeed) || kBackwardTrickSpeeds.Contains(dblSpeed);
    return std::abs(dblSpeed) == kNormalSpeed || (limits.bRendersAudio && kSmoothSpeeds.Contains(dblSpeed));
}

double NearestSpeed(double dblSpeed, const GraphSpeedLimits& limits)
{
    if (limits.bSourceSeeksItself)
        return (dblSpeed < 0.0 ? kBackwardTrickSpeeds : kForwardTrickSpeeds).Nearest(dblSpeed);
    if (dblSpeed < 0.0 && limits.bCanPlayBackwards)
        return std::max(dblSpeed, -kNormalSpeed);
    // A backward wish that the graph cannot meet ends here as a forward speed: -2.0 gives 0.5 with
    // audio and 1.0 without.
    return limits.bRendersAudio ? kSmoothSpeeds.Nearest(dblSpeed) : kNormalSpeed;
}

double NearestSpeed(double dblSpeed, std::span<const double> supportedSpeeds)
{
    const auto it = std::ranges::min_element(supportedSpeeds, {}, [=](double d) { return std::abs(d - dblSpeed); });
    return it != supportedSpeeds.end() ? *it : 0.0;
}

bool IsSmoothSpeed(double dblSpeed, bool bHasTimeStretch)
{
    constexpr double kTolerance = 0.0001;
    return std::abs(dblSpeed - kNormalSpeed) <= kTolerance || (bHasTimeStretch && kSmoothSpeeds.Contains(dblSpeed));
}

double NearestSmoothSpeed(double dblSpeed, bool bHasTimeStretch)
{
    return bHasTimeStretch ? kSmoothSpeeds.Nearest(dblSpeed) : kNormalSpeed;
}

std::optional<double> SpeedToScanAt(ScanDirection eDirection, SpeedRange range, double dblCurrentSpeed)
{
    // Repeated calls switch between the two ends: with 2.0 to 8.0, a current 2.0 gives 8.0, and
    // 8.0 or 1.0 gives 2.0.
    if (range.dblMax > range.dblMin)
        return dblCurrentSpeed == range.dblMin ? range.dblMax : range.dblMin;

    // A single speed is a change only when playback does not go that way already.
    const double dblSign = eDirection == ScanDirection::Forward ? 1.0 : -1.0;
    // Scanning forward at a fixed 2.0 is offered from -1.0 or 0.0, but not from 1.0.
    if (dblSign * range.dblMin > 0.0 && dblSign * dblCurrentSpeed <= 0.0)
        return range.dblMin;
    return std::nullopt;
}
