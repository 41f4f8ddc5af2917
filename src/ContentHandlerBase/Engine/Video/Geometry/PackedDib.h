// The size of a device-independent bitmap whose header, colour table and pixels follow each other in memory.
#pragma once

#include "Platform/Com/Com.h"

#include <optional>

// Empty for a header that makes no sense or an image too large for an automation array.
std::optional<ULONG> PackedDibSize(const BITMAPINFOHEADER& header);
