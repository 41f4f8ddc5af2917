// Creates the Direct3D 9 object and finds the adapter of a monitor. The library is loaded on first use.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace Direct3DHelper
{
HRESULT Direct3DCreate9(IDirect3D9** ppDirect3D9);

// E_FAIL where the system has no extended interface or the host has switched it off; the caller then takes the plain
// object.
HRESULT Direct3DCreate9Ex(IDirect3D9Ex** ppDirect3DEx);

inline constexpr UINT kNoAdapter = 0xFFFFFFFF;

// Answers S_OK and kNoAdapter when no adapter drives the monitor.
HRESULT FindAdapterForMonitor(IDirect3D9* pD3D9, HMONITOR hMonitor, UINT* puAdapterID);
} // namespace Direct3DHelper
