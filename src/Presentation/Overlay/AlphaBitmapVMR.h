// The alpha-bitmap adapters of the Video Mixing Renderers 7 and 9, which cannot clear a bitmap.
#pragma once

#include "Presentation/Overlay/AlphaBitmapBase.h"
#include "Presentation/Overlay/VMRTraits.h"

template <class TTraits>
class CAlphaBitmapVMR : public CAlphaBitmapBase
{
public:
    HRESULT ClearAlphaBitmap() override;
    HRESULT SetAlphaBitmap(IQVPCAlphaBitmapParams* pParams) override;
    HRESULT GetAlphaBitmapParameters(IQVPCAlphaBitmapParams** ppParams) override;
    HRESULT UpdateAlphaBitmapParameters(IQVPCAlphaBitmapParams* pParams) override;
    HRESULT Attach(IUnknown* pRenderer) override;

private:
    // Calls one of the renderer's two methods that take its alpha-bitmap structure.
    template <class TMethod>
    HRESULT Send(IQVPCAlphaBitmapParams* pParams, TMethod method);

    CComPtr<typename TTraits::MixerBitmap> m_pMixerBitmap;
};

using CAlphaBitmapVMR7 = CAlphaBitmapVMR<VMR7Traits>;
using CAlphaBitmapVMR9 = CAlphaBitmapVMR<VMR9Traits>;

extern template class CAlphaBitmapVMR<VMR7Traits>;
extern template class CAlphaBitmapVMR<VMR9Traits>;
