// A look at this process from the inside: what it holds, and where its threads are.
#pragma once

#include "Platform/Com/Win32.h"
#include "Support/Stack.h"

namespace Soak
{
struct Usage
{
    long threads;
    long handles; // Without registry keys, which Wine leaks in numbers that would hide any other leak.
    long registryKeys;
    long kilobytes;
};

Usage MeasureUsage();

using Support::PrintStack;
// The stacks of all other threads, the same way.
void PrintStacksOfOtherThreads();
} // namespace Soak
