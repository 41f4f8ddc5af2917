// The description of an overlay that the bitmap mixers convert for the renderer: a pixel array, a Direct3D surface or
// a device context, with its format, transparency and position. No value is checked.
#pragma once

#include "Presentation/Overlay/OverlayRecord.h"
#include "Public/Overlay.h"

// Keeps the values a host puts until a mixer reads them on SetBitmap or UpdateBitmap; a put alone
// changes nothing on screen. Each call locks for one field, so the host has to finish its puts
// before it asks for the update, or the mixer may read a mixture of old and new values.
class CQVPCBitmapMixerSetup : public COverlayRecord, public IQVPCBitmapMixerSetup
{
public:
    BEGIN_COM_MAP(CQVPCBitmapMixerSetup)
        COM_INTERFACE_ENTRY(IQVPCBitmapMixerSetup)
    END_COM_MAP()

    STDMETHODIMP put_BitmapSource(DWORD dwSource) override { return Put(m_dwSource, dwSource); }
    STDMETHODIMP get_BitmapSource(DWORD* pdwSource) override { return Get(m_dwSource, pdwSource); }
    STDMETHODIMP put_BitmapData(VARIANT varData) override;
    STDMETHODIMP get_BitmapData(VARIANT* pvarData) override;
    STDMETHODIMP put_SourceRect(RECT rcSource) override { return Put(m_rcSource, rcSource); }
    STDMETHODIMP get_SourceRect(RECT* prcSource) override { return Get(m_rcSource, prcSource); }
    STDMETHODIMP put_DestRect(QVPCNormalizedRect nrcDest) override { return Put(m_nrcDest, nrcDest); }
    STDMETHODIMP get_DestRect(QVPCNormalizedRect* pnrcDest) override { return Get(m_nrcDest, pnrcDest); }
    STDMETHODIMP put_Alpha(FLOAT fAlpha) override { return Put(m_fAlpha, fAlpha); }
    STDMETHODIMP get_Alpha(FLOAT* pfAlpha) override { return Get(m_fAlpha, pfAlpha); }
    STDMETHODIMP put_ColorKey(COLORREF clrKey) override { return Put(m_clrKey, clrKey); }
    STDMETHODIMP get_ColorKey(COLORREF* pclrKey) override { return Get(m_clrKey, pclrKey); }
    STDMETHODIMP put_Height(DWORD dwHeight) override { return Put(m_dwHeight, dwHeight); }
    STDMETHODIMP get_Height(DWORD* pdwHeight) override { return Get(m_dwHeight, pdwHeight); }
    STDMETHODIMP put_Width(DWORD dwWidth) override { return Put(m_dwWidth, dwWidth); }
    STDMETHODIMP get_Width(DWORD* pdwWidth) override { return Get(m_dwWidth, pdwWidth); }
    STDMETHODIMP put_PixelFormat(DWORD dwPixelFormat) override { return Put(m_dwPixelFormat, dwPixelFormat); }
    STDMETHODIMP get_PixelFormat(DWORD* pdwPixelFormat) override { return Get(m_dwPixelFormat, pdwPixelFormat); }

private:
    DWORD m_dwSource = QVPCBitmapSource_PixelArray;
    RECT m_rcSource{};
    QVPCNormalizedRect m_nrcDest{};
    // Fully transparent until the host puts another value, so a setup left at its defaults shows
    // nothing.
    FLOAT m_fAlpha = 0.0f;
    // Black. The default RGB24 counts as colour-keyed, so black pixels are the transparent ones
    // until the host changes the key or the format.
    COLORREF m_clrKey = 0;
    // Starts empty and clears itself with the record, which frees an array or releases an
    // interface.
    CComVariant m_varData;
    DWORD m_dwHeight = 0;
    DWORD m_dwWidth = 0;
    DWORD m_dwPixelFormat = QVPCPixelFormat_RGB24;
};
