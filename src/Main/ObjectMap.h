// The classes that a host can create.
#pragma once

#include "Platform/Com/DllModule.h"

// In the order of registration.
std::span<const ObjectMapEntry> ObjectMap();
