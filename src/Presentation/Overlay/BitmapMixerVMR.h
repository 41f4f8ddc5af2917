// The bitmap mixers of the Video Mixing Renderers, which apply the colour key themselves. The VMR9 takes a surface or
// a device context, the VMR7 always gets a device context.
#pragma once

#include "Presentation/Overlay/BitmapMixerBase.h"
#include "Presentation/Overlay/VMRTraits.h"

template <class TTraits>
class CBitmapMixerVMR : public CBitmapMixerBase
{
public:
    HRESULT Attach(IUnknown* pRenderer) override;

protected:
    using AlphaBitmap = typename TTraits::AlphaBitmap;

    // A structure with the colour key, its flag where the pixel format has one, the alpha value and the destination.
    static AlphaBitmap Describe(const BitmapBlending& blending);

    HRESULT Send(AlphaBitmap bitmap, DWORD dwSourceFlags, const BitmapBlending& blending);

private:
    virtual HRESULT SendSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending) = 0;

    bool IsAttached() const override { return m_pMixerBitmap != nullptr; }
    HRESULT Hide() override;
    HRESULT ShowPixels(const PixelArray& pixels, const BitmapBlending& blending) override;
    HRESULT UpdateBlending(QVPCBitmapUpdate kind, const BitmapBlending& blending) override;

    CComPtr<typename TTraits::MixerBitmap> m_pMixerBitmap;
};

extern template class CBitmapMixerVMR<VMR7Traits>;
extern template class CBitmapMixerVMR<VMR9Traits>;

class CBitmapMixerVMR7 : public CBitmapMixerVMR<VMR7Traits>
{
    HRESULT ShowSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending) override;
    HRESULT ShowDeviceContext(HDC hdc, const BitmapBlending& blending) override;
    HRESULT SendSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending) override;
};

class CBitmapMixerVMR9 : public CBitmapMixerVMR<VMR9Traits>
{
    HRESULT ShowSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending) override;
    HRESULT ShowDeviceContext(HDC hdc, const BitmapBlending& blending) override;
    HRESULT SendSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending) override;
};
