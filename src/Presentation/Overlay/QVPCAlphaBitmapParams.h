// The renderer-neutral description of a static bitmap that a host lays over the video. No value is checked.
#pragma once

#include "Presentation/Overlay/OverlayRecord.h"
#include "Public/Overlay.h"

// Holds the values of a static bitmap until they are read back. Each accessor takes the lock for
// its one field, so a reader who needs several values can see some from before and some from after
// another thread's puts.
class CQVPCAlphaBitmapParams : public COverlayRecord, public IQVPCAlphaBitmapParams
{
public:
    BEGIN_COM_MAP(CQVPCAlphaBitmapParams)
        COM_INTERFACE_ENTRY(IQVPCAlphaBitmapParams)
    END_COM_MAP()

    STDMETHODIMP get_Flags(DWORD* pdwFlags) override { return Get(m_dwFlags, pdwFlags); }
    STDMETHODIMP put_Flags(DWORD dwFlags) override { return Put(m_dwFlags, dwFlags); }
    STDMETHODIMP get_HDC(HDC* phdc) override { return Get(m_hdc, phdc); }
    STDMETHODIMP put_HDC(HDC hdc) override { return Put(m_hdc, hdc); }
    STDMETHODIMP get_Bitmap(IUnknown** ppBitmap) override;
    // Wrapped because Put needs both arguments of one type. The assignment adds a reference for
    // the record and releases the former bitmap; null empties the field.
    STDMETHODIMP put_Bitmap(IUnknown* pBitmap) override { return Put(m_pBitmap, CComPtr<IUnknown>(pBitmap)); }
    STDMETHODIMP get_SourceRect(RECT* prcSource) override { return Get(m_rcSource, prcSource); }
    STDMETHODIMP put_SourceRect(RECT rcSource) override { return Put(m_rcSource, rcSource); }
    STDMETHODIMP get_DestRect(QVPCNormalizedRect* pnrcDest) override { return Get(m_nrcDest, pnrcDest); }
    STDMETHODIMP put_DestRect(QVPCNormalizedRect nrcDest) override { return Put(m_nrcDest, nrcDest); }
    STDMETHODIMP get_Alpha(FLOAT* pfAlpha) override { return Get(m_fAlpha, pfAlpha); }
    STDMETHODIMP put_Alpha(FLOAT fAlpha) override { return Put(m_fAlpha, fAlpha); }
    STDMETHODIMP get_ColorKey(COLORREF* pclrKey) override { return Get(m_clrKey, pclrKey); }
    STDMETHODIMP put_ColorKey(COLORREF clrKey) override { return Put(m_clrKey, clrKey); }
    STDMETHODIMP get_FilterMode(DWORD* pdwFilterMode) override { return Get(m_dwFilterMode, pdwFilterMode); }
    STDMETHODIMP put_FilterMode(DWORD dwFilterMode) override { return Put(m_dwFilterMode, dwFilterMode); }

private:
    DWORD m_dwFlags = 0;
    // A plain handle that the record neither owns nor deletes, so the host must keep it alive.
    HDC m_hdc = nullptr;
    CComPtr<IUnknown> m_pBitmap;
    RECT m_rcSource{};
    QVPCNormalizedRect m_nrcDest{};
    FLOAT m_fAlpha = 0.0f;
    // Magenta, 0x00FF00FF as a COLORREF.
    COLORREF m_clrKey = RGB(0xFF, 0x00, 0xFF);
    DWORD m_dwFilterMode = 0;
};
