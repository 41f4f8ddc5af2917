/*
 * Picks the rate to convert to, with or without regard to the monitor, and turns a rate into a
 * frame duration, keeping no state.
 */
#include "ContentHandlerBase/Engine/Video/Chain/Framerates.h"

#include <cmath>

namespace
{
constexpr double kNtscFramerate = 29.97;
constexpr double kLowestFramerate = 1.0;
constexpr int kLowestRealRefreshRate = 10; // 0 and 1 stand for the hardware's default.

struct BroadcastRate
{
    double dblFramerate;
    std::int64_t duration;
};

// These rates are really n / 1.001, so their rounded values would give a duration that drifts.
constexpr BroadcastRate kBroadcastRates[] = {{kNtscFramerate, 333666}, {59.94, 166833}, {23.976, 417083}};
} // namespace

double UnadaptedFramerate(double dblRequested)
{
    return dblRequested > kLowestFramerate ? dblRequested : kNtscFramerate;
}

double FramerateForRefreshRate(double dblRequested, int iRefreshRate)
{
    // Below 1 the loop is skipped; a request of 0 would never end it.
    if (iRefreshRate < kLowestRealRefreshRate || dblRequested < kLowestFramerate)
        return dblRequested;

    double dblRefreshesPerFrame = 1.0;
    // At 60 Hz and 25 requested, 60 and 30 are too high, so three refreshes per frame give 20.
    while (iRefreshRate / dblRefreshesPerFrame > dblRequested)
        ++dblRefreshesPerFrame;
    return iRefreshRate / dblRefreshesPerFrame;
}

std::int64_t FrameDuration(double dblFramerate)
{
    for (const BroadcastRate& rate : kBroadcastRates)
    {
        // The tolerance keeps 24 apart from 23.976, so 24 is divided out to 416666.
        if (std::abs(dblFramerate - rate.dblFramerate) < 0.01)
            return rate.duration;
    }
    return static_cast<std::int64_t>(10'000'000.0 / (dblFramerate == 0.0 ? kNtscFramerate : dblFramerate));
}
