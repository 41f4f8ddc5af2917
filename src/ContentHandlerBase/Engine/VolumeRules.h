// The arithmetic of volume: from a linear volume to DirectShow's level, and the steps of a ramp.
#pragma once

#include <cstdint>
#include <deque>

// Levels are hundredths of a decibel.
inline constexpr long kSilentLevel = -10000;
inline constexpr long kFullLevel = 0;

inline constexpr std::int64_t kRampStepDuration = 200'000; // 20 ms
inline constexpr std::int64_t kMaxRampDuration = 24LL * 60 * 60 * 10'000'000;

// Ten decibels for each halving, which the ear takes for half as loud.
double VolumeToLevel(double dblVolume);

// One volume for each step of the duration, from the first value to the target, both included.
std::deque<double> MakeVolumeRamp(double dblFrom, double dblTo, std::int64_t llDuration);
