// The frames on a thread's stack, for the report of a crash or a hang: the module and offset of each return address.
#pragma once

#include "Platform/Com/Win32.h"

namespace Support
{
// To the standard error, one frame a line as "    MODULE+0xOFFSET", with the module's whole path, where the thread
// stands first. Whether it has read the stack to its end, without leaving out a frame. It allocates nothing, so that it
// also serves a crash in the heap.
bool PrintStack(CONTEXT context);
} // namespace Support
