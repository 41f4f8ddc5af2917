// The enumerated settings as the engine sees them: one enumeration each, and the table that pairs its members with the
// value identifiers that hosts use. A table lists the values in the order in which the accessor offers them.
#pragma once

#include "Public/Ids/Settings.h"

enum class EDisplayMode : long
{
    Default = 0,
    Wide16x9 = 1,
    PanAndScan4x3 = 2,
    Letterbox4x3 = 3,
};

enum class EDeinterlacingMode : long
{
    Disabled = 0,
    Weave = 1,
    Adaptive = 2,
    Bob = 3,
    Blend = 4,
};

enum class EPostProcessingMode : long
{
    Off = 0,
    Manual = 1,
    AutoAdjust = 2,
};

enum class ESpeakerConfiguration : long
{
    Default = 0,
    Headphone = 1,
    Stereo = 2,
    Quad = 3,
    Surround = 4, // Three in front, one behind.
    FiveChannel = 5,
    SixChannel = 6,
    SevenChannel = 7,
    EightChannel = 8,
    Spdif = 9,
};

enum class EDownmixMode : long
{
    Default = 0,
    Basic = 1,
    ZoltSurround = 2,
    Headphone = 3,
    VirtualSpeaker = 4,
    Ac3SurroundCompatible = 6,
};

enum class EUpmixMode : long
{
    Default = 0,
    Basic = 1,
    ZoltSurround = 2,
    Ac3Prologic1 = 3,
    Ac3Prologic2 = 4,
    Ac3DigitalEx = 5,
};

enum class EVideoRenderer : long
{
    Evr = 0,
    Vmr9 = 1,
    Vmr7 = 2,
    Default = 3,    // As the selected renderer: the engine chooses.
    None = Default, // As the renderer in use: none of the three.
};

// Dynamic range control and dialog normalization.
enum class EDrcMode : long
{
    Off = 0,
    Auto = 1,
    On = 2,
};

enum class EFramePlacement : long
{
    Letterbox = 0,
    Stretch = 1,
    PanAndScan = 2,
};

enum class EResizeMethod : long
{
    Bilinear = 0,
    Bicubic = 1,
    Lanczos = 2,
    SimpleBilinear = 3,
    SimpleBicubic = 4,
    SimpleLanczos = 5,
    Superresolution = 6,
};

enum class EFramerateConversionMethod : long
{
    None = 0,
    Standard = 1,
    Interpolate = 2,
};

enum class EAudioRenderer : long
{
    Zolt = 0,
    DirectSound = 1,
    Default = 2,
};

template <typename Enum>
struct SettingChoice
{
    const wchar_t* id;
    Enum value;
};

namespace SettingChoices
{
namespace Value = QVPC::SettingValues;

inline constexpr SettingChoice<EDisplayMode> kDisplayModes[] = {
    {Value::DisplayMode::Default, EDisplayMode::Default},
    {Value::DisplayMode::Wide16x9, EDisplayMode::Wide16x9},
    {Value::DisplayMode::PanAndScan4x3, EDisplayMode::PanAndScan4x3},
    {Value::DisplayMode::Letterbox4x3, EDisplayMode::Letterbox4x3},
};

inline constexpr SettingChoice<EDeinterlacingMode> kDeinterlacingModes[] = {
    {Value::DeinterlacingMode::Disabled, EDeinterlacingMode::Disabled},
    {Value::DeinterlacingMode::Bob, EDeinterlacingMode::Bob},
    {Value::DeinterlacingMode::Weave, EDeinterlacingMode::Weave},
    {Value::DeinterlacingMode::Blend, EDeinterlacingMode::Blend},
    {Value::DeinterlacingMode::Adaptive, EDeinterlacingMode::Adaptive},
};

inline constexpr SettingChoice<EPostProcessingMode> kPostProcessingModes[] = {
    {Value::PostProcessingMode::Off, EPostProcessingMode::Off},
    {Value::PostProcessingMode::Manual, EPostProcessingMode::Manual},
    {Value::PostProcessingMode::AutoAdjust, EPostProcessingMode::AutoAdjust},
};

inline constexpr SettingChoice<ESpeakerConfiguration> kOutputHardware[] = {
    {Value::OutputHardware::Default, ESpeakerConfiguration::Default},
    {Value::OutputHardware::Headphone, ESpeakerConfiguration::Headphone},
    {Value::OutputHardware::TwoChannel, ESpeakerConfiguration::Stereo},
    {Value::OutputHardware::FourChannel, ESpeakerConfiguration::Surround},
    {Value::OutputHardware::Channels220, ESpeakerConfiguration::Quad},
    {Value::OutputHardware::Channels310, ESpeakerConfiguration::Surround},
    {Value::OutputHardware::FiveChannel, ESpeakerConfiguration::FiveChannel},
    {Value::OutputHardware::SixChannel, ESpeakerConfiguration::SixChannel},
    {Value::OutputHardware::SevenChannel, ESpeakerConfiguration::SevenChannel},
    {Value::OutputHardware::EightChannel, ESpeakerConfiguration::EightChannel},
    {Value::OutputHardware::Spdif, ESpeakerConfiguration::Spdif},
};

inline constexpr SettingChoice<EDownmixMode> kDownmixModes[] = {
    {Value::DownmixMode::Default, EDownmixMode::Default},
    {Value::DownmixMode::Basic, EDownmixMode::Basic},
    {Value::DownmixMode::ZoltSurround, EDownmixMode::ZoltSurround},
    {Value::DownmixMode::Ac3SurroundCompatible, EDownmixMode::Ac3SurroundCompatible},
    {Value::DownmixMode::Headphone, EDownmixMode::Headphone},
    {Value::DownmixMode::VirtualSpeaker, EDownmixMode::VirtualSpeaker},
};

inline constexpr SettingChoice<EUpmixMode> kUpmixModes[] = {
    {Value::UpmixMode::Default, EUpmixMode::Default},
    {Value::UpmixMode::Basic, EUpmixMode::Basic},
    {Value::UpmixMode::ZoltSurround, EUpmixMode::ZoltSurround},
    {Value::UpmixMode::Ac3Prologic1, EUpmixMode::Ac3Prologic1},
    {Value::UpmixMode::Ac3Prologic2, EUpmixMode::Ac3Prologic2},
    {Value::UpmixMode::Ac3DigitalEx, EUpmixMode::Ac3DigitalEx},
};

inline constexpr SettingChoice<EVideoRenderer> kVideoRenderers[] = {
    {Value::VideoRenderer::EnhancedVideoRenderer, EVideoRenderer::Evr},
    {Value::VideoRenderer::VideoMixingRenderer7, EVideoRenderer::Vmr7},
    {Value::VideoRenderer::VideoMixingRenderer9, EVideoRenderer::Vmr9},
    {Value::VideoRenderer::Default, EVideoRenderer::Default},
};

inline constexpr SettingChoice<EDrcMode> kDrcModes[] = {
    {Value::DrcMode::Off, EDrcMode::Off},
    {Value::DrcMode::Auto, EDrcMode::Auto},
    {Value::DrcMode::On, EDrcMode::On},
};

inline constexpr SettingChoice<EDrcMode> kDialogNormModes[] = {
    {Value::DialogNormMode::Off, EDrcMode::Off},
    {Value::DialogNormMode::Auto, EDrcMode::Auto},
    {Value::DialogNormMode::On, EDrcMode::On},
};

inline constexpr SettingChoice<EFramePlacement> kFramePlacements[] = {
    {Value::FramePlacement::Letterbox, EFramePlacement::Letterbox},
    {Value::FramePlacement::Stretch, EFramePlacement::Stretch},
    {Value::FramePlacement::PanAndScan, EFramePlacement::PanAndScan},
};

inline constexpr SettingChoice<EResizeMethod> kResizeMethods[] = {
    {Value::ResizeMethod::Bilinear, EResizeMethod::Bilinear},
    {Value::ResizeMethod::Bicubic, EResizeMethod::Bicubic},
    {Value::ResizeMethod::Lanczos, EResizeMethod::Lanczos},
    {Value::ResizeMethod::SimpleBilinear, EResizeMethod::SimpleBilinear},
    {Value::ResizeMethod::SimpleBicubic, EResizeMethod::SimpleBicubic},
    {Value::ResizeMethod::SimpleLanczos, EResizeMethod::SimpleLanczos},
    {Value::ResizeMethod::Superresolution, EResizeMethod::Superresolution},
};

inline constexpr SettingChoice<EFramerateConversionMethod> kFramerateConversionMethods[] = {
    {Value::FramerateConversionMethod::None, EFramerateConversionMethod::None},
    {Value::FramerateConversionMethod::Standard, EFramerateConversionMethod::Standard},
    {Value::FramerateConversionMethod::Interpolate, EFramerateConversionMethod::Interpolate},
};

inline constexpr SettingChoice<EAudioRenderer> kAudioRenderers[] = {
    {Value::AudioRenderer::ZoltAudioRenderer, EAudioRenderer::Zolt},
    {Value::AudioRenderer::DirectSoundRenderer, EAudioRenderer::DirectSound},
    {Value::AudioRenderer::Default, EAudioRenderer::Default},
};
} // namespace SettingChoices
