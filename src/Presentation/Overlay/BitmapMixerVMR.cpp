/*
 * Fills the VMR's own alpha bitmap structure and leaves the colour keying to the renderer.
 * Describe sets the values common to a show and an update, and Send adds the source flag and
 * source rectangle. The template holds what the VMR7 and VMR9 share, while the derived classes
 * decide in SendSurface whether a surface goes out as itself or as a device context.
 */
#include "Presentation/Overlay/BitmapMixerVMR.h"

template <class TTraits>
HRESULT CBitmapMixerVMR<TTraits>::Attach(IUnknown* pRenderer)
{
    QV_RETURN_IF_NULL(pRenderer);
    return AttachVMRMixer(pRenderer, m_pMixerBitmap);
}

template <class TTraits>
auto CBitmapMixerVMR<TTraits>::Describe(const BitmapBlending& blending) -> AlphaBitmap
{
    AlphaBitmap bitmap{};
    // RGB24 and RGB32 get the key flag; ARGB32 gets 0, so the key value copied next has no effect.
    bitmap.dwFlags = IsColorKeyedFormat(blending.dwPixelFormat) ? TTraits::kColorKey : 0;
    bitmap.clrSrcKey = blending.clrKey;
    bitmap.fAlpha = blending.fAlpha;
    CopyNormalizedRect(blending.nrcDest, bitmap.rDest);
    return bitmap;
}

template <class TTraits>
HRESULT CBitmapMixerVMR<TTraits>::Send(AlphaBitmap bitmap, DWORD dwSourceFlags, const BitmapBlending& blending)
{
    // Adds to the flags, so that a key flag from Describe survives.
    bitmap.dwFlags |= dwSourceFlags;
    bitmap.rSrc = blending.rcSource;
    return QV_LOG_IF_FAILED(m_pMixerBitmap->SetAlphaBitmap(&bitmap));
}

template <class TTraits>
HRESULT CBitmapMixerVMR<TTraits>::Hide()
{
    AlphaBitmap bitmap{};
    bitmap.dwFlags = TTraits::kDisable;
    return QV_LOG_IF_FAILED(m_pMixerBitmap->SetAlphaBitmap(&bitmap));
}

template <class TTraits>
HRESULT CBitmapMixerVMR<TTraits>::ShowPixels(const PixelArray& pixels, const BitmapBlending& blending)
{
    // Loaded without applying the key, since Describe flags it for the renderer.
    QV_RETURN_IF_FAILED(Window().LoadPixels(pixels));
    CComPtr<IDirect3DSurface9> pSurface;
    QV_RETURN_IF_FAILED(Window().GetSurface(&pSurface));
    return SendSurface(pSurface, blending);
}

template <class TTraits>
HRESULT CBitmapMixerVMR<TTraits>::UpdateBlending(QVPCBitmapUpdate, const BitmapBlending& blending)
{
    // The kind is ignored: an alpha update also carries the setup's current destination and colour
    // key.
    AlphaBitmap bitmap = Describe(blending);
    return QV_LOG_IF_FAILED(m_pMixerBitmap->UpdateAlphaBitmapParameters(&bitmap));
}

// The header declares both instantiations extern and the bodies are here, so other users of the
// template link against these two.
template class CBitmapMixerVMR<VMR7Traits>;
template class CBitmapMixerVMR<VMR9Traits>;

HRESULT CBitmapMixerVMR7::ShowSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending)
{
    // The device context of a host's surface has no alpha, so the colour key applies whatever format the host names.
    BitmapBlending keyed = blending;
    keyed.dwPixelFormat = QVPCPixelFormat_RGB32;
    return SendSurface(pSurface, keyed);
}

HRESULT CBitmapMixerVMR7::ShowDeviceContext(HDC hdc, const BitmapBlending& blending)
{
    AlphaBitmap bitmap = Describe(blending);
    bitmap.hdc = hdc;
    return Send(bitmap, VMRBITMAP_HDC, blending);
}

HRESULT CBitmapMixerVMR7::SendSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending)
{
    HDC hdc = nullptr;
    QV_RETURN_IF_FAILED(pSurface->GetDC(&hdc));
    // The device context must last until SetAlphaBitmap has returned, and the surface needs it
    // back on failure too.
    const ScopeExit releaseDeviceContext([&] { pSurface->ReleaseDC(hdc); });
    return ShowDeviceContext(hdc, blending);
}

HRESULT CBitmapMixerVMR9::ShowSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending)
{
    return SendSurface(pSurface, blending);
}

HRESULT CBitmapMixerVMR9::ShowDeviceContext(HDC hdc, const BitmapBlending& blending)
{
    AlphaBitmap bitmap = Describe(blending);
    bitmap.hdc = hdc;
    return Send(bitmap, VMR9AlphaBitmap_hDC, blending);
}

HRESULT CBitmapMixerVMR9::SendSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending)
{
    AlphaBitmap bitmap = Describe(blending);
    bitmap.pDDS = pSurface;
    return Send(bitmap, VMR9AlphaBitmap_EntireDDS, blending);
}
