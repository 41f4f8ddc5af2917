/*
 * Runs the one measurement that the first argument names and prints its figures on a single line,
 * with exit code 2 for a wrong number of arguments and 1 for a failure.
 */
#include "Bench.h"

#include <bit>
#include <cstdio>

double ProcessorSeconds()
{
    FILETIME unused, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &unused, &unused, &kernel, &user);
    // FILETIME counts in units of 100 ns, low half first: 15,000,000 units are 1.5 seconds.
    return (std::bit_cast<uint64_t>(kernel) + std::bit_cast<uint64_t>(user)) / 1e7;
}

// Bench component|bare|demux FILE: prints the figures of one measurement.
int wmain(int argc, wchar_t* argv[])
try
{
    if (argc != 3)
        return 2;
    const std::wstring_view what = argv[1];
    Check(CoInitializeEx(nullptr, COINIT_MULTITHREADED));

    if (what == L"demux")
    {
        const DemultiplexingCost cost = Demultiplex(argv[2]);
        std::printf("%f %zu %f\n", cost.seconds, cost.peakMemory, cost.processorSeconds);
        return 0;
    }
    // A word other than demux or bare measures the component.
    const PlayingCost cost = what == L"bare" ? PlayThroughBareGraph(argv[2]) : PlayThroughComponent(argv[2]);
    std::printf("%f %f\n", cost.secondsToFirstFrame, cost.processorSeconds);
    return 0;
}
catch (...)
{
    std::fprintf(stderr, "The measurement failed with 0x%08lX\n", HResultFromCaughtException());
    return 1;
}
