// The performance values that the filters of a graph report.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"

#include <string_view>

// The value stays empty after a failure, and with S_OK for an identifier that no filter serves.
HRESULT ReadPerformanceValue(CFilterInterfaceCache& filters, std::wstring_view id, CComVariant& value);
