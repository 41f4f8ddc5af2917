// The frames on a thread's stack, for the report of a crash or a hang: the module and offset of each return address.
#pragma once

#include "Platform/Com/Win32.h"

namespace Support
{
// To the standard error, one frame a line as "    MODULE+0xOFFSET", where the thread stands first. It allocates
// nothing, so that it also serves a crash in the heap.
void PrintStack(CONTEXT context);
} // namespace Support
