// Media times count 100 ns units; IMediaPosition alone speaks seconds.
#pragma once

#include <cstdint>

inline constexpr std::int64_t kUnknownMediaTime = -1;
inline constexpr double kMediaTimeUnitsPerSecond = 10'000'000.0;

constexpr double MediaTimeToSeconds(std::int64_t llTime)
{
    return static_cast<double>(llTime) / kMediaTimeUnitsPerSecond;
}

constexpr std::int64_t SecondsToMediaTime(double dblSeconds)
{
    return dblSeconds >= 0.0 ? static_cast<std::int64_t>(dblSeconds * kMediaTimeUnitsPerSecond) : kUnknownMediaTime;
}
