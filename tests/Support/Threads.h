// The threads of this process, as the system lists them.
#pragma once

#include "Platform/Com/Win32.h"

#include <vector>

namespace Support
{
// Their identifiers, the calling thread's among them.
std::vector<DWORD> ThreadIds();
// The stacks of all the other threads, to the standard error, each under a line "Thread ID" in hexadecimal.
void PrintStacksOfOtherThreads();
} // namespace Support
