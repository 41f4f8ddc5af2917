// The arithmetic of forced frame rates.
#pragma once

#include <cstdint>

// The rate to convert to when the monitor does not matter. The lowest rate that can be set stands for NTSC's.
double UnadaptedFramerate(double dblRequested);

// The highest rate up to the requested one that shows each frame for a whole number of monitor refreshes.
double FramerateForRefreshRate(double dblRequested, int iRefreshRate);

// In units of 100 ns.
std::int64_t FrameDuration(double dblFramerate);
