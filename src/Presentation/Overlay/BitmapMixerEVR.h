// The bitmap mixer of the Enhanced Video Renderer, which always gets a surface with the colour key turned into alpha.
#pragma once

#include "Presentation/Overlay/BitmapMixerBase.h"
#include "Presentation/Overlay/RendererMixer.h"

class CBitmapMixerEVR : public CBitmapMixerBase
{
public:
    HRESULT Attach(IUnknown* pRenderer) override;

private:
    bool IsAttached() const override { return m_pMixerBitmap != nullptr; }
    HRESULT Hide() override;
    HRESULT ShowPixels(const PixelArray& pixels, const BitmapBlending& blending) override;
    HRESULT ShowSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending) override;
    HRESULT ShowDeviceContext(HDC hdc, const BitmapBlending& blending) override;
    HRESULT UpdateBlending(QVPCBitmapUpdate kind, const BitmapBlending& blending) override;

    HRESULT SendLoadedSurface(const BitmapBlending& blending);
    HRESULT SendSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending);

    CComPtr<IMFVideoMixerBitmap> m_pMixerBitmap;
};
