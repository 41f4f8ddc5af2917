// Every group of settings with its defaults, ranges and allowed values. Nothing is read from the registry or a file.
// The columns of a numeric setting are: default, minimum, maximum, step.
#include "Settings/SettingsAccessors.h"

#include "Settings/AudioRemixAccessor.h"
#include "Settings/RangedAccessors.h"
#include "Settings/SettingsAccessor.h"

namespace
{
namespace Id = QVPC::SettingId;
using namespace SettingChoices;

// clang-format off
struct CQVPCSettingsAccessor_QVPCSABasicAudio : CSettingsAccessor<IQVPCSABasicAudio>
{
    static constexpr std::tuple kSettings{
        DoubleSetting{Id::Volume, 1.0, 0.0, 1.0, 0.001},
        DoubleSetting{Id::Balance, 0.0, -1.0, 1.0, 0.001},
        BoolSetting{Id::Mute, false},
    };
    QV_DOUBLE_SETTING(Volume)
    QV_DOUBLE_SETTING(Balance)
    QV_BOOL_SETTING(Mute)
};

struct CQVPCSettingsAccessor_QVPCSABasicVideo : CSettingsAccessor<IQVPCSABasicVideo>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::UseHardwareAcceleration, false},
        BoolSetting{Id::UseImageProcessing, false},
        BoolSetting{Id::UseVideoPadding, false},
        EnumSetting{Id::PreferredDisplayMode, Value::DisplayMode::Default, kDisplayModes},
    };
    QV_BOOL_SETTING(UseHardwareAcceleration)
    QV_BOOL_SETTING(UseImageProcessing)
    QV_BOOL_SETTING(UseVideoPadding)
    QV_ENUM_SETTING(PreferredDisplayMode)
};

struct CQVPCSettingsAccessor_QVPCSARegionalCode : CSettingsAccessor<IQVPCSARegionalCode>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::AllowAllRegionsDiscsInVirginDrives, true},
    };
    QV_BOOL_SETTING(AllowAllRegionsDiscsInVirginDrives)
};

struct CQVPCSettingsAccessor_QVPCSADeinterlacing : CSettingsAccessor<IQVPCSADeinterlacing>
{
    static constexpr std::tuple kSettings{
        EnumSetting{Id::DeinterlacingMode, Value::DeinterlacingMode::Adaptive, kDeinterlacingModes},
        BoolSetting{Id::ForceSoftwareDeinterlacing, false},
    };
    QV_ENUM_SETTING(DeinterlacingMode)
    QV_BOOL_SETTING(ForceSoftwareDeinterlacing)
};

struct CQVPCSettingsAccessor_QVPCSAColorControl : CSettingsAccessor<IQVPCSAColorControl>
{
    static constexpr std::tuple kSettings{
        DoubleSetting{Id::Brightness, 0.0, -1.0, 1.0, 0.001},
        DoubleSetting{Id::Contrast, 0.0, -1.0, 1.0, 0.001},
        DoubleSetting{Id::Hue, 0.0, -1.0, 1.0, 0.001},
        DoubleSetting{Id::Saturation, 0.0, -1.0, 1.0, 0.001},
    };
    QV_DOUBLE_SETTING(Brightness)
    QV_DOUBLE_SETTING(Contrast)
    QV_DOUBLE_SETTING(Hue)
    QV_DOUBLE_SETTING(Saturation)
};

struct CQVPCSettingsAccessor_QVPCSAFilmEffect : CSettingsAccessor<IQVPCSAFilmEffect>
{
    static constexpr std::tuple kSettings{
        DoubleSetting{Id::Luma, 0.0, 0.0, 1.0, 0.001},
        DoubleSetting{Id::Chroma, 0.0, 0.0, 1.0, 0.001},
    };
    QV_DOUBLE_SETTING(Luma)
    QV_DOUBLE_SETTING(Chroma)
};

struct CQVPCSettingsAccessor_QVPCSAPostProcessing : CSettingsAccessor<IQVPCSAPostProcessing>
{
    static constexpr std::tuple kSettings{
        EnumSetting{Id::PostProcessingMode, Value::PostProcessingMode::Off, kPostProcessingModes},
        LongSetting{Id::PostProcessingLevel, 2, 0, 8, 1},
    };
    QV_ENUM_SETTING(PostProcessingMode)
    QV_LONG_SETTING(PostProcessingLevel)
};

struct CQVPCSettingsAccessor_QVPCSAVideoRendererSelection : CSettingsAccessor<IQVPCSAVideoRendererSelection>
{
    static constexpr std::tuple kSettings{
        EnumSetting{Id::SelectedRenderer, Value::VideoRenderer::Default, kVideoRenderers},
        BoolSetting{Id::UseWindowlessMode, false},
        BoolSetting{Id::UseSafeRenderingMode, true},
        BoolSetting{Id::AllowOverlayRendering, false},
    };
    QV_ENUM_SETTING(SelectedRenderer)
    QV_BOOL_SETTING(UseWindowlessMode)
    QV_BOOL_SETTING(UseSafeRenderingMode)
    QV_BOOL_SETTING(AllowOverlayRendering)
};

struct CQVPCSettingsAccessor_QVPCSAVideoCustomEvrPresenter : CSettingsAccessor<IQVPCSAVideoCustomEvrPresenter>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::UseCustomEvrPresenter, false},
    };
    QV_BOOL_SETTING(UseCustomEvrPresenter)
};

struct CQVPCSettingsAccessor_QVPCSADefaultSinglePhotoDuration : CSettingsAccessor<IQVPCSADefaultSinglePhotoDuration>
{
    static constexpr std::tuple kSettings{
        LongSetting{Id::DefaultSinglePhotoDurationInMs, 10000, 1000, 3600000, 1},
    };
    QV_LONG_SETTING(DefaultSinglePhotoDurationInMs)
};

struct CQVPCSettingsAccessor_QVPCSAAudioDrc : CSettingsAccessor<IQVPCSAAudioDrc>
{
    static constexpr std::tuple kSettings{
        EnumSetting{Id::Mode, Value::DrcMode::Auto, kDrcModes},
        LongSetting{Id::ScaleHigh, 100, 0, 100, 1},
        LongSetting{Id::ScaleLow, 100, 0, 100, 1},
        EnumSetting{Id::DialogNormMode, Value::DialogNormMode::Auto, kDialogNormModes},
        LongSetting{Id::DialogLevel, -31, -31, 0, 1},
    };
    QV_ENUM_SETTING(Mode)
    QV_LONG_SETTING(ScaleHigh)
    QV_LONG_SETTING(ScaleLow)
    QV_ENUM_SETTING(DialogNormMode)
    QV_LONG_SETTING(DialogLevel)
};

struct CQVPCSettingsAccessor_QVPCSAForcedResize : CSettingsAccessor<IQVPCSAForcedResize>
{
    static constexpr std::tuple kSettings{
        LongSetting{Id::Width, 0, 0, 1920, 1},
        LongSetting{Id::Height, 0, 0, 1080, 1},
        EnumSetting{Id::FramePlacement, Value::FramePlacement::Letterbox, kFramePlacements},
        EnumSetting{Id::ResizeMethod, Value::ResizeMethod::Bilinear, kResizeMethods},
    };
    QV_LONG_SETTING(Width)
    QV_LONG_SETTING(Height)
    QV_ENUM_SETTING(FramePlacement)
    QV_ENUM_SETTING(ResizeMethod)
};

using CQVPCSettingsAccessor_QVPCSAForcedFramerate = CForcedFramerateAccessor<60.0, 1.0, 100.0, 0.001>;

struct CQVPCSettingsAccessor_QVPCSAAudioAmpFactor : CSettingsAccessor<IQVPCSAAudioAmpFactor>
{
    static constexpr std::tuple kSettings{
        DoubleSetting{Id::AmpFactor, 1.0, 0.0, 7.0, 0.001},
    };
    QV_DOUBLE_SETTING(AmpFactor)
};

using CQVPCSettingsAccessor_QVPCSASmartColor = CSmartColorAccessor<1.0, 0.01, 5.0, 0.01>;

struct CQVPCSettingsAccessor_QVPCSASmartResize : CSettingsAccessor<IQVPCSASmartResize>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::EnableSmartResizePlugin, false},
        BoolSetting{Id::UseEnhancedResize, false},
        DoubleSetting{Id::EnhancedResizeSharpness, 0.0, -1.0, 1.0, 0.02},
        BoolSetting{Id::UseNonLinearStretching, false},
        BoolSetting{Id::SmartResizeSplitScreen, false},
    };
    QV_BOOL_SETTING(EnableSmartResizePlugin)
    QV_BOOL_SETTING(UseEnhancedResize)
    QV_DOUBLE_SETTING(EnhancedResizeSharpness)
    QV_BOOL_SETTING(UseNonLinearStretching)
    QV_BOOL_SETTING(SmartResizeSplitScreen)
};

struct CQVPCSettingsAccessor_QVPCSASmartSharpen : CSettingsAccessor<IQVPCSASmartSharpen>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::EnableSmartSharpenPlugin, false},
        DoubleSetting{Id::SmartSharpenStrength, 0.0, 0.0, 1.0, 0.01},
        BoolSetting{Id::SmartSharpenSplitScreen, false},
    };
    QV_BOOL_SETTING(EnableSmartSharpenPlugin)
    QV_DOUBLE_SETTING(SmartSharpenStrength)
    QV_BOOL_SETTING(SmartSharpenSplitScreen)
};

struct CQVPCSettingsAccessor_QVPCSASmartSharpenResolutionLimit : CSettingsAccessor<IQVPCSASmartSharpenResolutionLimit>
{
    static constexpr std::tuple kSettings{
        LongSetting{Id::SmartSharpenWidthLimit, -1, -1, LONG_MAX, 1},
        LongSetting{Id::SmartSharpenHeightLimit, -1, -1, LONG_MAX, 1},
    };
    QV_LONG_SETTING(SmartSharpenWidthLimit)
    QV_LONG_SETTING(SmartSharpenHeightLimit)
};

struct CQVPCSettingsAccessor_QVPCSASmartSubtitle : CSettingsAccessor<IQVPCSASmartSubtitle>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::EnableSmartSubtitlePlugin, false},
        BoolSetting{Id::SmartSubtitleDisplaySubtitles, false},
        BoolSetting{Id::SmartSubtitleSplitScreen, false},
    };
    QV_BOOL_SETTING(EnableSmartSubtitlePlugin)
    QV_BOOL_SETTING(SmartSubtitleDisplaySubtitles)
    QV_BOOL_SETTING(SmartSubtitleSplitScreen)
};

struct CQVPCSettingsAccessor_QVPCSAAudioCDNonStandardDiscsHandling
    : CSettingsAccessor<IQVPCSAAudioCDNonStandardDiscsHandling>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::AllowNonStandardDiscs, false},
    };
    QV_BOOL_SETTING(AllowNonStandardDiscs)
};

struct CQVPCSettingsAccessor_QVPCSADisableAudioRendering : CSettingsAccessor<IQVPCSADisableAudioRendering>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::DisableAudioRendering, false},
    };
    QV_BOOL_SETTING(DisableAudioRendering)
};

struct CQVPCSettingsAccessor_QVPCSADisableVideoRendering : CSettingsAccessor<IQVPCSADisableVideoRendering>
{
    static constexpr std::tuple kSettings{
        BoolSetting{Id::DisableVideoRendering, false},
    };
    QV_BOOL_SETTING(DisableVideoRendering)
};

struct CQVPCSettingsAccessor_QVPCSAAudioRendererSelection : CSettingsAccessor<IQVPCSAAudioRendererSelection>
{
    static constexpr std::tuple kSettings{
        EnumSetting{Id::SelectedAudioRenderer, Value::AudioRenderer::Default, kAudioRenderers},
    };
    QV_ENUM_SETTING(SelectedAudioRenderer)
};

// With the maximum below the minimum, any LCID is taken.
struct CQVPCSettingsAccessor_QVPCSADefaultDVDLanguages : CSettingsAccessor<IQVPCSADefaultDVDLanguages>
{
    static constexpr std::tuple kSettings{
        LongSetting{Id::DefaultDVDMenuLanguage, -1, 0, -1, 0},
        LongSetting{Id::DefaultDVDAudioLanguage, -1, 0, -1, 0},
        LongSetting{Id::DefaultDVDSubpictureLanguage, -1, 0, -1, 0},
    };
    QV_LONG_VALUE(DefaultDVDMenuLanguage)
    QV_LONG_VALUE(DefaultDVDAudioLanguage)
    QV_LONG_VALUE(DefaultDVDSubpictureLanguage)
};
// clang-format on

struct AccessorClass
{
    const IID& iid;
    HRESULT (*create)(IUnknown** ppAccessor);
};

template <typename Accessor>
constexpr AccessorClass Class()
{
    return {__uuidof(typename Accessor::GroupInterface), CreateSettingsAccessor<Accessor>};
}

constexpr AccessorClass kAccessorClasses[] = {
    Class<CQVPCSettingsAccessor_QVPCSABasicAudio>(),
    Class<CQVPCSettingsAccessor_QVPCSABasicVideo>(),
    Class<CQVPCSettingsAccessor_QVPCSARegionalCode>(),
    Class<CQVPCSettingsAccessor_QVPCSADeinterlacing>(),
    Class<CQVPCSettingsAccessor_QVPCSAColorControl>(),
    Class<CQVPCSettingsAccessor_QVPCSAFilmEffect>(),
    Class<CQVPCSettingsAccessor_QVPCSAPostProcessing>(),
    Class<CQVPCSettingsAccessor_QVPCSAVideoRendererSelection>(),
    Class<CQVPCSettingsAccessor_QVPCSAVideoCustomEvrPresenter>(),
    Class<CQVPCSettingsAccessor_QVPCSADefaultSinglePhotoDuration>(),
    Class<CQVPCSettingsAccessor_QVPCSAAudioDrc>(),
    Class<CQVPCSettingsAccessor_QVPCSAForcedResize>(),
    Class<CQVPCSettingsAccessor_QVPCSAForcedFramerate>(),
    Class<CQVPCSettingsAccessor_QVPCSAAudioAmpFactor>(),
    Class<CQVPCSettingsAccessor_QVPCSASmartColor>(),
    Class<CQVPCSettingsAccessor_QVPCSASmartResize>(),
    Class<CQVPCSettingsAccessor_QVPCSASmartSharpen>(),
    Class<CQVPCSettingsAccessor_QVPCSASmartSharpenResolutionLimit>(),
    Class<CQVPCSettingsAccessor_QVPCSASmartSubtitle>(),
    Class<CQVPCSettingsAccessor_QVPCSAAudioCDNonStandardDiscsHandling>(),
    Class<CQVPCSettingsAccessor_QVPCSADisableAudioRendering>(),
    Class<CQVPCSettingsAccessor_QVPCSADisableVideoRendering>(),
    Class<CQVPCSettingsAccessor_QVPCSAAudioRendererSelection>(),
    Class<CQVPCSettingsAccessor_QVPCSAAudioRemix>(),
    Class<CQVPCSettingsAccessor_QVPCSADefaultDVDLanguages>(),
};
} // namespace

void RegisterSettingsAccessors(IQVPCSettingsAccessorRegistry& registry)
{
    for (const AccessorClass& accessorClass : kAccessorClasses)
    {
        CComPtr<IUnknown> pAccessor;
        if (SUCCEEDED(accessorClass.create(&pAccessor)))
            registry.RegisterSettingsAccessor(accessorClass.iid, pAccessor);
    }
}

std::shared_ptr<CSettingsCallbackRegistration> ConnectSettingsCallback(IUnknown* pAccessor,
                                                                       SettingChangedCallback callback)
{
    auto* const pContainer = dynamic_cast<CSettingsContainer*>(pAccessor);
    return pContainer ? pContainer->RegisterCallback(nullptr, std::move(callback)) : nullptr;
}
