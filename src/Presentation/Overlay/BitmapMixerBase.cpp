/*
 * Reads the host's setup afresh on each show or update and passes the result to the
 * renderer-specific overrides. SetBitmap and a full update go through ShowSetup, which picks the
 * override by bitmap source; alpha and destination updates go to UpdateBlending without reading
 * the bitmap again. The overrides can rely on an attached mixer, because the public methods check
 * IsAttached first.
 */
#include "Presentation/Overlay/BitmapMixerBase.h"

#include "RuntimeLogger/Log.h"

HRESULT CBitmapMixerBase::ClearBitmap()
{
    QV_RETURN_IF_FALSE(IsAttached(), E_NOINTERFACE);
    const HRESULT hr = Hide();
    m_pSetup.Release();
    return hr;
}

HRESULT CBitmapMixerBase::SetBitmap(IQVPCBitmapMixerSetup* pSetup)
{
    QV_RETURN_IF_NULL(pSetup);
    // Kept before the attachment check, so a call that gives E_NOINTERFACE still replaces the
    // setup.
    m_pSetup = pSetup;
    QV_RETURN_IF_FALSE(IsAttached(), E_NOINTERFACE);
    return ShowSetup();
}

HRESULT CBitmapMixerBase::UpdateBitmap(DWORD dwUpdateKind)
{
    QV_RETURN_IF_FALSE(IsAttached() && m_pSetup != nullptr, E_NOINTERFACE);
    if (dwUpdateKind == QVPCBitmapUpdate_All)
        return ShowSetup();
    // Other kinds succeed without reaching the renderer.
    if (dwUpdateKind != QVPCBitmapUpdate_Alpha && dwUpdateKind != QVPCBitmapUpdate_DestRect)
        return S_OK;

    BitmapBlending blending;
    QV_RETURN_IF_FAILED(blending.ReadFrom(m_pSetup));
    return UpdateBlending(static_cast<QVPCBitmapUpdate>(dwUpdateKind), blending);
}

HRESULT CBitmapMixerBase::ShowSetup()
{
    DWORD dwSource = 0;
    QV_RETURN_IF_FAILED(m_pSetup->get_BitmapSource(&dwSource));
    BitmapBlending blending;
    QV_RETURN_IF_FAILED(blending.ReadFrom(m_pSetup));

    switch (dwSource)
    {
    case QVPCBitmapSource_DeviceContext: {
        HDC hdc = nullptr;
        QV_RETURN_IF_FAILED(ReadDeviceContext(m_pSetup, &hdc));
        return ShowDeviceContext(hdc, blending);
    }
    case QVPCBitmapSource_Surface: {
        CComPtr<IDirect3DSurface9> pSurface;
        QV_RETURN_IF_FAILED(ReadSurface(m_pSetup, &pSurface));
        return ShowSurface(pSurface, blending);
    }
    case QVPCBitmapSource_PixelArray: {
        PixelArray pixels;
        QV_RETURN_IF_FAILED(ReadPixelArray(m_pSetup, &pixels));
        return ShowPixels(pixels, blending);
    }
    default:
        return S_OK;
    }
}
