// Which source filters and splitters are known to read which formats.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <string_view>

namespace DirectShowHelper
{
// The format is a MIME type or a container text; letter case counts.
bool IsKnownFilterFormat(std::wstring_view format, REFCLSID clsid);
} // namespace DirectShowHelper
