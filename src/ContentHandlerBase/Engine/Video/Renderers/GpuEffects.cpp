/*
 * Goes through one table of effects and installs those wanted, either as transforms in a topology
 * or as links in front of the VMR-9's notification object. Each table row names the setting, the
 * two classes and the controls to cache, so both paths share the choice and the order. Failures to
 * create or link an effect are not reported to the caller; the remaining effects are still tried.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/GpuEffects.h"

#include "ContentHandlerBase/Engine/Video/DecodeVideoFlags.h"
#include "ContentHandlerBase/Engine/Video/Renderers/DeveloperQuestions.h"
#include "ContentHandlerBase/Engine/Video/Renderers/EffectTopology.h"
#include "Outside/GpuVideoEffects.h"
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Queries the effect for each listed interface. Where the effect is null or lacks one, the cache
// is handed a null pointer.
template <class... Controls>
void CacheControls(CFilterInterfaceCache& cache, IUnknown* pEffect)
{
    (cache.SetInterface(CComQIPtr<Controls>(pEffect).p), ...);
}

// The same effect has two classes, one for each way of installing it. The class ids are held by
// reference, not copied.
struct GpuEffect
{
    CGraphSettingValue<bool> CQVPCGraphSettings::*pSetting; // Null: wanted for external subtitles.
    const CLSID& clsidTransform;
    const CLSID& clsidAllocator;
    void (*cacheControls)(CFilterInterfaceCache&, IUnknown*);

    bool IsWanted(const CQVPCGraphSettings& settings, long lDecodeVideoFlags) const
    {
        return pSetting ? (settings.*pSetting).value : (lDecodeVideoFlags & DecodeVideo_ExternalSubtitles) != 0;
    }
};

// In the order of installation.
constexpr GpuEffect kGpuEffects[] = {
    {&CQVPCGraphSettings::m_bEnableSmartSharpen, CLSID_SmartSharpenTransform, CLSID_SmartSharpenAllocator,
     CacheControls<ISmartSharpen>},
    {&CQVPCGraphSettings::m_bEnableSmartColor, CLSID_SmartColorTransform, CLSID_SmartColorAllocator,
     CacheControls<ISmartColor>},
    {&CQVPCGraphSettings::m_bEnableSmartResize, CLSID_SmartResizeTransform, CLSID_SmartResizeAllocator,
     CacheControls<IGpuVideoEffect, IGpuVideoRotation>},
    {nullptr, CLSID_SmartSubtitleTransform, CLSID_SmartSubtitleAllocator, CacheControls<ISmartSubtitle>},
};

// The effect faces both ways: it is an allocator towards the object it is advised with, and a
// notification object towards whatever is put in front of it next.
HRESULT LinkAllocatorEffect(IVMRSurfaceAllocatorNotify9* pVMRAllocatorNotify, REFCLSID clsid,
                            IVMRSurfaceAllocatorNotify9** ppEffectNotify)
{
    QV_RETURN_IF_NULL(pVMRAllocatorNotify);
    CComPtr<IVMRSurfaceAllocator9> pEffect;
    QV_RETURN_IF_FAILED(pEffect.CoCreateInstance(clsid));
    QV_RETURN_IF_FAILED(pEffect.QueryInterface(ppEffectNotify));
    QV_RETURN_IF_FAILED(pEffect->AdviseNotify(pVMRAllocatorNotify));
    return S_OK;
}

HRESULT CreateTransformEffect(IMFTopology* pTopology, REFCLSID clsid, CComPtr<IMFTransform>& pEffect)
{
    QV_RETURN_IF_NULL(pTopology);
    // Fills pEffect before the insertion, so the caller still receives the effect when only the
    // insertion fails.
    QV_RETURN_IF_FAILED(pEffect.CoCreateInstance(clsid));
    return InsertEffectTransform(pTopology, pEffect);
}
} // namespace

void InstallGPUEffectsMFT(const VideoHost& host, long lDecodeVideoFlags, IMFTopology* pTopology)
{
    // Does not ask whether plugins are wanted; the EVR code asks that before it creates the
    // wrapper.
    for (const GpuEffect& effect : kGpuEffects)
    {
        if (effect.IsWanted(host.settings, lDecodeVideoFlags))
            effect.cacheControls(host.cache, AppendGPUEffectMFT(pTopology, effect.clsidTransform));
    }
}

CComPtr<IVMRSurfaceAllocatorNotify9> InstallGPUEffectsVMR9(const VideoHost& host, long lDecodeVideoFlags,
                                                           IVMRSurfaceAllocatorNotify9* pNotify)
{
    CComPtr<IVMRSurfaceAllocatorNotify9> pChain = pNotify;
    if (!AreRenderingPluginsWanted())
        return pChain;

    for (const GpuEffect& effect : kGpuEffects)
    {
        if (!effect.IsWanted(host.settings, lDecodeVideoFlags))
            continue;
        // Each effect goes in front of the previous ones. With sharpening and color wanted,
        // sharpening is advised with pNotify, color with sharpening, and color is returned. An
        // effect that cannot be linked leaves pChain as it was, so the next one connects past it.
        pChain = AppendGPUEffectVMR9(pChain, effect.clsidAllocator);
        effect.cacheControls(host.cache, pChain);
    }
    return pChain;
}

CComPtr<IMFTransform> AppendGPUEffectMFT(IMFTopology* pTopology, REFCLSID clsid)
{
    QV_LOG_INFO(L"Adding GPU effect to MFT (%s)", QVRuntimeLogger::DescribeGuid(clsid));
    CComPtr<IMFTransform> pEffect;
    CreateTransformEffect(pTopology, clsid, pEffect);
    return pEffect;
}

CComPtr<IVMRSurfaceAllocatorNotify9> AppendGPUEffectVMR9(IVMRSurfaceAllocatorNotify9* pVMRAllocatorNotify,
                                                         REFCLSID clsid)
{
    QV_LOG_INFO(L"Adding GPU effect to VMR (%s)", QVRuntimeLogger::DescribeGuid(clsid));
    CComPtr<IVMRSurfaceAllocatorNotify9> pEffectNotify;
    if (FAILED(LinkAllocatorEffect(pVMRAllocatorNotify, clsid, &pEffectNotify)))
        return pVMRAllocatorNotify;
    return pEffectNotify;
}
