/*
 * Turns a linear volume into a clamped logarithmic level and computes evenly spaced ramp values.
 */
#include "ContentHandlerBase/Engine/VolumeRules.h"

#include <algorithm>
#include <cmath>

double VolumeToLevel(double dblVolume)
{
    if (dblVolume <= 0.0)
        return kSilentLevel;
    // 0.5 gives -1000; 1.0 and more give 0.
    return std::clamp<double>(1000.0 * std::log2(dblVolume), kSilentLevel, kFullLevel);
}

std::deque<double> MakeVolumeRamp(double dblFrom, double dblTo, std::int64_t llDuration)
{
    // 1'000'000 gives 6 steps and so 7 values. The added one keeps the divisor above zero: a
    // duration of 0 yields just the start and the target.
    const std::int64_t llSteps = llDuration / kRampStepDuration + 1;
    std::deque<double> volumes;
    for (std::int64_t i = 0; i <= llSteps; ++i)
        volumes.push_back(std::lerp(dblFrom, dblTo, static_cast<double>(i) / static_cast<double>(llSteps)));
    return volumes;
}
