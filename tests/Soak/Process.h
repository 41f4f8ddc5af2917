// A look at this process from the inside: what it holds, and where its threads are.
#pragma once

#include "Platform/Com/Win32.h"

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

// To the standard error, each frame as module+offset.
void PrintStack(CONTEXT context);
void PrintStacksOfOtherThreads();
} // namespace Soak
