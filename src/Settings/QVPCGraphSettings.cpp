#include "Settings/QVPCGraphSettings.h"

#include "Public/SettingsAccessors.h"
#include "RuntimeLogger/Descriptions.h"
#include "Settings/SettingsGroupReader.h"

using namespace SettingChoices;

namespace
{
constexpr double kMinimumFramerate = 1.0;
constexpr double kMaximumFramerate = 100.0;

long NormalizeSharpenLimit(long lLimit)
{
    return lLimit < 1 || lLimit == LONG_MAX ? CQVPCGraphSettings::kNoSharpenLimit : lLimit;
}
} // namespace

#define LOGGED_MEMBER(member, value)                                                                                   \
    member(value, L"" #member, QVRuntimeLogger::Severity::Info, kLogCategory, this, L"CQVPCGraphSettings")

CQVPCGraphSettings::CQVPCGraphSettings()
    : LOGGED_MEMBER(m_bAllowAllRegionsDiscsInVirginDrives, true), LOGGED_MEMBER(m_lDefaultMenuLanguage, kNoLanguage),
      LOGGED_MEMBER(m_lDefaultAudioLanguage, kNoLanguage), LOGGED_MEMBER(m_lDefaultSubpictureLanguage, kNoLanguage),
      LOGGED_MEMBER(m_bIsContentProtectedASF, false), LOGGED_MEMBER(m_hwndApplicationWindow, nullptr)
{
    m_hiddenHelperWindow.Create();
}

HRESULT CQVPCGraphSettings::UpdateGraphSettings(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    if (!pSARegistry)
        return E_POINTER;

    const auto site = QV_CALL_SITE;
    ReadBasicAudio(pSARegistry);
    ReadBasicVideo(pSARegistry, site);
    ReadPictureControls(pSARegistry, site);
    ReadAudioRemix(pSARegistry, site);
    ReadVideoRendererSelection(pSARegistry, site);

    using Photo = IQVPCSADefaultSinglePhotoDuration;
    m_lSinglePhotoDurationMs.Set(CSettingsGroupReader<Photo>(pSARegistry)
                                     .Read(&Photo::get_DefaultSinglePhotoDurationInMs, kFallbackPhotoDurationMs));

    ReadAudioDrc(pSARegistry, site);
    ReadForcedResize(pSARegistry, site);
    ReadForcedFramerate(pSARegistry, site);

    using Amp = IQVPCSAAudioAmpFactor;
    m_dAmpFactor.Set(CSettingsGroupReader<Amp>(pSARegistry).Read(&Amp::get_AmpFactor, 1.0));

    ReadSmartColor(pSARegistry);
    ReadSmartResize(pSARegistry);
    ReadSmartSharpen(pSARegistry);
    ReadSmartSubtitle(pSARegistry);

    using Presenter = IQVPCSAVideoCustomEvrPresenter;
    m_bUseCustomEvrPresenter =
        CSettingsGroupReader<Presenter>(pSARegistry).ReadFlag(&Presenter::get_UseCustomEvrPresenter);

    using Renderer = IQVPCSAAudioRendererSelection;
    const CComBSTR bstrRenderer =
        CSettingsGroupReader<Renderer>(pSARegistry).ReadText(&Renderer::get_SelectedAudioRenderer);
    m_eAudioRenderer.Set(FindChoice(kAudioRenderers, bstrRenderer).value_or(EAudioRenderer::Default));
    return S_OK;
}

HRESULT CQVPCGraphSettings::UpdateGraphSettingsAudioCD(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    if (!pSARegistry)
        return E_POINTER;

    CComPtr<IQVPCSAAudioCDNonStandardDiscsHandling> pNonStandardHandling;
    VARIANT_BOOL bAllow = VARIANT_FALSE;
    m_bAllowNonStandardDiscs =
        SUCCEEDED(QV_LOG_IF_FAILED(GetSettingsInterfaceFromRegistry(pSARegistry, &pNonStandardHandling))) &&
        SUCCEEDED(QV_LOG_IF_FAILED(pNonStandardHandling->get_AllowNonStandardDiscs(&bAllow))) && bAllow;
    return S_OK;
}

HRESULT CQVPCGraphSettings::UpdateGraphSettingsDvd(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    if (!pSARegistry)
        return E_POINTER;

    CSettingsGroupReader<IQVPCSARegionalCode> region(pSARegistry);
    m_bAllowAllRegionsDiscsInVirginDrives =
        region.ReadFlag(&IQVPCSARegionalCode::get_AllowAllRegionsDiscsInVirginDrives, true);
    if (!region.Succeeded())
        return S_OK;

    using Group = IQVPCSADefaultDVDLanguages;
    CSettingsGroupReader<Group> group(pSARegistry);
    m_lDefaultMenuLanguage = group.Read(&Group::get_DefaultDVDMenuLanguage, kNoLanguage);
    m_lDefaultAudioLanguage = group.Read(&Group::get_DefaultDVDAudioLanguage, kNoLanguage);
    m_lDefaultSubpictureLanguage = group.Read(&Group::get_DefaultDVDSubpictureLanguage, kNoLanguage);
    return S_OK;
}

HRESULT CQVPCGraphSettings::UpdateGraphSettingsFile(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    if (!pSARegistry)
        return E_POINTER;

    VARIANT_BOOL bDisable = VARIANT_FALSE;
    CComPtr<IQVPCSADisableAudioRendering> pDisableAudioRendering;
    m_bDisableAudioRendering =
        SUCCEEDED(QV_LOG_IF_FAILED(GetSettingsInterfaceFromRegistry(pSARegistry, &pDisableAudioRendering))) &&
        SUCCEEDED(QV_LOG_IF_FAILED(pDisableAudioRendering->get_DisableAudioRendering(&bDisable))) && bDisable;

    CComPtr<IQVPCSADisableVideoRendering> pDisableVideoRendering;
    m_bDisableVideoRendering =
        SUCCEEDED(QV_LOG_IF_FAILED(GetSettingsInterfaceFromRegistry(pSARegistry, &pDisableVideoRendering))) &&
        SUCCEEDED(QV_LOG_IF_FAILED(pDisableVideoRendering->get_DisableVideoRendering(&bDisable))) && bDisable;
    return S_OK;
}

HWND CQVPCGraphSettings::GetApplicationHWND() const
{
    return m_hwndApplicationWindow;
}

void CQVPCGraphSettings::SetApplicationHWND(HWND hwnd)
{
    if (!hwnd)
    {
        m_hwndApplicationWindow = m_hiddenHelperWindow.GetHWND();
        return;
    }

    m_hwndApplicationWindow = hwnd;
    const DWORD dwStyle = GetWindowLongW(hwnd, GWL_STYLE);
    QV_LOG_INFO(L"Window Style of given Window: %s", WindowStyleToString(dwStyle).c_str());
    if (!(dwStyle & WS_CLIPCHILDREN))
        QV_LOG_WARNING(L"Clipchildren style is not set");
}

RECT CQVPCGraphSettings::GetVideoRect() const
{
    if (!IsRectEmpty(&m_rcVideo))
        return m_rcVideo;

    RECT rcClient{};
    return GetClientRect(GetApplicationHWND(), &rcClient) ? rcClient : RECT{};
}

void CQVPCGraphSettings::SetVideoRect(RECT rect)
{
    m_rcVideo = rect;
}

void CQVPCGraphSettings::ReadBasicAudio(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    using Group = IQVPCSABasicAudio;
    CSettingsGroupReader<Group> group(pSARegistry);
    m_dVolume.Set(group.Read(&Group::get_Volume, 1.0));
    m_dBalance.Set(group.Read(&Group::get_Balance, 0.0));
    m_bMute.Set(group.ReadFlag(&Group::get_Mute));
}

void CQVPCGraphSettings::ReadBasicVideo(IQVPCSettingsAccessorRegistry* pSARegistry,
                                        const QVRuntimeLogger::CallSite& site)
{
    using Group = IQVPCSABasicVideo;
    CSettingsGroupReader<Group> group(pSARegistry);
    m_bUseHardwareAcceleration.Set(group.ReadFlag(&Group::get_UseHardwareAcceleration));
    m_bUseVideoPadding.Set(group.ReadFlag(&Group::get_UseVideoPadding));
    m_bUseImageProcessing.Set(group.ReadFlag(&Group::get_UseImageProcessing));
    if (m_bUseImageProcessing.value)
        QV_LOG_AT(QVRuntimeLogger::Severity::Warning, site,
                  L"Image processing via software processing is not supported anymore.");
    group.ReadChoice(site, m_eDisplayMode, &Group::get_PreferredDisplayMode, kDisplayModes,
                     L"Invalid preferred display mode %s");
}

void CQVPCGraphSettings::ReadPictureControls(IQVPCSettingsAccessorRegistry* pSARegistry,
                                             const QVRuntimeLogger::CallSite& site)
{
    CSettingsGroupReader<IQVPCSADeinterlacing> deinterlacing(pSARegistry);
    deinterlacing.ReadChoice(site, m_eDeinterlacingMode, &IQVPCSADeinterlacing::get_DeinterlacingMode,
                             kDeinterlacingModes, L"Invalid deinterlacing mode %s");
    m_bForceSoftwareDeinterlacing.Set(deinterlacing.ReadFlag(&IQVPCSADeinterlacing::get_ForceSoftwareDeinterlacing));

    CSettingsGroupReader<IQVPCSAColorControl> color(pSARegistry);
    m_dBrightness.Set(color.Read(&IQVPCSAColorControl::get_Brightness, 0.0));
    m_dSaturation.Set(color.Read(&IQVPCSAColorControl::get_Saturation, 0.0));
    m_dHue.Set(color.Read(&IQVPCSAColorControl::get_Hue, 0.0));
    m_dContrast.Set(color.Read(&IQVPCSAColorControl::get_Contrast, 0.0));

    CSettingsGroupReader<IQVPCSAPostProcessing> postProcessing(pSARegistry);
    postProcessing.ReadChoice(site, m_ePostProcessingMode, &IQVPCSAPostProcessing::get_PostProcessingMode,
                              kPostProcessingModes, L"Invalid postprocessing mode %s");
    m_lPostProcessingLevel.Set(postProcessing.Read(&IQVPCSAPostProcessing::get_PostProcessingLevel, 2));
}

void CQVPCGraphSettings::ReadAudioRemix(IQVPCSettingsAccessorRegistry* pSARegistry,
                                        const QVRuntimeLogger::CallSite& site)
{
    using Group = IQVPCSAAudioRemix;
    CSettingsGroupReader<Group> group(pSARegistry);
    group.ReadChoice(site, m_eSpeakerConfiguration, &Group::get_PreferredOutputHardware, kOutputHardware,
                     L"Invalid speaker configuration %s");
    group.ReadChoice(site, m_eDownmixMode, &Group::get_DownmixMode, kDownmixModes, L"Invalid downmix mode %s");
    group.ReadChoice(site, m_eUpmixMode, &Group::get_UpmixMode, kUpmixModes, L"Invalid upmix mode %s");
}

void CQVPCGraphSettings::ReadVideoRendererSelection(IQVPCSettingsAccessorRegistry* pSARegistry,
                                                    const QVRuntimeLogger::CallSite& site)
{
    using Group = IQVPCSAVideoRendererSelection;
    CSettingsGroupReader<Group> group(pSARegistry);
    group.ReadChoice(site, m_eSelectedRenderer, &Group::get_SelectedRenderer, kVideoRenderers,
                     L"Invalid renderer selected %s");
    m_bUseWindowlessMode.Set(group.ReadFlag(&Group::get_UseWindowlessMode));
    m_bUseSafeRenderingMode.Set(group.ReadFlag(&Group::get_UseSafeRenderingMode, true));
    m_bAllowOverlayRendering.Set(group.ReadFlag(&Group::get_AllowOverlayRendering));
}

void CQVPCGraphSettings::ReadAudioDrc(IQVPCSettingsAccessorRegistry* pSARegistry, const QVRuntimeLogger::CallSite& site)
{
    using Group = IQVPCSAAudioDrc;
    CSettingsGroupReader<Group> group(pSARegistry);
    group.ReadChoice(site, m_eDrcMode, &Group::get_Mode, kDrcModes, L"Invalid DRC mode %s");
    m_lDrcScaleHigh.Set(group.Read(&Group::get_ScaleHigh, 100));
    m_lDrcScaleLow.Set(group.Read(&Group::get_ScaleLow, 100));
    group.ReadChoice(site, m_eDialogNormMode, &Group::get_DialogNormMode, kDialogNormModes,
                     L"Invalid dialog normalization mode %s");
    m_lDialogLevel.Set(group.Read(&Group::get_DialogLevel, -31));
}

void CQVPCGraphSettings::ReadForcedResize(IQVPCSettingsAccessorRegistry* pSARegistry,
                                          const QVRuntimeLogger::CallSite& site)
{
    using Group = IQVPCSAForcedResize;
    CSettingsGroupReader<Group> group(pSARegistry);
    m_lResizeWidth.Set(group.Read(&Group::get_Width, 0));
    m_lResizeHeight.Set(group.Read(&Group::get_Height, 0));
    group.ReadChoice(site, m_eFramePlacement, &Group::get_FramePlacement, kFramePlacements,
                     L"Invalid frame placement %s");
    group.ReadChoice(site, m_eResizeMethod, &Group::get_ResizeMethod, kResizeMethods, L"Invalid resize method %s");
}

void CQVPCGraphSettings::ReadForcedFramerate(IQVPCSettingsAccessorRegistry* pSARegistry,
                                             const QVRuntimeLogger::CallSite& site)
{
    using Group = IQVPCSAForcedFramerate;
    CSettingsGroupReader<Group> group(pSARegistry);
    group.ReadChoice(site, m_eFramerateConversionMethod, &Group::get_FramerateConversionMethod,
                     kFramerateConversionMethods, L"Invalid framerate conversion method %s");
    const double dFramerate = group.Read(&Group::get_Framerate, kFallbackFramerate);
    m_dFramerate.Set(dFramerate >= kMinimumFramerate && dFramerate <= kMaximumFramerate ? dFramerate
                                                                                        : kFallbackFramerate);
    m_bMatchFramerateToRefreshrate.Set(group.ReadFlag(&Group::get_MatchFramerateToRefreshrate));
    m_bInterpolateSplitScreen.Set(group.ReadFlag(&Group::get_InterpolateSplitScreen));
}

void CQVPCGraphSettings::ReadSmartColor(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    using Group = IQVPCSASmartColor;
    CSettingsGroupReader<Group> group(pSARegistry);
    m_bEnableSmartColor.Set(group.ReadFlag(&Group::get_EnableSmartColorPlugin));
    m_bUseAutoEnhancement.Set(group.ReadFlag(&Group::get_UseAutoEnhancement));
    m_dGammaValue.Set(group.Read(&Group::get_GammaValue, 1.0));
    m_bSmartColorSplitScreen.Set(group.ReadFlag(&Group::get_SmartColorSplitScreen));
    group.ReadRange(m_gammaRange, &Group::get_GammaValueMin, &Group::get_GammaValueDefault, &Group::get_GammaValueMax);
}

void CQVPCGraphSettings::ReadSmartResize(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    using Group = IQVPCSASmartResize;
    CSettingsGroupReader<Group> group(pSARegistry);
    m_bEnableSmartResize.Set(group.ReadFlag(&Group::get_EnableSmartResizePlugin));
    m_bUseEnhancedResize.Set(group.ReadFlag(&Group::get_UseEnhancedResize));
    m_dEnhancedResizeSharpness.Set(group.Read(&Group::get_EnhancedResizeSharpness, 0.0));
    m_bUseNonLinearStretching.Set(group.ReadFlag(&Group::get_UseNonLinearStretching));
    m_bSmartResizeSplitScreen.Set(group.ReadFlag(&Group::get_SmartResizeSplitScreen));
    group.ReadRange(m_sharpnessRange, &Group::get_EnhancedResizeSharpnessMin,
                    &Group::get_EnhancedResizeSharpnessDefault, &Group::get_EnhancedResizeSharpnessMax);
}

void CQVPCGraphSettings::ReadSmartSharpen(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    using Group = IQVPCSASmartSharpen;
    CSettingsGroupReader<Group> group(pSARegistry);
    m_bEnableSmartSharpen.Set(group.ReadFlag(&Group::get_EnableSmartSharpenPlugin));
    m_dSmartSharpenStrength.Set(group.Read(&Group::get_SmartSharpenStrength, 0.0));
    m_bSmartSharpenSplitScreen.Set(group.ReadFlag(&Group::get_SmartSharpenSplitScreen));
    group.ReadRange(m_strengthRange, &Group::get_SmartSharpenStrengthMin, &Group::get_SmartSharpenStrengthDefault,
                    &Group::get_SmartSharpenStrengthMax);

    long lWidthLimit = kNoSharpenLimit;
    long lHeightLimit = kNoSharpenLimit;
    if (group.Succeeded())
    {
        using Limits = IQVPCSASmartSharpenResolutionLimit;
        CSettingsGroupReader<Limits> limits(pSARegistry);
        lWidthLimit = limits.Read(&Limits::get_SmartSharpenWidthLimit, kNoSharpenLimit);
        lHeightLimit = limits.Read(&Limits::get_SmartSharpenHeightLimit, kNoSharpenLimit);
    }
    m_lSmartSharpenWidthLimit.Set(NormalizeSharpenLimit(lWidthLimit));
    m_lSmartSharpenHeightLimit.Set(NormalizeSharpenLimit(lHeightLimit));
}

void CQVPCGraphSettings::ReadSmartSubtitle(IQVPCSettingsAccessorRegistry* pSARegistry)
{
    using Group = IQVPCSASmartSubtitle;
    CSettingsGroupReader<Group> group(pSARegistry);
    m_bEnableSmartSubtitle.Set(group.ReadFlag(&Group::get_EnableSmartSubtitlePlugin));
    m_bSmartSubtitleDisplaySubtitles.Set(group.ReadFlag(&Group::get_SmartSubtitleDisplaySubtitles));
    m_bSmartSubtitleSplitScreen.Set(group.ReadFlag(&Group::get_SmartSubtitleSplitScreen));
}
