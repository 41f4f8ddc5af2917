// The system's own dialog for changing the region of a DVD drive.
#pragma once

#include "Platform/Com/Com.h"

// Returns when the dialog is closed; E_FAIL unless it reports success.
HRESULT ShowRegionDialog(wchar_t driveLetter);
