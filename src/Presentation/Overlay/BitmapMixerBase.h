// Turns a host's bitmap mixer setup into the alpha bitmap of one kind of video renderer. The setup is kept, so that
// the host changes the overlay by changing it and asking for an update.
#pragma once

#include "Presentation/Overlay/BitmapMixerD3DWnd.h"

class CBitmapMixerBase
{
public:
    virtual ~CBitmapMixerBase() = default;

    virtual HRESULT Attach(IUnknown* pRenderer) = 0;

    // Each gives E_NOINTERFACE until Attach has succeeded.
    HRESULT ClearBitmap();
    HRESULT SetBitmap(IQVPCBitmapMixerSetup* pSetup);
    HRESULT UpdateBitmap(DWORD dwUpdateKind);

protected:
    CBitmapMixerD3DWnd& Window() { return m_window; }

private:
    virtual bool IsAttached() const = 0;
    virtual HRESULT Hide() = 0;
    virtual HRESULT ShowPixels(const PixelArray& pixels, const BitmapBlending& blending) = 0;
    virtual HRESULT ShowSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending) = 0;
    virtual HRESULT ShowDeviceContext(HDC hdc, const BitmapBlending& blending) = 0;
    virtual HRESULT UpdateBlending(QVPCBitmapUpdate kind, const BitmapBlending& blending) = 0;

    HRESULT ShowSetup();

    CGdiplusSession m_gdiplus;
    CComPtr<IQVPCBitmapMixerSetup> m_pSetup;
    CBitmapMixerD3DWnd m_window;
};
