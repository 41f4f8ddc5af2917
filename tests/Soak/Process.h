// A look at this process from the inside: what it holds, and where its threads are.
#pragma once

#include "Platform/Com/Win32.h"
#include "Support/Stack.h"
#include "Support/Threads.h"

#include <map>
#include <string>
#include <vector>

namespace Soak
{
// Wine's graph leaves the thread of its clock running in many cycles, as often as chance has it, with a handle to it
// and its stack: this noise would hide a leak of ours. Such threads, those that started in the graph's own module, are
// counted apart, so that they can be taken out of each figure.
struct Usage
{
    long threads;
    long clockThreads;
    long handles;          // Every handle but registry keys, which Wine leaks in numbers that would hide any other.
    long heldClockThreads; // Clock threads that some handle is to: one of the handles is the graph's own.
    long registryKeys;
    long kilobytes;
    std::map<std::wstring, long> byType;          // Every handle, by the kind of object that it stands for.
    std::map<std::wstring, long> threadsByModule; // Every thread, by the module in which it started.
};

Usage MeasureUsage();
// What one more thread that waits costs this process in kilobytes, measured on threads of its own.
long KilobytesOfAThread();
// The threads of the system's thread pool. Those that are idle end within seconds; they hold no handle and are no
// leak, but the bare graph leaves more of them than ours.
long PoolThreads();
// The threads that Wine's graph started, those of its clocks: those that a soak takes out of its figures.
std::vector<DWORD> ClockThreads();
// Waits, for a while, until the thread pool has no more threads than the number given; says how many more are left
// when it gives up.
void WaitForIdleThreadPool(long poolThreads);

// The growth that is judged: with Wine's clock threads taken out, each with a handle to it and its kilobytes.
struct Growth
{
    long threads;
    long handles;
    long registryKeys;
    long kilobytes;
    long clockThreads; // Taken out of the others.
};
Growth GrowthWithoutClockThreads(const Usage& before, const Usage& after, long threadKilobytes);
// What grew between the two, by type of handle and by the module in which threads started: a line of each, to the error
// output, where scripts/soak shows them.
void PrintGrowthByKind(const Usage& before, const Usage& after);

using Support::PrintStack;
using Support::PrintStacksOfOtherThreads;
} // namespace Soak
