/*
 * Maps the four colour settings onto the range that the device reports and sets them at the
 * renderer's mixer. The processor of the Enhanced Video Renderer is tried first, and the VMR-9
 * only if there is none. Both paths share ColorSettingToDeviceValue and walk a table that pairs
 * each setting with the device's name for it.
 */
#include "ContentHandlerBase/Engine/Settings/ColorControls.h"

#include "ContentHandlerBase/ContentHandlerHelper.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Member pointers let one loop read the setting and write the matching field of the device's
// structure.
struct EvrControl
{
    DWORD dwProperty;
    double ColorSettings::*pSetting;
    DXVA2_Fixed32 DXVA2_ProcAmpValues::*pValue;
};

constexpr EvrControl kEvrControls[] = {
    {DXVA2_ProcAmp_Brightness, &ColorSettings::brightness, &DXVA2_ProcAmpValues::Brightness},
    {DXVA2_ProcAmp_Contrast, &ColorSettings::contrast, &DXVA2_ProcAmpValues::Contrast},
    {DXVA2_ProcAmp_Hue, &ColorSettings::hue, &DXVA2_ProcAmpValues::Hue},
    {DXVA2_ProcAmp_Saturation, &ColorSettings::saturation, &DXVA2_ProcAmpValues::Saturation},
};

constexpr std::pair<VMR9ProcAmpControlFlags, double ColorSettings::*> kVmr9Controls[] = {
    {ProcAmpControl9_Contrast, &ColorSettings::contrast},
    {ProcAmpControl9_Brightness, &ColorSettings::brightness},
    {ProcAmpControl9_Hue, &ColorSettings::hue},
    {ProcAmpControl9_Saturation, &ColorSettings::saturation},
};

// Null if no filter offers IMFGetService or the one found has no mixer service; ApplyColorControls
// then turns to the VMR-9.
CComPtr<IMFVideoProcessor> FindEvrProcessor(CFilterInterfaceCache& filters)
{
    CComPtr<IMFGetService> pGetService;
    CComPtr<IMFVideoProcessor> pProcessor;
    if (SUCCEEDED(filters.FindFilterInterface(&pGetService)))
        pGetService->GetService(MR_VIDEO_MIXER_SERVICE, IID_PPV_ARGS(&pProcessor));
    return pProcessor;
}

// Collects all four values before setting them in one call, so a range that cannot be read leaves
// the picture as it was.
HRESULT SetAtEvr(IMFVideoProcessor& processor, const ColorSettings& settings)
{
    DXVA2_ProcAmpValues values{};
    for (const EvrControl& control : kEvrControls)
    {
        DXVA2_ValueRange range{};
        if (const HRESULT hr = processor.GetProcAmpRange(control.dwProperty, &range); FAILED(hr))
            return hr;

        // Fixed-point numbers scale like the integers that hold them.
        (values.*control.pValue).ll = static_cast<LONG>(ColorSettingToDeviceValue(
            settings.*control.pSetting, range.MinValue.ll, range.DefaultValue.ll, range.MaxValue.ll));
    }
    return processor.SetProcAmpValues(DXVA2_ProcAmp_Mask, &values);
}

// A property whose range cannot be read is skipped, and the others are still set.
void SetVmr9Control(IVMRMixerControl9& mixer, DWORD dwStream, VMR9ProcAmpControlFlags eProperty, double dblSetting)
{
    VMR9ProcAmpControlRange range{};
    range.dwSize = sizeof(range);
    range.dwProperty = eProperty;
    if (FAILED(mixer.GetProcAmpControlRange(dwStream, &range)))
        return;

    const auto fValue =
        static_cast<float>(ColorSettingToDeviceValue(dblSetting, range.MinValue, range.DefaultValue, range.MaxValue));
    // The flag tells the mixer which of the four fields to read, so the same value can stand in
    // all of them.
    VMR9ProcAmpControl control{sizeof(control), static_cast<DWORD>(eProperty), fValue, fValue, fValue, fValue};
    mixer.SetProcAmpControl(dwStream, &control);
}

// S_FALSE for a graph without this mixer is no failure, so nothing is logged for it.
HRESULT SetAtVmr9(CFilterInterfaceCache& filters, const ColorSettings& settings)
{
    CComPtr<IVMRMixerControl9> pMixer;
    if (FAILED(filters.FindFilterInterface(&pMixer)))
        return S_FALSE;

    CComPtr<IVMRFilterConfig9> pConfig;
    DWORD dwStreams = 0;
    if (FAILED(filters.FindFilterInterface(&pConfig)) || FAILED(pConfig->GetNumberOfStreams(&dwStreams)))
        return E_FAIL;

    // The range is asked for and the value set stream by stream, as the mixer keeps them for each
    // one.
    for (DWORD dwStream = 0; dwStream < dwStreams; ++dwStream)
    {
        for (const auto& [eProperty, pSetting] : kVmr9Controls)
            SetVmr9Control(*pMixer, dwStream, eProperty, settings.*pSetting);
    }
    return S_OK;
}
} // namespace

// The clamp is needed because a parabola can leave the range between its points. With minimum 0,
// default 1 and maximum 10 it is 1 + 5x + 4x², so a setting of -0.5 gives 1 - 2.5 + 1 = -0.5,
// which is raised to 0.
double ColorSettingToDeviceValue(double dblSetting, double dblMinimum, double dblDefault, double dblMaximum)
{
    const double dblValue = SquareInterpolation(-1.0, dblMinimum, 0.0, dblDefault, 1.0, dblMaximum, dblSetting);
    return CHH::Clamp(dblValue, dblMinimum, dblMaximum);
}

void ApplyColorControls(CFilterInterfaceCache& filters, const ColorSettings& settings)
{
    const CComPtr<IMFVideoProcessor> pProcessor = FindEvrProcessor(filters);
    if (FAILED(pProcessor ? SetAtEvr(*pProcessor, settings) : SetAtVmr9(filters, settings)))
        QV_LOG_ERROR(L"Failed to configure color control settings");
}
