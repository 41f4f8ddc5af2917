// A hidden window with a private Direct3D device, whose one system-memory surface receives a host's bitmap in the
// form that a renderer's mixer accepts. Every load replaces window, device and surface.
#pragma once

#include "Presentation/Overlay/BitmapDescription.h"
#include "Presentation/Overlay/DeviceContextCapture.h"

class CBitmapMixerD3DWnd
{
public:
    CBitmapMixerD3DWnd() = default;
    ~CBitmapMixerD3DWnd() { Destroy(); }
    CBitmapMixerD3DWnd(const CBitmapMixerD3DWnd&) = delete;
    CBitmapMixerD3DWnd& operator=(const CBitmapMixerD3DWnd&) = delete;

    // An array that is too short for its size and format gives E_INVALIDARG.
    HRESULT LoadPixels(const PixelArray& pixels);
    HRESULT LoadPixelsWithColorKey(const PixelArray& pixels, COLORREF clrKey);
    HRESULT LoadSurfaceWithColorKey(IDirect3DSurface9* pSurface, COLORREF clrKey);
    HRESULT LoadDeviceContext(HDC hdc);
    HRESULT LoadDeviceContextWithColorKey(HDC hdc, COLORREF clrKey);

    // Null unless the last load succeeded.
    HRESULT GetSurface(IDirect3DSurface9** ppSurface) const;

private:
    HRESULT Create(const PixelView& pixels, D3DFORMAT surfaceFormat);
    HRESULT CreateDevice();
    HRESULT CreateFromArray(const PixelArray& pixels, D3DFORMAT surfaceFormat);
    HRESULT CreateFromDeviceContext(HDC hdc, bool bWithAlpha);
    HRESULT ApplyColorKey(COLORREF clrKey);
    void Destroy();

    HWND m_hwnd = nullptr;
    DWORD m_dwWindowThreadId = 0;
    CComPtr<IDirect3D9> m_pD3D;
    CComPtr<IDirect3DDevice9> m_pDevice;
    CComPtr<IDirect3DSurface9> m_pSurface;
};
