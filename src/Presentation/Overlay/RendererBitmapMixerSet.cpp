#include "Presentation/Overlay/RendererBitmapMixerSet.h"

template <class TTarget, class... TArgs>
HRESULT RendererBitmapMixerSet::Dispatch(TTarget* RendererEntry::*target, HRESULT (TTarget::*operation)(TArgs...),
                                         TArgs... args)
try
{
    const std::scoped_lock lock(m_lock);
    QV_RETURN_IF_FALSE(m_findFilterInterface != nullptr, E_NOINTERFACE);

    for (const RendererEntry& renderer : m_renderers)
    {
        CComPtr<IUnknown> pRenderer;
        if (FAILED(m_findFilterInterface(renderer.iid, reinterpret_cast<void**>(&pRenderer))) || !pRenderer)
            continue;

        TTarget* const pTarget = renderer.*target;
        QV_RETURN_IF_FALSE(SUCCEEDED(pTarget->Attach(pRenderer)), E_NOINTERFACE);
        return (pTarget->*operation)(args...);
    }
    return E_NOINTERFACE;
}
QV_CATCH_RETURN()

void RendererBitmapMixerSet::SetInterfaceCache(InterfaceCache findFilterInterface)
{
    const std::scoped_lock lock(m_lock);
    m_findFilterInterface = std::move(findFilterInterface);
}

HRESULT RendererBitmapMixerSet::ClearAlphaBitmap()
{
    return Dispatch(&RendererEntry::pAlphaBitmap, &CAlphaBitmapBase::ClearAlphaBitmap);
}

HRESULT RendererBitmapMixerSet::SetAlphaBitmap(IQVPCAlphaBitmapParams* pParams)
{
    return Dispatch(&RendererEntry::pAlphaBitmap, &CAlphaBitmapBase::SetAlphaBitmap, pParams);
}

HRESULT RendererBitmapMixerSet::GetAlphaBitmapParameters(IQVPCAlphaBitmapParams** ppParams)
{
    if (ppParams)
        *ppParams = nullptr;
    return Dispatch(&RendererEntry::pAlphaBitmap, &CAlphaBitmapBase::GetAlphaBitmapParameters, ppParams);
}

HRESULT RendererBitmapMixerSet::UpdateAlphaBitmapParameters(IQVPCAlphaBitmapParams* pParams)
{
    return Dispatch(&RendererEntry::pAlphaBitmap, &CAlphaBitmapBase::UpdateAlphaBitmapParameters, pParams);
}

HRESULT RendererBitmapMixerSet::ClearBitmap()
{
    return Dispatch(&RendererEntry::pMixer, &CBitmapMixerBase::ClearBitmap);
}

HRESULT RendererBitmapMixerSet::SetBitmap(IQVPCBitmapMixerSetup* pSetup)
{
    return Dispatch(&RendererEntry::pMixer, &CBitmapMixerBase::SetBitmap, pSetup);
}

HRESULT RendererBitmapMixerSet::UpdateBitmap(DWORD dwUpdateKind)
{
    return Dispatch(&RendererEntry::pMixer, &CBitmapMixerBase::UpdateBitmap, dwUpdateKind);
}
