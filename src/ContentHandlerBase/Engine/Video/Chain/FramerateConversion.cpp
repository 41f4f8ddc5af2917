/*
 * Puts a frame-rate converter into a video chain and adjusts it later. AppendForcedFramerate and
 * UpdateFramerateConverter both derive their values from the settings through Conversion, so a
 * converter is built and updated by the same rules. The update finds the existing filter through
 * the cache and can switch it off without removing it from the graph. InsertFramerateConverter
 * stands apart: it uses a fixed frame duration and method and no settings.
 */
#include "ContentHandlerBase/Engine/Video/Chain/FramerateConversion.h"

#include "ContentHandlerBase/Engine/Video/Chain/Framerates.h"
#include "ContentHandlerBase/Engine/Video/FilterOptionNames.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/GpuVideoEffects.h"
#include "Outside/VideoPostProcessing.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Goes to SetFrameDuration as it is, where the other paths send a duration computed from the
// settings.
constexpr LONGLONG kSlideshowFrameDuration = 660000;

// The converter's values worked out from one reading of the settings. Members are initialised in
// the order of their declaration, and the later ones read the earlier: the duration needs the
// frame rate, and the split screen needs the method. Reordering the declarations would make them
// read unset values.
struct Conversion
{
    // The method is cast by value, so the settings' enum and the filter's must keep the same
    // numbers. A split screen takes effect with interpolation alone: with the standard method
    // bSplitScreen is false even if the setting is on.
    explicit Conversion(const CQVPCGraphSettings& settings)
        : eMethod(static_cast<KyFramerateConversionMethod>(settings.m_eFramerateConversionMethod.value)),
          dblFramerate(GetMonitorAdaptedFramerate(settings)), tFrameDuration(FrameDuration(dblFramerate)),
          bSplitScreen(eMethod == KyFramerateConversionMethod_Interpolate && settings.m_bInterpolateSplitScreen.value)
    {
    }

    KyFramerateConversionMethod eMethod;
    double dblFramerate;
    LONGLONG tFrameDuration;
    bool bSplitScreen;
};

std::wstring Describe(const CGraphSettingValue<bool>& setting)
{
    return QVRuntimeLogger::DefaultStringConverter::ToString(setting);
}

std::wstring Describe(const CQVPCGraphSettings& settings, const Conversion& conversion)
{
    return FormatToWString(L"rate_set=%.4f, rate_real=%.4f, frame_duration=%I64d, method=%s, adapt_to_monitor=%s",
                           settings.m_dFramerate.value, conversion.dblFramerate, conversion.tFrameDuration,
                           GetFramerateConversionMethodName(conversion.eMethod),
                           Describe(settings.m_bMatchFramerateToRefreshrate));
}

HRESULT SetSplitScreen(const CComPtr<IKyFramerateConversion>& pKyFramerateConversion, bool bSplitScreen)
{
    CComPtr<ISplitScreen> pSplitScreen;
    QV_RETURN_IF_FAILED(pKyFramerateConversion.QueryInterface(&pSplitScreen));
    // Called for false as well, so an update can take back a split screen that was on.
    QV_RETURN_IF_FAILED(pSplitScreen->EnableSplitScreen(bSplitScreen));
    return S_OK;
}

HRESULT SwitchConversion(IKyFramerateConversion* pKyFramerateConversion, bool bOn)
{
    DWORD dwCurrentFlags = 0;
    QV_RETURN_IF_FAILED(pKyFramerateConversion->GetFlags(&dwCurrentFlags));
    // Changes the one bit and keeps the others, such as the high-speed and refresh-rate flags that
    // AppendForcedFramerate set.
    dwCurrentFlags = bOn ? dwCurrentFlags & ~IKYFRAMERATE_FLAG_DISABLED : dwCurrentFlags | IKYFRAMERATE_FLAG_DISABLED;
    return QV_LOG_IF_FAILED(pKyFramerateConversion->SetFlags(dwCurrentFlags));
}

int ReadRefreshRate(HWND hwnd)
{
    const HDC hdc = GetDC(hwnd);
    // VREFRESH may also be 0 or 1, which stands for the hardware's default rate; the value is
    // passed on unchanged.
    const int iRefreshRate = GetDeviceCaps(hdc, VREFRESH);
    ReleaseDC(hwnd, hdc);
    return iRefreshRate;
}
} // namespace

// The rate that Conversion turns into a frame duration. The refresh rate is read anew on each
// call, so an update after a change of display mode can give another result for the same settings.
double GetMonitorAdaptedFramerate(const CQVPCGraphSettings& settings)
{
    // Matching the monitor applies to interpolation; with another method the setting has no effect
    // and the display is not queried.
    if (settings.m_bMatchFramerateToRefreshrate.value &&
        settings.m_eFramerateConversionMethod.value == EFramerateConversionMethod::Interpolate)
    {
        return FramerateForRefreshRate(settings.m_dFramerate.value, ReadRefreshRate(settings.GetApplicationHWND()));
    }
    return UnadaptedFramerate(settings.m_dFramerate.value);
}

void AppendForcedFramerate(const CQVPCGraphSettings& settings, CChainEnd& chain)
{
    // Without a method no filter is inserted at all, so a later update has no converter from here
    // to find.
    if (settings.m_eFramerateConversionMethod.value == EFramerateConversionMethod::None)
        return;

    QV_LOG_INFO(L"Framerate conversion due to forced framerate request");
    const Conversion conversion(settings);
    QV_LOG_INFO(L"Forcing framerate (%s)", Describe(settings, conversion));

    chain.Extend(L"Failed converting the framerate", [&](IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin,
                                                         CComPtr<IPin>& pOutputPin) {
        CComPtr<IBaseFilter> pKyFramerate;
        QV_RETURN_IF_FAILED_AS("call",
                               "DirectShowHelper::AddFilterByCLSID(pGraphBuilder, CLSID_KyFramerate, "
                               "L\"Zolt Framerate Converter\", &pKyFramerate)",
                               DirectShowHelper::AddFilterByCLSID(pGraphBuilder, CLSID_KyFramerate,
                                                                  L"Zolt Framerate Converter", &pKyFramerate));
        CComPtr<IKyFramerateConversion> pKyFramerateConversion;
        QV_RETURN_IF_FAILED(pKyFramerate.QueryInterface(&pKyFramerateConversion));
        QV_RETURN_IF_FAILED(pKyFramerateConversion->SetMethod(conversion.eMethod));
        QV_RETURN_IF_FAILED(pKyFramerateConversion->SetFrameDuration(conversion.tFrameDuration));
        // Writes the whole set of flags, without the disabled one, so the new converter starts
        // switched on.
        QV_RETURN_IF_FAILED(
            pKyFramerateConversion->SetFlags(IKYFRAMERATE_FLAG_HIGHSPEED | IKYFRAMERATE_FLAG_REFRESHRATE));
        QV_RETURN_IF_FAILED(SetSplitScreen(pKyFramerateConversion, conversion.bSplitScreen));
        QV_RETURN_IF_FAILED_AS("call",
                               "DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect("
                               "pGraphBuilder, pVideoOutPin, pKyFramerate, MEDIATYPE_NULL)",
                               DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(
                                   pGraphBuilder, pVideoOutPin, pKyFramerate, MEDIATYPE_NULL));
        // The pin becomes the chain's new end. Had an earlier step failed, Extend would have
        // removed the converter and kept the old end.
        QV_RETURN_IF_FAILED(DirectShowHelper::FindFirstUnconnectedVideoPin(pKyFramerate, PINDIR_OUTPUT, &pOutputPin));
        return S_OK;
    });
}

// Applies changed settings to the converter in a built graph. The duration, the on/off state and
// the split screen are sent; the method itself is not, and matters here through the other values
// derived from it.
HRESULT UpdateFramerateConverter(const CQVPCGraphSettings& settings, IGraphBuilder* pGraphBuilder,
                                 CFilterInterfaceCache& cache)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"UpdateFramerateConversion");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pGraphBuilder);
    CComPtr<IKyFramerateConversion> pKyFramerateConversion;
    // A graph without a converter ends the update here with a failure; none is inserted.
    QV_RETURN_IF_FAILED(cache.FindFilterInterface(&pKyFramerateConversion));
    QV_RETURN_IF_NULL(pKyFramerateConversion);

    const Conversion conversion(settings);
    QV_LOG_INFO(L"Forcing framerate (%s, split_screen=%s)", Describe(settings, conversion),
                Describe(settings.m_bInterpolateSplitScreen));
    const LONGLONG tFrameDuration = conversion.tFrameDuration;
    // A failure here is logged and the remaining settings are still applied. The same holds for
    // the switch below, whose result is not used.
    QV_LOG_IF_FAILED_EXPR(pKyFramerateConversion->SetFrameDuration(tFrameDuration));
    // Method None keeps the filter connected but disabled, so the graph need not be rebuilt; any
    // other method clears the flag again.
    SwitchConversion(pKyFramerateConversion, conversion.eMethod != KyFramerateConversionMethod_None);
    // The method's result is that of this last step. It is assigned to hr as well because the
    // logger that runs on exit looks at that variable.
    return hr = SetSplitScreen(pKyFramerateConversion, conversion.bSplitScreen);
}

HRESULT CHH::InsertFramerateConverter(IGraphBuilder* pGraph, IPin* pPin, IPin** ppOutputPin)
{
    CComPtr<IBaseFilter> pFilter;
    if (FAILED(QV_LOG_IF_FAILED(
            DirectShowHelper::AddFilterByCLSID(pGraph, CLSID_KyFramerate, L"Framerate converter", &pFilter))))
        return E_NOINTERFACE; // A converter that cannot be had is as missing as one without its interface.
    // Querying through CComQIPtr leaves a null pointer if the filter lacks the interface, which
    // the next line turns into E_NOINTERFACE.
    const CComQIPtr<IKyFramerateConversion> pConversion(pFilter);
    QV_RETURN_IF_FALSE(pConversion, E_NOINTERFACE);

    // Connects to the input by its name, \"In\", so a converter whose input pin is named otherwise
    // cannot be used here. Duration and method are set after the connection, the reverse of
    // AppendForcedFramerate.
    QV_RETURN_IF_FAILED(DirectShowHelper::ConnectPinToPinByNameDirect(pGraph, pPin, pFilter, L"In"));
    QV_RETURN_IF_FAILED(DirectShowHelper::GetPinByNumber(pFilter, PINDIR_OUTPUT, 0, ppOutputPin));
    QV_RETURN_IF_FAILED(pConversion->SetFrameDuration(kSlideshowFrameDuration));
    return QV_LOG_IF_FAILED(pConversion->SetMethod(KyFramerateConversionMethod_Standard));
}
