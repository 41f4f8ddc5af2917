/*
 * Checks how deinterlacing, colour controls and video effects are translated for whichever
 * interface a filter offers. The PictureSettings tests put recorders into a graph of fakes and
 * pass its filters to a free function. They then hide one interface after another, or have a call
 * refused, to bring out the next choice. The VideoEffectSettings tests keep one
 * CVideoEffectSettings across several Apply calls, because it remembers which settings have
 * already been delivered.
 */
#include "ContentHandlerBase/Engine/Settings/ColorControls.h"
#include "ContentHandlerBase/Engine/Settings/Deinterlacing.h"
#include "ContentHandlerBase/Engine/Settings/VideoEffectSettings.h"
#include "ContentHandlerBase/Engine/GraphOfFakes.h"
#include "Support/RecordingVideoDecoder.h"
#include "Support/RecordingVideoEffect.h"
#include "Support/RecordingVideoMixer.h"

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using Mode = EDeinterlacingMode;
using PictureSettings = GraphOfFakes;

// Equals none of the DXVA2 modes used here, so it can only have come from the mixer's own list.
constexpr GUID kBestMode{1, 2, 3, {}};

TEST_F(PictureSettings, DeinterlacingGoesToTheFirstFilterThatCanDoIt)
{
    const auto pDecoder = Add<Support::CRecordingVideoDecoder>();
    // Taking the calls also empties the record, so each expectation sees just the calls for its
    // own mode.
    const auto callsFor = [&](Mode mode) {
        ApplyDeinterlacing(Filters(), mode);
        return pDecoder->TakeCalls();
    };
    // Turning it on takes a switch, a method and parameters, while Disabled needs the switch
    // alone.
    EXPECT_THAT(callsFor(Mode::Adaptive),
                ElementsAre("EnableDeinterlacing(1)", "SetMethod(3)", "SetParameters(-1, 0)"));
    EXPECT_THAT(callsFor(Mode::Weave), Contains("SetMethod(0)"));
    EXPECT_THAT(callsFor(Mode::Disabled), ElementsAre("EnableDeinterlacing(0)"));

    // Each Hide removes the interface that was preferred so far, and the next one in the order
    // must take over: IKyDeinterlace, ICodecAPI, IKyVideoDecoding and at last the overlay effects.
    // From here on a single value carries the mode, so Disabled is a value of its own and not a
    // missing call.
    pDecoder->Hide<IKyDeinterlace>();
    EXPECT_THAT(callsFor(Mode::Bob), ElementsAre("SetValue(7)"));
    EXPECT_THAT(callsFor(Mode::Disabled), ElementsAre("SetValue(2)"));

    pDecoder->Hide<ICodecAPI>();
    EXPECT_THAT(callsFor(Mode::Adaptive), ElementsAre("SetDeinterlacingMode(129, 8)"));
    EXPECT_THAT(callsFor(Mode::Disabled), ElementsAre("SetDeinterlacingMode(64, 8)"));

    pDecoder->Hide<IKyVideoDecoding>();
    EXPECT_THAT(callsFor(Mode::Blend), ElementsAre("SetOverlayFX(10)"));
    EXPECT_THAT(callsFor(Mode::Weave), ElementsAre("SetOverlayFX(2)"));
}

TEST_F(PictureSettings, DeinterlacingReachesTheRendererUnlessTheDecoderRefuses)
{
    const auto pMixer = Add<Support::CRecordingVideoMixer>();
    ApplyDeinterlacing(Filters(), Mode::Blend);
    EXPECT_THAT(pMixer->TakeCalls(), ElementsAre("SetDeinterlacePrefs(2)"));
    // The processor mode is the second choice and stays untouched when the preferences were
    // accepted.
    EXPECT_EQ(pMixer->processorMode, GUID_NULL);

    pMixer->Refuse("SetDeinterlacePrefs");
    const auto processorModeFor = [&](Mode mode) {
        ApplyDeinterlacing(Filters(), mode);
        return pMixer->processorMode;
    };
    EXPECT_EQ(processorModeFor(Mode::Adaptive), DXVA2_VideoProcBobDevice);
    EXPECT_EQ(processorModeFor(Mode::Disabled), DXVA2_VideoProcProgressiveDevice);
    // With a list on offer Adaptive takes kBestMode, its first entry, and no longer the plain bob
    // device.
    pMixer->processorModes = {kBestMode, DXVA2_VideoProcBobDevice};
    EXPECT_EQ(processorModeFor(Mode::Adaptive), kBestMode);

    // The decoder comes before the renderer although it was added later. It has the interface but
    // refuses the method, and that ends the search: the mixer keeps kBestMode from the previous
    // step.
    Add<Support::CRecordingVideoDecoder>()->Refuse("SetMethod");
    EXPECT_EQ(processorModeFor(Mode::Bob), kBestMode);
}

// The parabola is 4 v^2 + 5 v + 1, which is -0.5 at -0.5.
TEST_F(PictureSettings, ColorControlsFollowTheDevicesRangeAndStayWithinIt)
{
    // The curve runs through the device's minimum at -1, its default at 0 and its maximum at 1,
    // here 0, 1 and 10. Brightness 0 thus gives 1, contrast 1 gives 10 and saturation 0.5 gives 1
    // + 2.5 + 1 = 4.5. Hue would be -0.5, below the range, and is raised to 0.
    const ColorSettings settings{.brightness = 0.0, .contrast = 1.0, .hue = -0.5, .saturation = 0.5};
    const auto pMixer = Add<Support::CRecordingVideoMixer>();
    ApplyColorControls(Filters(), settings);
    EXPECT_THAT(pMixer->TakeCalls(), ElementsAre("SetProcAmpValues(15, 1, 10, 0, 4.5)"));

    // Without the service the other interface is used, which takes one control at a time for
    // streams 0 and 1. The flags 1, 2, 4 and 8 of these calls add up to the 15 of the single call
    // above.
    pMixer->Hide<IMFGetService>();
    ApplyColorControls(Filters(), settings);
    EXPECT_THAT(pMixer->TakeCalls(),
                ElementsAre("SetProcAmpControl(0, 2, 10)", "SetProcAmpControl(0, 1, 1)", "SetProcAmpControl(0, 4, 0)",
                            "SetProcAmpControl(0, 8, 4.5)", "SetProcAmpControl(1, 2, 10)", "SetProcAmpControl(1, 1, 1)",
                            "SetProcAmpControl(1, 4, 0)", "SetProcAmpControl(1, 8, 4.5)"));
}

// The fixture is itself the settings object that m_effects reads, so a test changes a setting by
// calling Set on an inherited member.
class VideoEffectSettings : public GraphOfFakes, protected CQVPCGraphSettings
{
protected:
    // Applies what has changed to the one effect that is in the cache.
    template <class Control>
    std::vector<std::string> Apply()
    {
        // Leaves only the display callbacks of this Apply in the list.
        m_display.clear();
        CFilterInterfaceCache& filters = Filters();
        // Just the one interface is put in, so a test sees the calls of a single effect even
        // though the recorder implements several.
        filters.SetInterface<Control>(m_pEffect);
        m_effects.ApplyChanges(filters);
        return m_pEffect->TakeCalls();
    }

    const CComPtr<Support::CRecordingVideoEffect> m_pEffect = new Support::CRecordingVideoEffect;
    std::vector<std::string> m_display;
    // Declared after m_display because its callbacks write there: members are destroyed in
    // reverse, so the list outlives them.
    CVideoEffectSettings m_effects{*this,
                                   {[this] { m_display.push_back("repaint"); },
                                    [this] { m_display.push_back("resize"); },
                                    [this](bool bKeep) {
                                        m_display.push_back(bKeep ? "keep aspect" : "ignore aspect");
                                        return S_OK;
                                    },
                                    true}};
};

TEST_F(VideoEffectSettings, GammaIsMappedIntoTheEffectsRange)
{
    // Nothing has been set yet, but all settings start out marked as changed, so the first Apply
    // sends the defaults and the second sends nothing.
    EXPECT_THAT(Apply<ISmartColor>(), ElementsAre("EnableAutoColor(0)", "SetGammaValue(1.2)", "EnableSplitScreen(0)"));
    EXPECT_THAT(m_display, ElementsAre("repaint"));
    EXPECT_THAT(Apply<ISmartColor>(), IsEmpty());

    m_dGammaValue.Set(0.01);
    EXPECT_THAT(Apply<ISmartColor>(), Contains("SetGammaValue(0.5)"));

    m_pEffect->gammaMaximum = 1.5f; // The parabola is at 1.86 for a gamma of 3.
    m_dGammaValue.Set(3.0);
    EXPECT_THAT(Apply<ISmartColor>(), Contains("SetGammaValue(1.5)"));
}

TEST_F(VideoEffectSettings, NonLinearStretchingOverridesTheHostsAspectMode)
{
    m_bUseNonLinearStretching.Set(true);
    m_dEnhancedResizeSharpness.Set(0.5);
    EXPECT_THAT(Apply<IGpuVideoEffect>(),
                ElementsAre("EnableEnhancedResize(0, 75)", "EnableNonLinearStretch(1)", "EnableSplitScreen(0)"));
    // The aspect mode has to be settled before the resize that makes use of it.
    EXPECT_THAT(m_display, ElementsAre("ignore aspect", "resize"));

    m_bUseNonLinearStretching.Set(false);
    EXPECT_THAT(Apply<IGpuVideoEffect>(), Contains("EnableNonLinearStretch(0)"));
    EXPECT_THAT(m_display, ElementsAre("keep aspect", "resize"));
}

TEST_F(VideoEffectSettings, SharpenGetsItsStrengthAndPackedLimits)
{
    // The strength is scaled by 100 and cut off, not rounded: 99.9 becomes 99.
    m_dSmartSharpenStrength.Set(0.999);
    m_lSmartSharpenWidthLimit.Set(1920);
    // Each limit has 16 bits in the packed value. 70000 is held at 65535; keeping its low 16 bits
    // would give 4464, a far stricter limit.
    m_lSmartSharpenHeightLimit.Set(70000);
    EXPECT_THAT(Apply<ISmartSharpen>(),
                ElementsAre("SetSharpenStrength(99)", "EnableSplitScreen(0)", "SetResolutionLimit(1920, 65535)"));
}

TEST_F(VideoEffectSettings, AFailureEndsTheCallsButThePictureIsRepainted)
{
    // Uses up the initial marks, so that the next Apply shows the effect of one change.
    Apply<ISmartSubtitle>();
    m_bSmartSubtitleSplitScreen.Set(true);
    EXPECT_THAT(Apply<ISmartSubtitle>(), ElementsAre("SetEnable(0)", "EnableSplitScreen(1)"));

    // The calls below go to m_effects directly, without the clearing that Apply does.
    m_display.clear();
    m_pEffect->Hide<ISplitScreen>();
    // The strength is sent before ISplitScreen is asked for, so it still arrives, while the
    // resolution limit behind it does not.
    EXPECT_HR(E_NOINTERFACE, m_effects.ConfigSmartSharpen(m_pEffect->GetUnknown()));
    EXPECT_HR(E_POINTER, m_effects.ConfigSmartSharpen(nullptr));
    EXPECT_THAT(m_pEffect->TakeCalls(), ElementsAre("SetSharpenStrength(0)"));
    EXPECT_THAT(m_display, ElementsAre("repaint"));
}
} // namespace
