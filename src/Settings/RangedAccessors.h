// The accessors of the two groups whose numeric range a host may give in an accessor of its own: the forced frame
// rate and the smart colour's gamma. The graph settings read the gamma's range from whichever accessor is registered,
// and keep the frame rate to what the converter takes, so ours is one instance of each and a host's another.
#pragma once

#include "Settings/SettingsAccessor.h"

// The numbers are those of a numeric setting: default, minimum, maximum, step.
// clang-format off
template <double kDefault, double kMinimum, double kMaximum, double kStep>
struct CForcedFramerateAccessor : CSettingsAccessor<IQVPCSAForcedFramerate>
{
    static constexpr std::tuple kSettings{
        EnumSetting{QVPC::SettingId::FramerateConversionMethod, QVPC::SettingValues::FramerateConversionMethod::None,
                    SettingChoices::kFramerateConversionMethods},
        DoubleSetting{QVPC::SettingId::Framerate, kDefault, kMinimum, kMaximum, kStep},
        BoolSetting{QVPC::SettingId::MatchFramerateToRefreshrate, false},
        BoolSetting{QVPC::SettingId::InterpolateSplitScreen, false},
    };
    QV_ENUM_SETTING(FramerateConversionMethod)
    QV_DOUBLE_SETTING(Framerate)
    QV_BOOL_SETTING(MatchFramerateToRefreshrate)
    QV_BOOL_SETTING(InterpolateSplitScreen)
};

template <double kDefault, double kMinimum, double kMaximum, double kStep>
struct CSmartColorAccessor : CSettingsAccessor<IQVPCSASmartColor>
{
    static constexpr std::tuple kSettings{
        BoolSetting{QVPC::SettingId::EnableSmartColorPlugin, false},
        BoolSetting{QVPC::SettingId::UseAutoEnhancement, false},
        DoubleSetting{QVPC::SettingId::GammaValue, kDefault, kMinimum, kMaximum, kStep},
        BoolSetting{QVPC::SettingId::SmartColorSplitScreen, false},
    };
    QV_BOOL_SETTING(EnableSmartColorPlugin)
    QV_BOOL_SETTING(UseAutoEnhancement)
    QV_DOUBLE_SETTING(GammaValue)
    QV_BOOL_SETTING(SmartColorSplitScreen)
};
// clang-format on
