// The filter classes that intelligent connection must not choose.
#pragma once

#include "Platform/Com/Com.h"

namespace DirectShowHelper
{
bool IsBlockedFilterClass(REFCLSID clsid);
} // namespace DirectShowHelper
