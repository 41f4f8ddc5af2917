// Orders GUIDs by their bytes, for maps and sets.
#pragma once

#include "Platform/Com/Win32.h"

#include <cstring>

struct GuidLess
{
    bool operator()(REFGUID a, REFGUID b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};
