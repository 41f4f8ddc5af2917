/*
 * Implements one adapter for both renderer versions, with the traits supplying the interface,
 * structure, surface type and flag table. SetAlphaBitmap and UpdateAlphaBitmapParameters share
 * Send, which reads the parameters into a record, fills the renderer's structure and calls the
 * chosen method. GetAlphaBitmapParameters goes the opposite way, and Attach must succeed before
 * any of them.
 */
#include "Presentation/Overlay/AlphaBitmapVMR.h"

template <class TTraits>
HRESULT CAlphaBitmapVMR<TTraits>::Attach(IUnknown* pRenderer)
{
    return AttachVMRMixer(pRenderer, m_pMixerBitmap);
}

template <class TTraits>
HRESULT CAlphaBitmapVMR<TTraits>::ClearAlphaBitmap()
{
    // Checked first so that an adapter without a renderer gives E_POINTER, and only an attached
    // one gives the base class's E_NOTIMPL.
    QV_RETURN_IF_NULL(m_pMixerBitmap);
    return CAlphaBitmapBase::ClearAlphaBitmap();
}

template <class TTraits>
HRESULT CAlphaBitmapVMR<TTraits>::SetAlphaBitmap(IQVPCAlphaBitmapParams* pParams)
{
    return Send(pParams, &TTraits::MixerBitmap::SetAlphaBitmap);
}

template <class TTraits>
HRESULT CAlphaBitmapVMR<TTraits>::UpdateAlphaBitmapParameters(IQVPCAlphaBitmapParams* pParams)
{
    return Send(pParams, &TTraits::MixerBitmap::UpdateAlphaBitmapParameters);
}

template <class TTraits>
template <class TMethod>
HRESULT CAlphaBitmapVMR<TTraits>::Send(IQVPCAlphaBitmapParams* pParams, TMethod method)
{
    QV_RETURN_IF_NULL(m_pMixerBitmap);
    AlphaBitmapRecord record;
    QV_RETURN_IF_FAILED(record.ReadFrom(pParams));

    CComPtr<typename TTraits::Surface> pSurface;
    if (record.pBitmap)
    {
        const HRESULT hrSurface =
            record.pBitmap->QueryInterface(TTraits::kSurfaceIid, reinterpret_cast<void**>(&pSurface));
        // Where the traits don't refuse other objects, a failed query leaves pSurface null and the
        // call goes on without a surface.
        if (TTraits::kRefusesOtherSurfaces)
            QV_RETURN_IF_FAILED_EXPR(hrSurface);
    }

    typename TTraits::AlphaBitmap bitmap{};
    bitmap.dwFlags = ToRendererFlags(record.dwFlags, TTraits::kFlags);
    bitmap.hdc = record.hdc;
    bitmap.pDDS = pSurface;
    bitmap.rSrc = record.rcSource;
    CopyNormalizedRect(record.nrcDest, bitmap.rDest);
    bitmap.fAlpha = record.fAlpha;
    bitmap.clrSrcKey = record.clrKey;
    // The VMR7 structure has no such field; if constexpr drops the assignment so that the template
    // still compiles for it.
    if constexpr (TTraits::kHasFilterMode)
        bitmap.dwFilterMode = record.dwFilterMode;
    // The raw pointer is needed because the smart pointer has no ->* operator.
    return QV_LOG_IF_FAILED((m_pMixerBitmap.p->*method)(&bitmap));
}

template <class TTraits>
HRESULT CAlphaBitmapVMR<TTraits>::GetAlphaBitmapParameters(IQVPCAlphaBitmapParams** ppParams)
{
    QV_RETURN_IF_NULL(m_pMixerBitmap);
    QV_RETURN_IF_NULL_OUT(ppParams);
    *ppParams = nullptr;

    typename TTraits::AlphaBitmap bitmap{};
    QV_RETURN_IF_FAILED(m_pMixerBitmap->GetAlphaBitmapParameters(&bitmap));

    AlphaBitmapRecord record;
    record.dwFlags = ToRecordFlags(bitmap.dwFlags, TTraits::kFlags);
    record.hdc = bitmap.hdc;
    if (bitmap.pDDS)
        QV_RETURN_IF_FAILED(bitmap.pDDS->QueryInterface(IID_PPV_ARGS(&record.pBitmap)));
    record.fAlpha = bitmap.fAlpha;
    record.rcSource = bitmap.rSrc;
    CopyNormalizedRect(bitmap.rDest, record.nrcDest);
    record.clrKey = bitmap.clrSrcKey;
    if constexpr (TTraits::kHasFilterMode)
        record.dwFilterMode = bitmap.dwFilterMode;
    return record.CreateParams(ppParams);
}

// The template bodies exist only here and the header declares these instances extern, so another
// traits class needs a line in both places to link.
template class CAlphaBitmapVMR<VMR7Traits>;
template class CAlphaBitmapVMR<VMR9Traits>;
