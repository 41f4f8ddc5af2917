// The Direct3D device of a presenter that renders for the host. It belongs to a hidden window of the presenter's own
// and is made on the adapter that shows the host's reference window.
#pragma once

#include "Platform/Com/DirectShow.h"

inline constexpr wchar_t kDirect3DHostWindowName[] = L"Direct3D host window";

struct ReferenceDevice
{
    CComPtr<IDirect3D9> pD3D;
    CComPtr<IDirect3DDevice9> pDevice; // Extended wherever the system and the host allow it.
};

// Moves the host window over the reference window first.
HRESULT CreateReferenceDevice(HWND hwndHost, HWND hwndReference, D3DFORMAT backBufferFormat, ReferenceDevice* pResult);

// The surface that the host receives. It is lockable on demand, and wherever the device is not an extended one: a host
// can then only copy it by locking it.
HRESULT CreateHostRenderTarget(IDirect3DDevice9* pDevice, UINT uiWidth, UINT uiHeight, bool bMustLock,
                               IDirect3DSurface9** ppSurface);

// The behaviour flags that every presenter's device on this adapter gets.
HRESULT GetDeviceBehavior(IDirect3D9* pD3D, UINT uiAdapter, DWORD* pdwBehavior);

// A video swap chain in a window, presented by copying at the default interval.
D3DPRESENT_PARAMETERS WindowedPresentParameters(HWND hwnd, UINT uiWidth, UINT uiHeight, D3DFORMAT format);
