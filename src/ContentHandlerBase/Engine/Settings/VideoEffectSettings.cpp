/*
 * Carries changed settings of the four GPU video effects from the graph settings to the effect
 * controls found in the interface cache. ApplyChanges takes the change marks of one effect at a
 * time, looks up its control and hands it to the matching Config method. That method queries the
 * interfaces it needs, sends the current values and has the display refreshed on its way out.
 * Sharpness and gamma are first mapped from the setting's scale to the effect's. A failure is
 * logged and ends the work on that effect, while the next one still gets its turn.
 */
#include "ContentHandlerBase/Engine/Settings/VideoEffectSettings.h"

#include "ContentHandlerBase/ContentHandlerHelper.h"
#include "Outside/GpuVideoEffects.h"
#include "RuntimeLogger/Log.h"

namespace
{
using Converter = QVRuntimeLogger::DefaultStringConverter;

// Minimum, default and maximum, in this order, so the default of the sharpness setting lands on 50
// whatever scale the setting itself has.
constexpr SettingRange kEffectSharpness{0.0, 50.0, 100.0};

// Maps the limits and the default of a setting to those of an effect. The parabola may leave the effect's range.
double MapToEffect(double dblValue, const SettingRange& setting, const SettingRange& effect)
{
    const double dblMapped = SquareInterpolation(setting.minimum, effect.minimum, setting.defaultValue,
                                                 effect.defaultValue, setting.maximum, effect.maximum, dblValue);
    // With a setting of 0, 10, 100 (minimum, default, maximum) and an effect of 0, 50, 100, the
    // curve peaks near 167 at a value of about 61; the clamp turns that into 100.
    return CHH::Clamp(dblMapped, effect.minimum, effect.maximum);
}

// Anything that does not fit a WORD, or is below 1, counts as no limit: 1920 stays 1920, while 0,
// -5 and 70000 all give 0xFFFF. The test has to come before the cast, which would turn 70000 into
// 4464.
WORD PackLimit(long lLimit)
{
    constexpr WORD kNoLimit = 0xFFFF;
    return lLimit < 1 || lLimit > kNoLimit ? kNoLimit : static_cast<WORD>(lLimit);
}

// How an effect's split screen is switched, in the texts that the log gives its two calls.
struct SplitScreenCalls
{
    const char* pszQuery;
    const char* pszEnable;
};

// Works for each of the effects, as it asks the control itself for ISplitScreen. A control without
// that interface makes the call fail, even when the split screen is to be switched off.
HRESULT SetSplitScreen(IUnknown* pControl, bool bEnable, const SplitScreenCalls& calls)
{
    CComPtr<ISplitScreen> pSplitScreen;
    QV_RETURN_IF_FAILED_AS("call", calls.pszQuery, pControl->QueryInterface(&pSplitScreen));
    QV_RETURN_IF_FAILED_AS("call", calls.pszEnable, pSplitScreen->EnableSplitScreen(bEnable));
    return S_OK;
}

// The result of the lookup is dropped because callers test the pointer instead. The returned
// CComPtr holds a reference of its own, which keeps the control alive while it is being
// configured.
template <class Control>
CComPtr<Control> FromCache(CFilterInterfaceCache& filters)
{
    CComPtr<Control> pControl;
    filters.GetInterfaceFromCache(&pControl);
    return pControl;
}
} // namespace

// The settings are held by reference and must outlive this object; the display's functions are
// held by value.
CVideoEffectSettings::CVideoEffectSettings(CQVPCGraphSettings& settings, Display display)
    : m_settings(settings), m_display(std::move(display))
{
}

// The marks are taken before the control is looked up, so a change is used up even if the effect
// is absent. An effect that turns up later needs a direct call of its Config method, which sends
// the current values whether or not they are marked.
void CVideoEffectSettings::ApplyChanges(CFilterInterfaceCache& filters)
{
    CQVPCGraphSettings& s = m_settings;
    // The m_bEnableSmart... settings serve here as triggers only; the Config methods do not read
    // them.
    if (TakeChanges(s.m_bEnableSmartResize, s.m_bUseEnhancedResize, s.m_dEnhancedResizeSharpness,
                    s.m_bUseNonLinearStretching, s.m_bSmartResizeSplitScreen))
    {
        // Reaches the log even when no resize control is cached; with one, ConfigSmartResize logs
        // the values again.
        LogSmartResize();
        if (const auto pSmartResizeControl = FromCache<IGpuVideoEffect>(filters))
            QV_LOG_IF_FAILED(ConfigSmartResize(pSmartResizeControl));
    }

    if (TakeChanges(s.m_bEnableSmartColor, s.m_bUseAutoEnhancement, s.m_dGammaValue, s.m_bSmartColorSplitScreen))
    {
        if (const auto pSmartColorControl = FromCache<ISmartColor>(filters))
            QV_LOG_IF_FAILED(ConfigSmartColor(pSmartColorControl));
    }

    if (TakeChanges(s.m_bEnableSmartSharpen, s.m_dSmartSharpenStrength, s.m_bSmartSharpenSplitScreen,
                    s.m_lSmartSharpenWidthLimit, s.m_lSmartSharpenHeightLimit))
    {
        if (const auto pSmartSharpenControl = FromCache<ISmartSharpen>(filters))
            QV_LOG_IF_FAILED(ConfigSmartSharpen(pSmartSharpenControl));
    }

    if (TakeChanges(s.m_bEnableSmartSubtitle, s.m_bSmartSubtitleDisplaySubtitles, s.m_bSmartSubtitleSplitScreen))
    {
        if (const auto pSmartSubtitleControl = FromCache<ISmartSubtitle>(filters))
            QV_LOG_IF_FAILED(ConfigSmartSubtitle(pSmartSubtitleControl));
    }
}

HRESULT CVideoEffectSettings::ConfigSmartResize(IUnknown* pEffect) const
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pEffect);
    // Runs on each return from here on, failures included, since some values may already have
    // reached the effect. This effect needs a resize, not just a repaint, because the aspect ratio
    // mode is set below.
    const ScopeExit refresh([this] { m_display.resize(); });
    LogSmartResize();

    CComPtr<IGpuVideoEffect> pResize;
    QV_RETURN_IF_FAILED(pEffect->QueryInterface(&pResize));

    // Non-linear stretching always fills the window.
    const bool bStretch = m_settings.m_bUseNonLinearStretching.value;
    // The host's aspect mode is only overridden, not changed, so switching the stretching off
    // brings it back.
    QV_RETURN_IF_FAILED_AS(
        "call", "ApplyAspectRatioMode(m_bSmartResizeUseNonLinearStretching ? false : m_bOriginalKeepAspectMode)",
        m_display.applyAspectRatioMode(!bStretch && m_display.bOriginalKeepAspectMode));

    // The cast cuts off the fraction: a mapped 66.7 is sent as 66.
    const auto iSharpness = static_cast<int>(
        MapToEffect(m_settings.m_dEnhancedResizeSharpness.value, m_settings.m_sharpnessRange, kEffectSharpness));
    QV_RETURN_IF_FAILED_AS("call",
                           "pResize->EnableEnhancedResize(m_bSmartResizeUseEnhancedResize ? TRUE : FALSE, iSharpness)",
                           pResize->EnableEnhancedResize(m_settings.m_bUseEnhancedResize.value, iSharpness));
    QV_RETURN_IF_FAILED_AS("call",
                           "pResize->EnableNonLinearStretch(m_bSmartResizeUseNonLinearStretching ? TRUE : FALSE)",
                           pResize->EnableNonLinearStretch(bStretch));
    // Stored in hr before the return, because the logging on exit set up at the top works on that
    // variable.
    return hr = SetSplitScreen(pResize, m_settings.m_bSmartResizeSplitScreen.value,
                               {"pResize.QueryInterface(&pSplitScreen)",
                                "pSplitScreen->EnableSplitScreen(m_bSmartResizeSplitScreen ? TRUE : FALSE)"});
}

HRESULT CVideoEffectSettings::ConfigSmartColor(IUnknown* pEffect) const
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pEffect);
    // Placed after the null check, so a missing effect causes no repaint, while a failed call
    // further down still does.
    const ScopeExit refresh([this] { m_display.repaint(); });

    const bool bAutoEnhance = m_settings.m_bUseAutoEnhancement.value;
    const double dblGamma = m_settings.m_dGammaValue.value;
    QV_LOG_INFO(L"Configuring smart color to (AutoEnhance: %s, Gamma: %s)", Converter::ToString(bAutoEnhance),
                Converter::ToString(dblGamma));

    CComPtr<ISmartColor> pColor;
    QV_RETURN_IF_FAILED(pEffect->QueryInterface(&pColor));
    QV_RETURN_IF_FAILED_AS("call", "pColor->EnableAutoColor(m_bSmartColorUseAutoEnhance ? TRUE : FALSE)",
                           pColor->EnableAutoColor(bAutoEnhance));

    float fMin = 0.0f;
    float fMax = 0.0f;
    float fDefault = 0.0f;
    QV_RETURN_IF_FAILED(pColor->GetGammaRange(&fMin, &fMax, &fDefault));
    // The effect reports its own gamma range at run time, with the default last, whereas
    // SettingRange takes the default in the middle. Mixing up the two orders would bend the curve
    // without any error.
    const auto fValue = static_cast<float>(MapToEffect(dblGamma, m_settings.m_gammaRange, {fMin, fDefault, fMax}));
    QV_RETURN_IF_FAILED(pColor->SetGammaValue(fValue));
    return hr = SetSplitScreen(pColor, m_settings.m_bSmartColorSplitScreen.value,
                               {"pColor.QueryInterface(&pSplitScreen)",
                                "pSplitScreen->EnableSplitScreen(m_bSmartColorSplitScreen ? TRUE : FALSE)"});
}

HRESULT CVideoEffectSettings::ConfigSmartSharpen(IUnknown* pEffect) const
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pEffect);
    const ScopeExit refresh([this] { m_display.repaint(); });

    const double dblStrength = m_settings.m_dSmartSharpenStrength.value;
    QV_LOG_INFO(L"Configuring smart sharpen to (Sharpen Strength: %s)", Converter::ToString(dblStrength));

    CComPtr<ISmartSharpen> pSharpen;
    QV_RETURN_IF_FAILED(pEffect->QueryInterface(&pSharpen));
    // The effect takes whole hundredths, and the rest is cut off: 0.5 is sent as 50, 0.256 as 25.
    QV_RETURN_IF_FAILED_AS("call",
                           "pSharpen->SetSharpenStrength(static_cast<UINT>(m_dblSmartSharpenSharpenStrength*100.0))",
                           pSharpen->SetSharpenStrength(static_cast<UINT>(dblStrength * 100.0)));
    // Not returned at once as in the other Config methods, because the resolution limit still
    // follows on success.
    hr = SetSplitScreen(pSharpen, m_settings.m_bSmartSharpenSplitScreen.value,
                        {"pSharpen.QueryInterface(&pSplitScreen)",
                         "pSplitScreen->EnableSplitScreen(m_bSmartSharpenSplitScreen ? TRUE : FALSE)"});
    if (FAILED(hr))
        return hr;

    // This interface is optional: an effect that lacks it counts as fully configured.
    if (const CComQIPtr<ISmartSharpenResolutionLimit> pLimit = pSharpen)
    {
        // Width goes into the low word and height into the high one: 1920 by 1080 is sent as
        // 0x04380780.
        pLimit->SetResolutionLimit(MAKELONG(PackLimit(m_settings.m_lSmartSharpenWidthLimit.value),
                                            PackLimit(m_settings.m_lSmartSharpenHeightLimit.value)));
    }
    return hr;
}

HRESULT CVideoEffectSettings::ConfigSmartSubtitle(IUnknown* pEffect) const
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pEffect);
    const ScopeExit refresh([this] { m_display.repaint(); });
    QV_LOG_INFO(L"Configuring smart subtitle");

    CComPtr<ISmartSubtitle> pSubtitle;
    QV_RETURN_IF_FAILED(pEffect->QueryInterface(&pSubtitle));
    // Switches the showing of subtitles, independently of the split screen set next.
    QV_RETURN_IF_FAILED_AS("call", "pSubtitle->SetEnable(m_bSmartSubtitleDisplaySubtitles ? TRUE : FALSE)",
                           pSubtitle->SetEnable(m_settings.m_bSmartSubtitleDisplaySubtitles.value));
    return hr = SetSplitScreen(pSubtitle, m_settings.m_bSmartSubtitleSplitScreen.value,
                               {"pSubtitle.QueryInterface(&pSplitScreen)",
                                "pSplitScreen->EnableSplitScreen(m_bSmartSubtitleSplitScreen ? TRUE : FALSE)"});
}

// Shows the sharpness on the setting's scale, before the mapping, so it can differ from the number
// sent to the effect.
void CVideoEffectSettings::LogSmartResize() const
{
    QV_LOG_INFO(L"Configuring smart resize to (Enhanced Resize: %s, Sharpness: %s, NonLinearStretch: %s)",
                Converter::ToString(m_settings.m_bUseEnhancedResize.value),
                Converter::ToString(m_settings.m_dEnhancedResizeSharpness.value),
                Converter::ToString(m_settings.m_bUseNonLinearStretching.value));
}
