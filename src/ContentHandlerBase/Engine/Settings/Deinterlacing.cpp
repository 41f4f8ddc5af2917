/*
 * Translates the viewer's deinterlacing mode into one of three techniques and sets it first ahead
 * of the renderer, then at the renderer. Ahead of the renderer, the first interface found in a
 * fixed order takes the setting, and its failure is final. At the renderer, VMR-7, VMR-9 and the
 * Enhanced Video Renderer are tried in turn until one accepts. The technique holds the value for
 * each kind of filter, so the steps need not know the mode itself.
 */
#include "ContentHandlerBase/Engine/Settings/Deinterlacing.h"

#include "ContentHandlerBase/Engine/Video/FilterOptionNames.h"
#include "Outside/Ids/VideoDecoderProperties.h"
#include "Outside/PictureControls.h"
#include "Outside/VideoDecoders.h"
#include "Outside/VideoPostProcessing.h"
#include "RuntimeLogger/Log.h"

namespace
{
constexpr LONG kDecoderThreshold = 8;

// The five modes come down to three ways of deinterlacing, which each kind of filter has its own name for.
struct Technique
{
    KyDeinterlaceMethod eMethod;
    DWORD dwDecoderBits;
    bool bOverlayDeinterlaces;
    DWORD dwVmrPreference; // VMR-7 and VMR-9 use the same numbers.
    const GUID* pEvrMode;  // Null: the best that the device has.
};

constexpr Technique kWeave{KyDeinterlaceMethod_Weave, 0x40, false, DeinterlacePref9_Weave,
                           &DXVA2_VideoProcProgressiveDevice};
constexpr Technique kAdaptive{KyDeinterlaceMethod_InterpolateAdaptive, 0x81, true, DeinterlacePref9_NextBest, nullptr};
constexpr Technique kBob{KyDeinterlaceMethod_Blend, 0x01, true, DeinterlacePref9_BOB, &DXVA2_VideoProcBobDevice};

// Disabled shares the weave technique; only the separate bEnable flag of SetAtDecoder tells the
// two apart. Any mode not named here becomes bob.
const Technique& TechniqueOf(EDeinterlacingMode eMode)
{
    if (eMode == EDeinterlacingMode::Disabled || eMode == EDeinterlacingMode::Weave)
        return kWeave;
    return eMode == EDeinterlacingMode::Adaptive ? kAdaptive : kBob;
}

// Switching off ends after the first call, since a method has no use then. Switching on goes on to
// the method and the parameters, and stops at the first call that fails.
HRESULT SetAtDeinterlacer(IKyDeinterlace& deinterlacer, KyDeinterlaceMethod eMethod, bool bEnable)
{
    QV_LOG_INFO(L"Setting deinterlacing mode at KyDeinterlace to %s", GetDeinterlaceMethodName(eMethod));
    if (const HRESULT hr = deinterlacer.EnableDeinterlacing(bEnable); FAILED(hr) || !bEnable)
        return hr;
    if (const HRESULT hr = deinterlacer.SetMethod(eMethod); FAILED(hr))
        return hr;
    return deinterlacer.SetParameters(-1, 0);
}

// The effects are read first because SetOverlayFX replaces the whole set: only the deinterlacing
// bit may change. If they cannot be read, nothing is written.
HRESULT SetAtOverlayMixer(IAMOverlayFX& mixer, bool bDeinterlace)
{
    DWORD dwEffects = 0;
    const HRESULT hr = mixer.GetOverlayFX(&dwEffects);
    QV_LOG_INFO(L"Setting deinterlacing mode at the overlay mixer");
    if (FAILED(hr))
        return hr;
    return mixer.SetOverlayFX(bDeinterlace ? dwEffects | AMOVERFX_DEINTERLACE : dwEffects & ~AMOVERFX_DEINTERLACE);
}

// The order of the blocks is the order of preference. A graph with none of these interfaces gives
// S_OK, so that the renderer still gets its turn.
HRESULT SetAtDecoder(CFilterInterfaceCache& filters, const Technique& technique, bool bEnable)
{
    if (CComPtr<IKyDeinterlace> pDeinterlacer; SUCCEEDED(filters.FindFilterInterface(&pDeinterlacer)))
        return SetAtDeinterlacer(*pDeinterlacer, technique.eMethod, bEnable);

    CComPtr<ICodecAPI> pCodec;
    CComVariant vMode;
    // Reading the default also tests whether this codec knows the property; if not, the search
    // goes on. With deinterlacing enabled the default itself is set, so the technique makes no
    // difference here.
    if (SUCCEEDED(filters.FindFilterInterface(&pCodec)) &&
        SUCCEEDED(pCodec->GetDefaultValue(&CODECAPI_KyVideoDecoderInterlaceMode, &vMode)))
    {
        if (!bEnable)
            vMode = kKyInterlaceModeProgressive;
        return pCodec->SetValue(&CODECAPI_KyVideoDecoderInterlaceMode, &vMode);
    }

    if (CComPtr<IKyVideoDecoding> pDecoder; SUCCEEDED(filters.FindFilterInterface(&pDecoder)))
    {
        QV_LOG_INFO(L"Setting deinterlacing mode at KyVideo to %08x, threshold %d", technique.dwDecoderBits,
                    kDecoderThreshold);
        // This decoder has no separate switch: Disabled reaches it as weave, with the bits 0x40.
        return pDecoder->SetDeinterlacingMode(technique.dwDecoderBits, kDecoderThreshold);
    }

    if (CComPtr<IAMOverlayFX> pMixer; SUCCEEDED(filters.FindFilterInterface(&pMixer)))
        return SetAtOverlayMixer(*pMixer, technique.bOverlayDeinterlaces);
    return S_OK;
}

// False both for a missing interface and for a refused preference, so SetAtRenderer moves on to
// the next renderer in either case.
template <class Control>
bool SetAtVmr(CFilterInterfaceCache& filters, const Technique& technique)
{
    CComPtr<Control> pControl;
    return SUCCEEDED(filters.FindFilterInterface(&pControl)) &&
           SUCCEEDED(pControl->SetDeinterlacePrefs(technique.dwVmrPreference));
}

// The last renderer tried, so a missing interface is a failure here and not a reason to look
// further.
HRESULT SetAtEvr(CFilterInterfaceCache& filters, const Technique& technique)
{
    CComPtr<IMFGetService> pGetService;
    QV_RETURN_IF_FAILED_AS("call", "FindFilterInterface(&pGetService)", filters.FindFilterInterface(&pGetService));

    CComPtr<IMFVideoProcessor> pVideoProcessor;
    // A failed call is logged as it is spelled, so it stays on one line.
    // clang-format off
    QV_RETURN_IF_FAILED(pGetService->GetService(MR_VIDEO_MIXER_SERVICE, __uuidof(IMFVideoProcessor), reinterpret_cast<void**>(&pVideoProcessor)));
    // clang-format on

    UINT uiCount = 0;
    // The caller owns the list of modes; this pointer frees it with CoTaskMemFree on each way out.
    CComHeapPtr<GUID> pModes;
    QV_RETURN_IF_FAILED(pVideoProcessor->GetAvailableVideoProcessorModes(&uiCount, &pModes));

    // The first mode in the list is taken as the best. An empty list falls back to bob.
    const GUID guidBestMode = uiCount > 0 && pModes ? pModes[0] : DXVA2_VideoProcBobDevice;
    // A copy, because SetVideoProcessorMode takes a pointer to a GUID that is not const.
    GUID guidModeToSet = technique.pEvrMode ? *technique.pEvrMode : guidBestMode;
    QV_RETURN_IF_FAILED(pVideoProcessor->SetVideoProcessorMode(&guidModeToSet));
    return S_OK;
}

HRESULT SetAtRenderer(CFilterInterfaceCache& filters, const Technique& technique)
{
    QV_LOG_INFO(L"Setting deinterlacing mode at VMR7");
    if (SetAtVmr<IVMRDeinterlaceControl>(filters, technique))
        return S_OK;

    QV_LOG_INFO(L"Setting deinterlacing mode at VMR7 not possible, setting it at VMR9");
    return SetAtVmr<IVMRDeinterlaceControl9>(filters, technique) ? S_OK : SetAtEvr(filters, technique);
}
} // namespace

void ApplyDeinterlacing(CFilterInterfaceCache& filters, EDeinterlacingMode eMode)
{
    const Technique& technique = TechniqueOf(eMode);
    if (FAILED(SetAtDecoder(filters, technique, eMode != EDeinterlacingMode::Disabled)) ||
        FAILED(SetAtRenderer(filters, technique)))
        QV_LOG_ERROR(L"Failed to set deinterlacing mode");
}
