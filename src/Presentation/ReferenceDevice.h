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

// The texts that a presenter's failed device calls are logged with, each in the terms of that presenter's log.
struct ReferenceDeviceCallTexts
{
    const char* pszQueryD3D; // The plain interface of the extended Direct3D object.
    const char* pszDeviceCaps;
    const char* pszCreateDeviceEx;
    const char* pszQueryDevice; // The plain interface of the extended device.
    const char* pszCreateDevice;
};

// Moves the host window over the reference window first.
HRESULT CreateReferenceDevice(HWND hwndHost, HWND hwndReference, D3DFORMAT backBufferFormat,
                              const ReferenceDeviceCallTexts& texts, ReferenceDevice* pResult);

// The surface that the host receives. It is lockable on demand, and wherever the device is not an extended one: a host
// can then only copy it by locking it. A failure is logged with the caller's text.
HRESULT CreateHostRenderTarget(IDirect3DDevice9* pDevice, UINT uiWidth, UINT uiHeight, bool bMustLock,
                               const char* pszCallText, IDirect3DSurface9** ppSurface);

// The behaviour flags that every presenter's device on this adapter gets. A failure is logged with the caller's text.
HRESULT GetDeviceBehavior(IDirect3D9* pD3D, UINT uiAdapter, const char* pszCapsCallText, DWORD* pdwBehavior);

// A video swap chain in a window, presented by copying at the default interval.
D3DPRESENT_PARAMETERS WindowedPresentParameters(HWND hwnd, UINT uiWidth, UINT uiHeight, D3DFORMAT format);
