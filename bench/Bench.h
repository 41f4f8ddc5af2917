// Single measurements. scripts/bench repeats them in turn and compares the medians.
#pragma once

#include "Platform/Com/Com.h"

#include <chrono>
#include <string>

struct PlayingCost
{
    double secondsToFirstFrame;
    double processorSeconds; // From the first frame to the end.
};

// The clip's left half has to be red. Both use VMR-9 in windowless mode and the DirectSound renderer.
PlayingCost PlayThroughComponent(const std::wstring& file);
PlayingCost PlayThroughBareGraph(const std::wstring& file);

struct DemultiplexingCost
{
    double seconds;
    size_t peakMemory;       // Of the process, in bytes.
    double processorSeconds; // Of the process, user and kernel, in the same span as the seconds.
};

// Video on PID 0x100 and audio on PID 0x101 go to null sinks.
DemultiplexingCost Demultiplex(const std::wstring& file);

inline void Check(HRESULT hr)
{
    if (FAILED(hr))
        throw CAtlException(hr);
}

// User and kernel time of the whole process so far.
double ProcessorSeconds();

class Stopwatch
{
public:
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count(); }

private:
    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};
