// A content handler's own copy of the settings that drive graph building and filter configuration, with the
// application window and the video rectangle. It has no lock: the handler updates it under its base lock.
#pragma once

#include "Foundation/Threads/HelperWindowWithThread.h"
#include "Public/SettingsAccessorRegistry.h"
#include "RuntimeLogger/LoggedMember.h"
#include "Settings/GraphSettingValue.h"
#include "Settings/LanguageCodeConverter.h"
#include "Settings/SettingChoices.h"

class CQVPCGraphSettings
{
public:
    static constexpr long kNoLanguage = -1;
    static constexpr long kNoSharpenLimit = -1;

    // Starts the hidden helper window and waits until it exists.
    CQVPCGraphSettings();
    CQVPCGraphSettings(const CQVPCGraphSettings&) = delete;
    CQVPCGraphSettings& operator=(const CQVPCGraphSettings&) = delete;

    // These fail only for a null registry. What cannot be read goes back to its initial value; an enumerated setting
    // keeps the value it has.
    HRESULT UpdateGraphSettings(IQVPCSettingsAccessorRegistry* pSARegistry);
    HRESULT UpdateGraphSettingsAudioCD(IQVPCSettingsAccessorRegistry* pSARegistry);
    HRESULT UpdateGraphSettingsDvd(IQVPCSettingsAccessorRegistry* pSARegistry);
    HRESULT UpdateGraphSettingsFile(IQVPCSettingsAccessorRegistry* pSARegistry);

    HWND GetApplicationHWND() const;
    // Null selects the hidden helper window.
    void SetApplicationHWND(HWND hwnd);

    // The stored rectangle or, while that is empty, the application window's client rectangle.
    RECT GetVideoRect() const;
    void SetVideoRect(RECT rect);

    CGraphSettingValue<double> m_dVolume{1.0};
    CGraphSettingValue<double> m_dBalance{0.0};
    CGraphSettingValue<bool> m_bMute{false};

    CGraphSettingValue<bool> m_bUseHardwareAcceleration{false};
    CGraphSettingValue<bool> m_bUseVideoPadding{false};
    CGraphSettingValue<bool> m_bUseImageProcessing{false};
    CGraphSettingValue<EDisplayMode> m_eDisplayMode{EDisplayMode::Default};

    CGraphSettingValue<EDeinterlacingMode> m_eDeinterlacingMode{EDeinterlacingMode::Weave};
    CGraphSettingValue<bool> m_bForceSoftwareDeinterlacing{false};

    CGraphSettingValue<double> m_dBrightness{0.0};
    CGraphSettingValue<double> m_dContrast{0.0};
    CGraphSettingValue<double> m_dSaturation{0.0};
    CGraphSettingValue<double> m_dHue{0.0};

    CGraphSettingValue<EPostProcessingMode> m_ePostProcessingMode{EPostProcessingMode::AutoAdjust};
    CGraphSettingValue<long> m_lPostProcessingLevel{2};

    CGraphSettingValue<ESpeakerConfiguration> m_eSpeakerConfiguration{ESpeakerConfiguration::Default};
    CGraphSettingValue<EDownmixMode> m_eDownmixMode{EDownmixMode::Default};
    CGraphSettingValue<EUpmixMode> m_eUpmixMode{EUpmixMode::Default};

    CGraphSettingValue<EVideoRenderer> m_eSelectedRenderer{EVideoRenderer::Default};
    CGraphSettingValue<bool> m_bUseWindowlessMode{false};
    CGraphSettingValue<bool> m_bUseSafeRenderingMode{true};
    CGraphSettingValue<bool> m_bAllowOverlayRendering{false};

    CGraphSettingValue<long> m_lSinglePhotoDurationMs{kFallbackPhotoDurationMs};

    CGraphSettingValue<EDrcMode> m_eDrcMode{EDrcMode::Auto};
    CGraphSettingValue<long> m_lDrcScaleHigh{100};
    CGraphSettingValue<long> m_lDrcScaleLow{100};
    CGraphSettingValue<EDrcMode> m_eDialogNormMode{EDrcMode::Auto};
    CGraphSettingValue<long> m_lDialogLevel{-31};

    CGraphSettingValue<long> m_lResizeWidth{0};
    CGraphSettingValue<long> m_lResizeHeight{0};
    CGraphSettingValue<EFramePlacement> m_eFramePlacement{EFramePlacement::Letterbox};
    CGraphSettingValue<EResizeMethod> m_eResizeMethod{EResizeMethod::Bilinear};

    CGraphSettingValue<EFramerateConversionMethod> m_eFramerateConversionMethod{EFramerateConversionMethod::None};
    CGraphSettingValue<double> m_dFramerate{kFallbackFramerate};
    CGraphSettingValue<bool> m_bMatchFramerateToRefreshrate{false};
    CGraphSettingValue<bool> m_bInterpolateSplitScreen{false};

    CGraphSettingValue<double> m_dAmpFactor{1.0};

    CGraphSettingValue<bool> m_bEnableSmartColor{false};
    CGraphSettingValue<bool> m_bUseAutoEnhancement{false};
    CGraphSettingValue<double> m_dGammaValue{1.0};
    SettingRange m_gammaRange{0.01, 1.0, 5.0};
    CGraphSettingValue<bool> m_bSmartColorSplitScreen{false};

    CGraphSettingValue<bool> m_bEnableSmartResize{false};
    CGraphSettingValue<bool> m_bUseEnhancedResize{false};
    CGraphSettingValue<double> m_dEnhancedResizeSharpness{0.0};
    SettingRange m_sharpnessRange{-1.0, 0.0, 1.0};
    CGraphSettingValue<bool> m_bUseNonLinearStretching{false};
    CGraphSettingValue<bool> m_bSmartResizeSplitScreen{false};

    CGraphSettingValue<bool> m_bEnableSmartSharpen{false};
    CGraphSettingValue<double> m_dSmartSharpenStrength{0.0};
    SettingRange m_strengthRange{0.0, 0.0, 1.0};
    CGraphSettingValue<bool> m_bSmartSharpenSplitScreen{false};
    CGraphSettingValue<long> m_lSmartSharpenWidthLimit{kNoSharpenLimit};
    CGraphSettingValue<long> m_lSmartSharpenHeightLimit{kNoSharpenLimit};

    CGraphSettingValue<bool> m_bEnableSmartSubtitle{false};
    CGraphSettingValue<bool> m_bSmartSubtitleDisplaySubtitles{false};
    CGraphSettingValue<bool> m_bSmartSubtitleSplitScreen{false};

    CGraphSettingValue<EAudioRenderer> m_eAudioRenderer{EAudioRenderer::Default};
    bool m_bUseCustomEvrPresenter = false;

    // Read by UpdateGraphSettingsAudioCD.
    bool m_bAllowNonStandardDiscs = false;

    // Read by UpdateGraphSettingsDvd. The languages are LCIDs.
    using LoggedLanguage = QVRuntimeLogger::LoggedMember<long, SLanguageCodeToRFCConverter>;
    QVRuntimeLogger::LoggedMember<bool> m_bAllowAllRegionsDiscsInVirginDrives;
    LoggedLanguage m_lDefaultMenuLanguage;
    LoggedLanguage m_lDefaultAudioLanguage;
    LoggedLanguage m_lDefaultSubpictureLanguage;

    // Read by UpdateGraphSettingsFile, on a host thread under the setup lock, also while a graph is being built.
    bool m_bDisableAudioRendering = false;
    bool m_bDisableVideoRendering = false;

    // Written by the engine and the file handler.
    bool m_bIsMediaTarget3D = false; // The host takes surfaces in place of a window.
    QVRuntimeLogger::LoggedMember<bool> m_bIsContentProtectedASF;
    EVideoRenderer m_lRendererInUse = EVideoRenderer::None;

private:
    static constexpr long kFallbackPhotoDurationMs = 60000;
    static constexpr double kFallbackFramerate = 29.97;

    // A site is that of UpdateGraphSettings: what a group reader logs goes under its name.
    void ReadBasicAudio(IQVPCSettingsAccessorRegistry* pSARegistry);
    void ReadBasicVideo(IQVPCSettingsAccessorRegistry* pSARegistry, const QVRuntimeLogger::CallSite& site);
    void ReadPictureControls(IQVPCSettingsAccessorRegistry* pSARegistry, const QVRuntimeLogger::CallSite& site);
    void ReadAudioRemix(IQVPCSettingsAccessorRegistry* pSARegistry, const QVRuntimeLogger::CallSite& site);
    void ReadVideoRendererSelection(IQVPCSettingsAccessorRegistry* pSARegistry, const QVRuntimeLogger::CallSite& site);
    void ReadAudioDrc(IQVPCSettingsAccessorRegistry* pSARegistry, const QVRuntimeLogger::CallSite& site);
    void ReadForcedResize(IQVPCSettingsAccessorRegistry* pSARegistry, const QVRuntimeLogger::CallSite& site);
    void ReadForcedFramerate(IQVPCSettingsAccessorRegistry* pSARegistry, const QVRuntimeLogger::CallSite& site);
    void ReadSmartColor(IQVPCSettingsAccessorRegistry* pSARegistry);
    void ReadSmartResize(IQVPCSettingsAccessorRegistry* pSARegistry);
    void ReadSmartSharpen(IQVPCSettingsAccessorRegistry* pSARegistry);
    void ReadSmartSubtitle(IQVPCSettingsAccessorRegistry* pSARegistry);

    RECT m_rcVideo{};
    CHelperWindowWithThread m_hiddenHelperWindow{L"Hidden Helper Window"};
    QVRuntimeLogger::LoggedMember<HWND> m_hwndApplicationWindow;
};
