// Which playback speeds a graph can play, and which of them is nearest to a wanted one. A speed is a multiple of normal
// speed; a negative one plays backwards.
#pragma once

#include <array>
#include <optional>
#include <span>

struct SpeedRange
{
    double dblMin;
    double dblMax;

    bool Contains(double dblSpeed) const { return dblMin <= dblSpeed && dblSpeed <= dblMax; }
    double Nearest(double dblSpeed) const;
};

inline constexpr double kNormalSpeed = 1.0;
// What a time-stretch filter, and also an audio renderer, can follow.
inline constexpr SpeedRange kSmoothSpeeds{0.5, 2.0};
inline constexpr SpeedRange kForwardTrickSpeeds{0.125, 60.0};
inline constexpr SpeedRange kBackwardTrickSpeeds{-60.0, -0.125};

// The speeds offered to a filter that can be asked about them.
inline constexpr std::array kTrickPlaySpeeds{-0.125, -0.25, -0.5,  -1.0,  -1.5,  -2.0, -2.5, -3.0, -4.0, -8.0,
                                             -16.0,  -18.0, -32.0, -60.0, 0.125, 0.25, 0.5,  1.0,  1.5,  2.0,
                                             2.5,    3.0,   4.0,   8.0,   16.0,  18.0, 32.0, 60.0};

// What limits the speeds of a graph when no filter can be asked about them.
struct GraphSpeedLimits
{
    bool bSourceSeeksItself = false;
    bool bRendersAudio = false;
    bool bCanPlayBackwards = false;
};

bool CanPlayAtSpeed(double dblSpeed, const GraphSpeedLimits& limits);
double NearestSpeed(double dblSpeed, const GraphSpeedLimits& limits);
// Of two equally near speeds the earlier wins; 0.0 when there is none.
double NearestSpeed(double dblSpeed, std::span<const double> supportedSpeeds);

bool IsSmoothSpeed(double dblSpeed, bool bHasTimeStretch);
double NearestSmoothSpeed(double dblSpeed, bool bHasTimeStretch);

enum class ScanDirection
{
    Forward,
    Backward
};

// A speed of the range that would be a change from the current one, if there is such a speed.
std::optional<double> SpeedToScanAt(ScanDirection eDirection, SpeedRange range, double dblCurrentSpeed);
