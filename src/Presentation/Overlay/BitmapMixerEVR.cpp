/*
 * Feeds the EVR's mixer with surfaces whose transparency is in their alpha channel. Pixel arrays,
 * device contexts and surfaces other than ARGB32 are copied through Window(), where a key becomes
 * alpha; an ARGB32 surface of the host goes to the mixer directly. Each way of showing a bitmap
 * ends in SendSurface, which sends the surface together with alpha, source and destination. Attach
 * must have succeeded first, since the other methods use the mixer pointer without a check of
 * their own.
 */
#include "Presentation/Overlay/BitmapMixerEVR.h"

HRESULT CBitmapMixerEVR::Attach(IUnknown* pRenderer)
{
    QV_RETURN_IF_NULL(pRenderer);
    return AttachEVRMixer(pRenderer, m_pMixerBitmap);
}

HRESULT CBitmapMixerEVR::Hide()
{
    return QV_LOG_IF_FAILED(m_pMixerBitmap->ClearAlphaBitmap());
}

HRESULT CBitmapMixerEVR::ShowPixels(const PixelArray& pixels, const BitmapBlending& blending)
{
    QV_RETURN_IF_FAILED(Window().LoadPixelsWithColorKey(pixels, blending.clrKey));
    return SendLoadedSurface(blending);
}

HRESULT CBitmapMixerEVR::ShowSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending)
{
    if (blending.dwPixelFormat == QVPCPixelFormat_ARGB32)
        return SendSurface(pSurface, blending);

    QV_RETURN_IF_FAILED(Window().LoadSurfaceWithColorKey(pSurface, blending.clrKey));
    return SendLoadedSurface(blending);
}

HRESULT CBitmapMixerEVR::ShowDeviceContext(HDC hdc, const BitmapBlending& blending)
{
    if (blending.dwPixelFormat == QVPCPixelFormat_ARGB32)
        QV_RETURN_IF_FAILED(Window().LoadDeviceContext(hdc));
    else
        QV_RETURN_IF_FAILED(Window().LoadDeviceContextWithColorKey(hdc, blending.clrKey));
    return SendLoadedSurface(blending);
}

// The flag names the one value that changes, and the mixer keeps the rest. The colour key is
// already part of the surface's alpha, so a new key takes a full update, which loads the bitmap
// again.
HRESULT CBitmapMixerEVR::UpdateBlending(QVPCBitmapUpdate kind, const BitmapBlending& blending)
{
    MFVideoAlphaBitmapParams params{};
    params.clrSrcKey = blending.clrKey;
    if (kind == QVPCBitmapUpdate_Alpha)
    {
        params.dwFlags = MFVideoAlphaBitmap_Alpha;
        params.fAlpha = blending.fAlpha;
    }
    else
    {
        params.dwFlags = MFVideoAlphaBitmap_DestRect;
        CopyNormalizedRect(blending.nrcDest, params.nrcDest);
    }
    return QV_LOG_IF_FAILED(m_pMixerBitmap->UpdateAlphaBitmapParameters(&params));
}

HRESULT CBitmapMixerEVR::SendLoadedSurface(const BitmapBlending& blending)
{
    CComPtr<IDirect3DSurface9> pSurface;
    QV_RETURN_IF_FAILED(Window().GetSurface(&pSurface));
    return SendSurface(pSurface, blending);
}

HRESULT CBitmapMixerEVR::SendSurface(IDirect3DSurface9* pSurface, const BitmapBlending& blending)
{
    MFVideoAlphaBitmap bitmap{};
    bitmap.GetBitmapFromDC = FALSE;
    bitmap.bitmap.pDDS = pSurface;
    // No colour-key flag is set, because the surface's alpha already carries the key.
    bitmap.params.dwFlags = MFVideoAlphaBitmap_EntireDDS | MFVideoAlphaBitmap_SrcRect | MFVideoAlphaBitmap_DestRect |
                            MFVideoAlphaBitmap_Alpha;
    bitmap.params.fAlpha = blending.fAlpha;
    bitmap.params.rcSrc = blending.rcSource;
    CopyNormalizedRect(blending.nrcDest, bitmap.params.nrcDest);
    return QV_LOG_IF_FAILED(m_pMixerBitmap->SetAlphaBitmap(&bitmap));
}
