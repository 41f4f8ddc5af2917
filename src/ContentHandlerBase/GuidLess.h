// Orders GUIDs by their bytes, for sets and maps.
#pragma once

#include "Platform/Com/Com.h"

#include <cstring>

struct GuidLess
{
    bool operator()(const GUID& left, const GUID& right) const { return std::memcmp(&left, &right, sizeof(GUID)) < 0; }
};
