// Tests for the version of Windows: exactly the one named, or that one and later.
#pragma once

#include "Platform/Com/Win32.h"

bool IsWindowsVersion(DWORD platformId, DWORD major, DWORD minor, bool exact);
bool IsWindowsVista(bool exact);
bool IsWindows7(bool exact);
