// The arithmetic of trick play. A speed is a multiple of normal speed; a negative one plays backwards.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace TrickPlay
{
inline constexpr double kSlowestSpeed = 0.25;

inline bool IsPossibleSpeed(double dblSpeed)
{
    return std::isfinite(dblSpeed) && std::abs(dblSpeed) >= kSlowestSpeed;
}

// Up to normal speed the decoder gets the whole stream and slows it down. At any other speed the server picks access
// units, and the demultiplexer adjusts their time stamps.
inline bool NeedsAccessUnits(double dblSpeed)
{
    return dblSpeed < 0.0 || dblSpeed > 1.0;
}

// Towards zero; what does not fit becomes the nearest value that does.
inline int32_t Truncate(double dblValue)
{
    using Limits = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(std::clamp<double>(dblValue, Limits::min(), Limits::max()));
}

// How far the server is to move after each access unit. Those are about one picture in fifteen.
inline int32_t AccessUnitStep(double dblSpeed)
{
    const int32_t step = Truncate(dblSpeed / 15.0);
    return dblSpeed > 0.0 ? std::max(step, 1) : std::min(step, -1);
}

// The first parameter of EC_DVD_PLAYBACK_RATE_CHANGE.
inline int32_t ToEventRate(double dblSpeed)
{
    return Truncate(dblSpeed * 10'000.0);
}
} // namespace TrickPlay
