// A look at this process from the inside: what it holds, and where its threads are.
#pragma once

#include "Platform/Com/Win32.h"
#include "Support/Stack.h"

#include <map>
#include <string>

namespace Soak
{
struct Usage
{
    long threads;
    // Without registry keys, which Wine leaks in numbers that would hide any other leak, and without those of threads
    // that still run, which are counted apart: Wine's graph leaves the thread of its clock running in many cycles, with
    // a handle to it, as often as chance has it, and that handle is judged with the threads.
    long handles;
    long moreRunningThreadHandles; // Beyond the first to each thread that still runs.
    long registryKeys;
    long kilobytes;
    std::map<std::wstring, long> byType;          // Every handle, by the kind of object that it stands for.
    std::map<std::wstring, long> threadsByModule; // Every thread, by the module in which it started.
};

Usage MeasureUsage();
// The growth in handles that is judged: those of a thread that still runs count beyond its first, since a handle that
// is leaked to a thread that runs on is judged by no other figure.
long HandleGrowth(const Usage& before, const Usage& after);
// What grew between the two, by type of handle and by the module in which threads started: a line of each, to the error
// output, where scripts/soak shows them.
void PrintGrowthByKind(const Usage& before, const Usage& after);

using Support::PrintStack;
// The stacks of all other threads, the same way.
void PrintStacksOfOtherThreads();
} // namespace Soak
