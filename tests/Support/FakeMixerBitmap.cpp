#include "Support/FakeMixerBitmap.h"

namespace Support
{
namespace
{
template <class VmrBitmap>
MixerBitmapCall Describe(MixerBitmapCall::Method method, const VmrBitmap& bitmap)
{
    const auto& [left, top, right, bottom] = bitmap.rDest;
    return {method,        bitmap.dwFlags,   nullptr, nullptr, bitmap.rSrc, {left, top, right, bottom},
            bitmap.fAlpha, bitmap.clrSrcKey, 0,       {}};
}

template <class Interface>
HRESULT HandOut(Interface* pInterface, void** ppv)
{
    *ppv = CComPtr(pInterface).Detach();
    return S_OK;
}
} // namespace

HRESULT FakeMixerBitmap::QueryVmrInterface(REFIID iid, void** ppv)
{
    if (m_kind == RendererKind::Vmr7 && iid == __uuidof(IVMRMixerBitmap))
        return HandOut<IVMRMixerBitmap>(this, ppv);
    if (m_kind == RendererKind::Vmr9 && iid == __uuidof(IVMRMixerBitmap9))
        return HandOut<IVMRMixerBitmap9>(this, ppv);
    return E_NOINTERFACE;
}

STDMETHODIMP FakeMixerBitmap::GetService(REFGUID service, REFIID iid, void** ppv)
{
    const bool served =
        m_kind == RendererKind::Evr && service == MR_VIDEO_MIXER_SERVICE && iid == __uuidof(IMFVideoMixerBitmap);
    return served ? HandOut<IMFVideoMixerBitmap>(this, ppv) : MF_E_UNSUPPORTED_SERVICE;
}

void FakeMixerBitmap::KeepPicture(HDC hdc, IDirect3DSurface9* pSurface)
{
    last.hdc = hdc;
    last.surface = pSurface;
    if (pSurface)
    {
        last.pixels = ReadPixels(pSurface);
        return;
    }
    for (int i = 0; hdc && i < 4; ++i)
    {
        const COLORREF color = GetPixel(hdc, i % 2, i / 2);
        last.pixels.push_back(D3DCOLOR_ARGB(0, GetRValue(color), GetGValue(color), GetBValue(color)));
    }
}

HRESULT FakeMixerBitmap::Keep(MixerBitmapCall::Method method, const VMRALPHABITMAP& bitmap)
{
    m_vmr7 = bitmap;
    last = Describe(method, bitmap);
    KeepPicture(bitmap.hdc, nullptr);
    return S_OK;
}

HRESULT FakeMixerBitmap::Keep(MixerBitmapCall::Method method, const VMR9AlphaBitmap& bitmap)
{
    m_vmr9 = bitmap;
    last = Describe(method, bitmap);
    last.filterMode = bitmap.dwFilterMode;
    KeepPicture(bitmap.hdc, bitmap.pDDS);
    return S_OK;
}

STDMETHODIMP FakeMixerBitmap::GetAlphaBitmapParameters(VMRALPHABITMAP* p)
{
    *p = m_vmr7;
    return S_OK;
}

STDMETHODIMP FakeMixerBitmap::GetAlphaBitmapParameters(VMR9AlphaBitmap* p)
{
    *p = m_vmr9;
    return S_OK;
}

STDMETHODIMP FakeMixerBitmap::GetAlphaBitmapParameters(MFVideoAlphaBitmapParams* p)
{
    *p = m_evr;
    return S_OK;
}

STDMETHODIMP FakeMixerBitmap::SetAlphaBitmap(const MFVideoAlphaBitmap* p)
{
    UpdateAlphaBitmapParameters(&p->params);
    last.method = MixerBitmapCall::Set;
    KeepPicture(p->GetBitmapFromDC ? p->bitmap.hdc : nullptr, p->GetBitmapFromDC ? nullptr : p->bitmap.pDDS);
    return S_OK;
}

STDMETHODIMP FakeMixerBitmap::UpdateAlphaBitmapParameters(const MFVideoAlphaBitmapParams* p)
{
    m_evr = *p;
    last = {MixerBitmapCall::Update, p->dwFlags, nullptr, nullptr, p->rcSrc, p->nrcDest, p->fAlpha, p->clrSrcKey,
            p->dwFilterMode,         {}};
    return S_OK;
}

STDMETHODIMP FakeMixerBitmap::ClearAlphaBitmap()
{
    last = {};
    last.method = MixerBitmapCall::Clear;
    return S_OK;
}
} // namespace Support
