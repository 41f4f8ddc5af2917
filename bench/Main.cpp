#include "Bench.h"

#include <cstdio>

// Bench component|bare|demux FILE: prints the two figures of one measurement.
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
        std::printf("%f %zu\n", cost.seconds, cost.peakMemory);
        return 0;
    }
    const PlayingCost cost = what == L"bare" ? PlayThroughBareGraph(argv[2]) : PlayThroughComponent(argv[2]);
    std::printf("%f %f\n", cost.secondsToFirstFrame, cost.processorSeconds);
    return 0;
}
catch (...)
{
    std::fprintf(stderr, "The measurement failed with 0x%08lX\n", HResultFromCaughtException());
    return 1;
}
