// The outside components that the companion stands in for.
#pragma once

#include "Platform/Com/DllModule.h"

std::span<const ObjectMapEntry> CompanionObjectMap();
