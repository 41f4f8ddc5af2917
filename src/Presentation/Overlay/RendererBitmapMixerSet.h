// Lays overlays over a content handler's video without the handler knowing which renderer its graph holds: every call
// finds the renderer anew and goes to that renderer's alpha-bitmap adapter or bitmap mixer.
#pragma once

#include "Presentation/Overlay/AlphaBitmapEVR.h"
#include "Presentation/Overlay/AlphaBitmapVMR.h"
#include "Presentation/Overlay/BitmapMixerEVR.h"
#include "Presentation/Overlay/BitmapMixerVMR.h"

#include <array>
#include <functional>
#include <mutex>

class RendererBitmapMixerSet
{
public:
    // Hands out an interface of the first filter of the current graph that answers it.
    using InterfaceCache = std::function<HRESULT(REFIID iid, void** ppInterface)>;

    void SetInterfaceCache(InterfaceCache findFilterInterface);

    // Each gives E_NOINTERFACE without a cache, or when the graph has no renderer that mixes bitmaps.
    HRESULT ClearAlphaBitmap();
    HRESULT SetAlphaBitmap(IQVPCAlphaBitmapParams* pParams);
    HRESULT GetAlphaBitmapParameters(IQVPCAlphaBitmapParams** ppParams);
    HRESULT UpdateAlphaBitmapParameters(IQVPCAlphaBitmapParams* pParams);
    HRESULT ClearBitmap();
    HRESULT SetBitmap(IQVPCBitmapMixerSetup* pSetup);
    HRESULT UpdateBitmap(DWORD dwUpdateKind);

private:
    struct RendererEntry
    {
        IID iid;
        CAlphaBitmapBase* pAlphaBitmap;
        CBitmapMixerBase* pMixer;
    };

    template <class TTarget, class... TArgs>
    HRESULT Dispatch(TTarget* RendererEntry::*target, HRESULT (TTarget::*operation)(TArgs...), TArgs... args);

    std::recursive_mutex m_lock; // Serialises the host's threads; the adapters and mixers have no lock.
    InterfaceCache m_findFilterInterface;
    CAlphaBitmapEVR m_alphaBitmapEVR;
    CAlphaBitmapVMR7 m_alphaBitmapVMR7;
    CAlphaBitmapVMR9 m_alphaBitmapVMR9;
    CBitmapMixerEVR m_mixerEVR;
    CBitmapMixerVMR7 m_mixerVMR7;
    CBitmapMixerVMR9 m_mixerVMR9;

    // In order of priority.
    const std::array<RendererEntry, 3> m_renderers{{
        {__uuidof(IVMRMixerBitmap), &m_alphaBitmapVMR7, &m_mixerVMR7},
        {__uuidof(IVMRMixerBitmap9), &m_alphaBitmapVMR9, &m_mixerVMR9},
        {__uuidof(IMFGetService), &m_alphaBitmapEVR, &m_mixerEVR},
    }};
};
