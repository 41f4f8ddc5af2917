/*
 * Checks how the graph settings object takes its values from a registry of settings accessors, and
 * what it logs on the way. The fixture derives from the settings class, so a test puts a value
 * into an accessor, runs the updates and then reads the protected members directly. Accessors can
 * be removed or replaced between updates, which shows the fallback values and the object's own
 * limits. A second fixture adds a log capture, and its tests compare messages, severities and the
 * functions that the lines are attributed to.
 */
#include "Settings/QVPCGraphSettings.h"
#include "Settings/RangedAccessors.h"
#include "Settings/SettingsAccessor.h"
#include "Settings/SettingsGroupReader.h"
#include "Support/Expect.h"
#include "Support/LoggingHost.h"
#include "Support/ScopedClass.h"
#include "Support/SettingsRegistry.h"

using namespace QVPC::SettingValues;

namespace
{
// A host's own accessors, with ranges wider than ours.
using WideFramerate = CForcedFramerateAccessor<60.0, 0.0, 1000.0, 0.001>;
using WideGamma = CSmartColorAccessor<2.0, 0.5, 8.0, 0.01>;

// clang-format off
// Accessors whose getters all fail: they hold no settings.
struct EmptyNonStandardDiscs : CSettingsAccessor<IQVPCSAAudioCDNonStandardDiscsHandling>
{
    // With an empty tuple the interface is still found in the registry, but its getter fails. That
    // reaches the second error path of an update, behind the lookup.
    static constexpr std::tuple<> kSettings{};
    QV_BOOL_SETTING(AllowNonStandardDiscs)
};

struct EmptyDisableAudio : CSettingsAccessor<IQVPCSADisableAudioRendering>
{
    static constexpr std::tuple<> kSettings{};
    QV_BOOL_SETTING(DisableAudioRendering)
};

struct EmptyDisableVideo : CSettingsAccessor<IQVPCSADisableVideoRendering>
{
    static constexpr std::tuple<> kSettings{};
    QV_BOOL_SETTING(DisableVideoRendering)
};
// clang-format on

class GraphSettings : public testing::Test, protected CQVPCGraphSettings
{
protected:
    // Looks the accessor up on each call, so after Replace it gives the new one.
    template <class Accessor>
    CComPtr<Accessor> Host()
    {
        return m_pRegistry->Get<Accessor>();
    }

    // A failed ASSERT in this helper, as in the others below, ends the helper and not the test
    // that called it.
    template <class Accessor>
    void Remove()
    {
        ASSERT_OK(m_pRegistry->UnregisterSettingsAccessor(__uuidof(Accessor)));
    }

    // Registers the new accessor under the interface of its group, not under its own class,
    // because the updates look it up by that interface.
    template <class HostAccessor>
    void Replace()
    {
        using Group = typename HostAccessor::GroupInterface;
        CComPtr<IUnknown> pAccessor;
        ASSERT_OK(CreateSettingsAccessor<HostAccessor>(&pAccessor));
        m_pRegistry->UnregisterSettingsAccessor(__uuidof(Group)); // Ours may be gone already.
        ASSERT_OK(m_pRegistry->RegisterSettingsAccessor(__uuidof(Group), pAccessor));
    }

    void RemoveAll()
    {
        // The loop walks a copy, so it does not depend on the list that the unregister calls
        // shrink.
        const auto entries = m_pRegistry->Entries();
        for (const auto& entry : entries)
            ASSERT_OK(m_pRegistry->UnregisterSettingsAccessor(entry.iid));
    }

    // Runs all four updates and demands exactly S_OK, so S_FALSE would fail too. Tests that remove
    // accessors rely on this as well: an absent accessor is no error for the caller.
    void Update()
    {
        ASSERT_HR(S_OK, UpdateGraphSettings(m_pRegistry));
        ASSERT_HR(S_OK, UpdateGraphSettingsAudioCD(m_pRegistry));
        ASSERT_HR(S_OK, UpdateGraphSettingsDvd(m_pRegistry));
        ASSERT_HR(S_OK, UpdateGraphSettingsFile(m_pRegistry));
    }

    // GoogleTest builds a new fixture for each test, so what one test puts or removes does not
    // reach the next.
    CComPtr<Support::CSettingsRegistry> m_pRegistry = Support::Make<Support::CSettingsRegistry>();
};

TEST_F(GraphSettings, TakeTheHostsValuesAndTheDefaults)
{
    // The results of these puts are not checked here; a refused value would show up in the
    // comparisons after the update.
    Host<IQVPCSAColorControl>()->put_Hue(0.25);
    Host<IQVPCSAColorControl>()->put_Contrast(-0.5);
    // Channels310 shares its stored number with FourChannel, and both end up as Surround.
    Host<IQVPCSAAudioRemix>()->put_PreferredOutputHardware(CComBSTR(OutputHardware::Channels310));
    Host<IQVPCSAAudioRemix>()->put_UpmixMode(CComBSTR(UpmixMode::Basic));
    Host<IQVPCSAVideoRendererSelection>()->put_SelectedRenderer(CComBSTR(VideoRenderer::VideoMixingRenderer7));
    Host<IQVPCSAAudioRendererSelection>()->put_SelectedAudioRenderer(CComBSTR(AudioRenderer::DirectSoundRenderer));
    Host<IQVPCSAAudioCDNonStandardDiscsHandling>()->put_AllowNonStandardDiscs(VARIANT_TRUE);
    Host<IQVPCSADisableVideoRendering>()->put_DisableVideoRendering(VARIANT_TRUE);
    // Only the audio language is set, so the menu language below shows what an untouched setting
    // gives.
    Host<IQVPCSADefaultDVDLanguages>()->put_DefaultDVDAudioLanguage(1031);
    Update();

    EXPECT_EQ(m_dHue.value, 0.25);
    EXPECT_EQ(m_dContrast.value, -0.5);
    EXPECT_EQ(m_eSpeakerConfiguration.value, ESpeakerConfiguration::Surround);
    EXPECT_EQ(m_eUpmixMode.value, EUpmixMode::Basic);
    EXPECT_EQ(m_eSelectedRenderer.value, EVideoRenderer::Vmr7);
    EXPECT_EQ(m_eAudioRenderer.value, EAudioRenderer::DirectSound);
    EXPECT_TRUE(m_bAllowNonStandardDiscs);
    EXPECT_FALSE(m_bDisableAudioRendering);
    EXPECT_TRUE(m_bDisableVideoRendering);
    // Members read through Get() also write their values to the log, which
    // LoggedMembersReportTheirValuesFromBirthToEnd checks.
    EXPECT_EQ(m_lDefaultMenuLanguage.Get(), -1);
    EXPECT_EQ(m_lDefaultAudioLanguage.Get(), 1031);

    // These defaults differ from the values at construction.
    EXPECT_EQ(m_eDeinterlacingMode.value, EDeinterlacingMode::Adaptive);
    EXPECT_EQ(m_ePostProcessingMode.value, EPostProcessingMode::Off);
    EXPECT_EQ(m_lSinglePhotoDurationMs.value, 10000);
    // 60 is the accessor's default. Without the accessor the object would fall back to 29.97
    // instead.
    EXPECT_EQ(m_dFramerate.value, 60.0);

    EXPECT_HR(E_POINTER, UpdateGraphSettings(nullptr));
}

TEST_F(GraphSettings, MarkEverythingAtFirstAndThenOnlyWhatChanged)
{
    Update();
    // The balance was not touched by the host, yet the first update marks it, so that a reader
    // takes over every value once.
    EXPECT_TRUE(m_dBalance.changed);
    // Answers whether one of the given values is marked, and clears the marks. Without the
    // clearing, the last check of this test would still see those of the first update.
    EXPECT_TRUE(TakeChanges(m_dVolume, m_dBalance, m_eDrcMode));

    Host<IQVPCSABasicAudio>()->put_Volume(0.5);
    Update();
    // A second update with the same values must not wipe the mark that the first one set for the
    // volume. A mark stays until it is taken, so no change is lost when updates come faster than
    // readers.
    Update();
    EXPECT_TRUE(m_dVolume.changed);
    EXPECT_FALSE(TakeChanges(m_dBalance, m_eDrcMode));
}

TEST_F(GraphSettings, MissingAccessorResetsItsValuesButKeepsItsEnumerations)
{
    // Each value put here differs from its fallback, so that the reset after the removal can be
    // seen: the split screen goes from true to false, the region setting from false to true.
    Host<IQVPCSAForcedFramerate>()->put_FramerateConversionMethod(CComBSTR(FramerateConversionMethod::Interpolate));
    Host<IQVPCSAForcedFramerate>()->put_InterpolateSplitScreen(VARIANT_TRUE);
    Host<IQVPCSAAudioRendererSelection>()->put_SelectedAudioRenderer(CComBSTR(AudioRenderer::ZoltAudioRenderer));
    Host<IQVPCSARegionalCode>()->put_AllowAllRegionsDiscsInVirginDrives(VARIANT_FALSE);
    Update();

    Remove<IQVPCSAForcedFramerate>();
    Remove<IQVPCSAAudioRendererSelection>();
    // Without the region setting the DVD update ends before it reads the languages, still with
    // S_OK. The 1033 put below therefore must not arrive, although the language accessor is there.
    Remove<IQVPCSARegionalCode>();
    Remove<IQVPCSADisableAudioRendering>();
    Host<IQVPCSADefaultDVDLanguages>()->put_DefaultDVDMenuLanguage(1033);
    Update();

    // The conversion method keeps its last value while the rate from the same accessor is reset,
    // so the two can come from different updates.
    EXPECT_EQ(m_eFramerateConversionMethod.value, EFramerateConversionMethod::Interpolate);
    EXPECT_EQ(m_dFramerate.value, 29.97);
    EXPECT_FALSE(m_bInterpolateSplitScreen.value);
    // Here an enumeration does go back: the Zolt renderer was stored before, and without the
    // accessor Default takes its place.
    EXPECT_EQ(m_eAudioRenderer.value, EAudioRenderer::Default);
    EXPECT_TRUE(m_bAllowAllRegionsDiscsInVirginDrives.Get());
    EXPECT_EQ(m_lDefaultMenuLanguage.Get(), -1) << "the languages are read only after the region setting";
}

// Puts every identifier of a setting through its accessor and an update, and compares the number
// that the member ends up with. The numbers are written out, so renumbering an enumeration fails
// here even if its names stay the same.
TEST_F(GraphSettings, EveryValueIdentifierGivesItsNumber)
{
    using Put = std::function<HRESULT(BSTR)>;
    using Stored = std::function<long()>;
    // The inner lambda refers to the member itself, so each call reads the value after the latest
    // update. A copy would keep the value from the moment the table was built.
    const auto stored = [](const auto& field) { return [&field] { return static_cast<long>(field.value); }; };
    const auto remix = Host<IQVPCSAAudioRemix>();
    const auto drc = Host<IQVPCSAAudioDrc>();
    const auto resize = Host<IQVPCSAForcedResize>();
    // One row for each setting. Put and Stored hide the different interfaces and member types, so
    // that one loop can serve all rows.
    const struct
    {
        const char* setting;
        Put put;
        Stored stored;
        // Identifiers and numbers need not pair off one to one: FourChannel and Channels310 both
        // give 4, and the downmix modes go from 4 straight to 6.
        std::vector<std::pair<const wchar_t*, long>> numbers;
    } cases[] = {
        {"display mode",
         [&](BSTR v) { return Host<IQVPCSABasicVideo>()->put_PreferredDisplayMode(v); },
         stored(m_eDisplayMode),
         {{DisplayMode::Default, 0},
          {DisplayMode::Wide16x9, 1},
          {DisplayMode::PanAndScan4x3, 2},
          {DisplayMode::Letterbox4x3, 3}}},
        {"deinterlacing",
         [&](BSTR v) { return Host<IQVPCSADeinterlacing>()->put_DeinterlacingMode(v); },
         stored(m_eDeinterlacingMode),
         {{DeinterlacingMode::Disabled, 0},
          {DeinterlacingMode::Weave, 1},
          {DeinterlacingMode::Adaptive, 2},
          {DeinterlacingMode::Bob, 3},
          {DeinterlacingMode::Blend, 4}}},
        {"post-processing",
         [&](BSTR v) { return Host<IQVPCSAPostProcessing>()->put_PostProcessingMode(v); },
         stored(m_ePostProcessingMode),
         {{PostProcessingMode::Off, 0}, {PostProcessingMode::Manual, 1}, {PostProcessingMode::AutoAdjust, 2}}},
        {"speakers",
         [&](BSTR v) { return remix->put_PreferredOutputHardware(v); },
         stored(m_eSpeakerConfiguration),
         {{OutputHardware::Default, 0},
          {OutputHardware::Headphone, 1},
          {OutputHardware::TwoChannel, 2},
          {OutputHardware::Channels220, 3},
          {OutputHardware::FourChannel, 4},
          {OutputHardware::Channels310, 4},
          {OutputHardware::FiveChannel, 5},
          {OutputHardware::SixChannel, 6},
          {OutputHardware::SevenChannel, 7},
          {OutputHardware::EightChannel, 8},
          {OutputHardware::Spdif, 9}}},
        {"downmix",
         [&](BSTR v) { return remix->put_DownmixMode(v); },
         stored(m_eDownmixMode),
         {{DownmixMode::Default, 0},
          {DownmixMode::Basic, 1},
          {DownmixMode::ZoltSurround, 2},
          {DownmixMode::Headphone, 3},
          {DownmixMode::VirtualSpeaker, 4},
          {DownmixMode::Ac3SurroundCompatible, 6}}},
        {"upmix",
         [&](BSTR v) { return remix->put_UpmixMode(v); },
         stored(m_eUpmixMode),
         {{UpmixMode::Default, 0},
          {UpmixMode::Basic, 1},
          {UpmixMode::ZoltSurround, 2},
          {UpmixMode::Ac3Prologic1, 3},
          {UpmixMode::Ac3Prologic2, 4},
          {UpmixMode::Ac3DigitalEx, 5}}},
        {"video renderer",
         [&](BSTR v) { return Host<IQVPCSAVideoRendererSelection>()->put_SelectedRenderer(v); },
         stored(m_eSelectedRenderer),
         {{VideoRenderer::EnhancedVideoRenderer, 0},
          {VideoRenderer::VideoMixingRenderer9, 1},
          {VideoRenderer::VideoMixingRenderer7, 2},
          {VideoRenderer::Default, 3}}},
        {"dynamic range",
         [&](BSTR v) { return drc->put_Mode(v); },
         stored(m_eDrcMode),
         {{DrcMode::Off, 0}, {DrcMode::Auto, 1}, {DrcMode::On, 2}}},
        {"dialog normalization",
         [&](BSTR v) { return drc->put_DialogNormMode(v); },
         stored(m_eDialogNormMode),
         {{DialogNormMode::Off, 0}, {DialogNormMode::Auto, 1}, {DialogNormMode::On, 2}}},
        {"frame placement",
         [&](BSTR v) { return resize->put_FramePlacement(v); },
         stored(m_eFramePlacement),
         {{FramePlacement::Letterbox, 0}, {FramePlacement::Stretch, 1}, {FramePlacement::PanAndScan, 2}}},
        {"resize method",
         [&](BSTR v) { return resize->put_ResizeMethod(v); },
         stored(m_eResizeMethod),
         {{ResizeMethod::Bilinear, 0},
          {ResizeMethod::Bicubic, 1},
          {ResizeMethod::Lanczos, 2},
          {ResizeMethod::SimpleBilinear, 3},
          {ResizeMethod::SimpleBicubic, 4},
          {ResizeMethod::SimpleLanczos, 5},
          {ResizeMethod::Superresolution, 6}}},
        {"frame rate conversion",
         [&](BSTR v) { return Host<IQVPCSAForcedFramerate>()->put_FramerateConversionMethod(v); },
         stored(m_eFramerateConversionMethod),
         {{FramerateConversionMethod::None, 0},
          {FramerateConversionMethod::Standard, 1},
          {FramerateConversionMethod::Interpolate, 2}}},
        {"audio renderer",
         [&](BSTR v) { return Host<IQVPCSAAudioRendererSelection>()->put_SelectedAudioRenderer(v); },
         stored(m_eAudioRenderer),
         {{AudioRenderer::ZoltAudioRenderer, 0}, {AudioRenderer::DirectSoundRenderer, 1}, {AudioRenderer::Default, 2}}},
    };

    for (const auto& entry : cases)
    {
        // Backwards, so that every value is a change from the one before.
        for (auto it = entry.numbers.rbegin(); it != entry.numbers.rend(); ++it)
        {
            // Names the identifier in failures raised inside Update() too, which knows nothing of
            // the table.
            SCOPED_TRACE(testing::PrintToString(it->first));
            ASSERT_OK(entry.put(CComBSTR(it->first))) << entry.setting;
            Update();
            EXPECT_EQ(it->second, entry.stored()) << entry.setting;
        }
    }

    // The two Basic modes share their name and differ in the identifier; each matches only its own list. Matching is
    // exact: the stereo identifier has no closing brace, and case counts.
    using namespace SettingChoices;
    EXPECT_FALSE(FindChoice(kUpmixModes, CComBSTR(DownmixMode::Basic)));
    EXPECT_FALSE(FindChoice(kDownmixModes, CComBSTR(UpmixMode::Basic)));
    // A comparison by prefix would let this longer text pass.
    EXPECT_FALSE(FindChoice(kOutputHardware, CComBSTR((std::wstring(OutputHardware::TwoChannel) + L"}").c_str())));
    // Changing the case alone keeps length and digits, so a failed match can come only from the
    // letters.
    std::wstring upper = VideoRenderer::VideoMixingRenderer9;
    std::ranges::transform(upper, upper.begin(), towupper);
    EXPECT_FALSE(FindChoice(kVideoRenderers, CComBSTR(upper.c_str())));
    // Null matches no choice. It is also what a setting reads as when its accessor is gone, which
    // the log then shows as an invalid value.
    EXPECT_FALSE(FindChoice(kVideoRenderers, nullptr));
}

TEST_F(GraphSettings, HostAccessorsGiveTheirOwnRanges)
{
    // The accessor now takes rates from 0 to 1000, so each put below succeeds and a value that
    // does not arrive was turned down by the settings object.
    Replace<WideFramerate>();
    // The object keeps rates from 1 to 100, both ends included: 100.0 is stored, 100.5 is not. A
    // rate outside becomes 29.97, neither the nearest end nor the accessor's default of 60.
    for (const auto& [dGiven, dStored] :
         {std::pair(0.5, 29.97), {0.999, 29.97}, {1.0, 1.0}, {100.0, 100.0}, {100.5, 29.97}, {0.0, 29.97}})
    {
        ASSERT_OK(Host<IQVPCSAForcedFramerate>()->put_Framerate(dGiven));
        Update();
        EXPECT_EQ(m_dFramerate.value, dStored) << dGiven;
    }

    Replace<WideGamma>();
    // 7.5 is above 5, the maximum of the accessor that the registry starts with, so it can be
    // stored only if the object takes the range from the new accessor.
    ASSERT_OK(Host<IQVPCSASmartColor>()->put_GammaValue(7.5));
    Update();
    EXPECT_EQ(m_dGammaValue.value, 7.5);
    EXPECT_EQ(m_gammaRange.minimum, 0.5);
    EXPECT_EQ(m_gammaRange.defaultValue, 2.0);
    EXPECT_EQ(m_gammaRange.maximum, 8.0);

    // Without the accessor the value goes back, and the range stays as last read.
    Remove<IQVPCSASmartColor>();
    Update();
    // The fallback of 1.0 belongs to the settings object; the removed accessor had a default of
    // 2.0.
    EXPECT_EQ(m_dGammaValue.value, 1.0);
    EXPECT_EQ(m_gammaRange.minimum, 0.5);
    EXPECT_EQ(m_gammaRange.maximum, 8.0);
}

TEST_F(GraphSettings, SharpenLimitsCountOnlyWhenSensibleAndWithTheSharpenGroup)
{
    // The accessor accepts all four numbers, but the object stores 0 and LONG_MAX as -1, and
    // LONG_MAX - 1 is the largest limit that counts. The row with 1 comes last so that a real
    // limit is in place before the removal below.
    for (const auto& [lGiven, lStored] : {std::pair(0L, -1L), {LONG_MAX, -1L}, {LONG_MAX - 1, LONG_MAX - 1}, {1L, 1L}})
    {
        ASSERT_OK(Host<IQVPCSASmartSharpenResolutionLimit>()->put_SmartSharpenHeightLimit(lGiven));
        Update();
        EXPECT_EQ(m_lSmartSharpenHeightLimit.value, lStored);
    }

    // The accessor of the limit itself stays registered. Losing the sharpen group alone is enough
    // to set the limit back from 1 to -1.
    Remove<IQVPCSASmartSharpen>();
    Update();
    EXPECT_EQ(m_lSmartSharpenHeightLimit.value, -1);
}

TEST_F(GraphSettings, VideoRectangleFallsBackToTheApplicationWindow)
{
    // RECT has no comparison of its own, so its sides go into an array that the matchers can read.
    const auto videoRect = [this] {
        const RECT rc = GetVideoRect();
        return std::array{rc.left, rc.top, rc.right, rc.bottom};
    };
    // With neither a rectangle nor a window there are four zeros.
    EXPECT_THAT(videoRect(), testing::Each(0));

    // A bare popup has no frame, so its client area is the full 64 by 48. The position 5, 5 must
    // not show up in the result, which starts at 0, 0.
    const HWND hwnd = CreateWindowW(L"STATIC", L"", WS_POPUP, 5, 5, 64, 48, nullptr, nullptr, nullptr, nullptr);
    SetApplicationHWND(hwnd);
    EXPECT_THAT(videoRect(), testing::ElementsAre(0, 0, 64, 48));
    // A rectangle that was set wins over the window's size, even while the window still exists.
    SetVideoRect({1, 2, 30, 40});
    EXPECT_THAT(videoRect(), testing::ElementsAre(1, 2, 30, 40));
    DestroyWindow(hwnd);

    // A null handle is not kept: the object then answers with a window that exists but is hidden,
    // so callers get a handle they can use.
    SetApplicationHWND(nullptr);
    EXPECT_TRUE(IsWindow(GetApplicationHWND()));
    EXPECT_FALSE(IsWindowVisible(GetApplicationHWND()));
}

// Joins the settings fixture with a log capture, so that a test can compare both the stored values
// and the lines that an update writes.
class GraphSettingsExclusive : public GraphSettings, protected Support::LogCapture
{
protected:
    // Severity and function of each line since the last call.
    std::vector<std::wstring> TakeFunctions()
    {
        std::vector<std::wstring> names;
        for (const auto& record : m_pHost->records)
        {
            EXPECT_EQ(L"DEDuzidudiVerudezaz.Main", record.category);
            // Gives texts such as "3 CQVPCGraphSettings::UpdateGraphSettings", where 3 is the
            // severity of a failed read and 2 that of a warning.
            names.push_back(std::to_wstring(record.severity) + L' ' + record.function);
        }
        m_pHost->records.clear();
        return names;
    }
};

TEST_F(GraphSettingsExclusive, ComplaintsComeFromTheUpdate)
{
    using testing::Contains;
    using testing::HasSubstr;
    using testing::Not;
    const std::string imageProcessing = "Image processing via software processing is not supported anymore.";

    ASSERT_OK(Host<IQVPCSABasicVideo>()->put_UseImageProcessing(VARIANT_TRUE));
    ASSERT_OK(Host<IQVPCSABasicVideo>()->put_PreferredDisplayMode(CComBSTR(DisplayMode::Wide16x9)));
    // Both updates run in one capture, because the count below needs the messages of the two
    // together.
    auto log = MessagesOf([&] {
        EXPECT_OK(UpdateGraphSettings(m_pRegistry));
        EXPECT_OK(UpdateGraphSettings(m_pRegistry));
    });
    EXPECT_EQ(2, std::ranges::count(log, imageProcessing)) << "on every update, changed or not";
    EXPECT_THAT(log, Not(Contains(HasSubstr("Invalid"))));

    Remove<IQVPCSABasicVideo>();
    // Drops the records of the first two updates, so that the counts below cover just the update
    // without the accessor.
    m_pHost->records.clear();
    log = MessagesOf([&] { EXPECT_OK(UpdateGraphSettings(m_pRegistry)); });
    EXPECT_THAT(log, Contains(HasSubstr("Invalid preferred display mode")));
    // The flag falls back to false along with the accessor, which ends the complaint about it.
    EXPECT_THAT(log, Not(Contains(imageProcessing)));
    EXPECT_EQ(m_eDisplayMode.value, EDisplayMode::Wide16x9);
    EXPECT_FALSE(m_bUseImageProcessing.value);

    const auto complaints = std::ranges::count_if(m_pHost->records, [](const auto& record) {
        return record.severity == static_cast<LONG>(QVRuntimeLogger::Severity::Error);
    });
    // The accessor held several settings, but its loss is reported once, through the display mode;
    // the flag is reset without an error.
    EXPECT_EQ(1, complaints);
    for (const auto& record : m_pHost->records)
    {
        // Lines below a warning may come from other functions. Warnings and errors must carry the
        // name of the update, even when a helper writes them.
        if (record.severity >= static_cast<LONG>(QVRuntimeLogger::Severity::Warning))
        {
            EXPECT_EQ(L"CQVPCGraphSettings::UpdateGraphSettings", record.function);
        }
    }
}

TEST_F(GraphSettingsExclusive, EverySettingThatCannotBeReadIsReportedByItsUpdate)
{
    using testing::ElementsAre;
    using testing::EndsWith;
    using testing::StartsWith;
    // With an empty registry every read in every update fails.
    RemoveAll();
    // The formatter's own text for a null string is taken, so the expected messages do not depend
    // on how it spells that.
    const std::wstring wideNull = FormatToWString(L"%s", static_cast<const wchar_t*>(nullptr));
    // Narrows character by character, which holds as long as the text is plain ASCII.
    const std::string null(wideNull.begin(), wideNull.end());
    // Each also passes when there are no lines at all. The exact list of twelve messages, checked
    // before it is used, rules that out.
    const auto inUpdate = testing::Each(std::wstring(L"3 CQVPCGraphSettings::UpdateGraphSettings"));

    m_pHost->records.clear();
    // The list fixes the order in which the settings are read. It has no line for the audio
    // renderer, which goes back to Default without a complaint.
    EXPECT_THAT(MessagesOf([&] { EXPECT_OK(UpdateGraphSettings(m_pRegistry)); }),
                ElementsAre("Invalid preferred display mode " + null, "Invalid deinterlacing mode " + null,
                            "Invalid postprocessing mode " + null, "Invalid speaker configuration " + null,
                            "Invalid downmix mode " + null, "Invalid upmix mode " + null,
                            "Invalid renderer selected " + null, "Invalid DRC mode " + null,
                            "Invalid dialog normalization mode " + null, "Invalid frame placement " + null,
                            "Invalid resize method " + null, "Invalid framerate conversion method " + null));
    EXPECT_THAT(TakeFunctions(), inUpdate);

    // This code is E_NOINTERFACE, which the lookup gives for an absent accessor. The system's
    // message that follows depends on the language of Windows, so only the two ends of a line are
    // compared.
    const std::string missing = "ERROR: hr=0x80004002 (\"";
    // Three updates give three lines: one from the audio CD, none from the DVD and two from the
    // file update. The lines quote the source text of the failed call, so renaming a variable in
    // an update changes what is expected here.
    EXPECT_THAT(
        MessagesOf([&] {
            EXPECT_OK(UpdateGraphSettingsAudioCD(m_pRegistry));
            EXPECT_OK(UpdateGraphSettingsDvd(m_pRegistry));
            EXPECT_OK(UpdateGraphSettingsFile(m_pRegistry));
        }),
        ElementsAre(
            AllOf(StartsWith(missing),
                  EndsWith("\"), from call GetSettingsInterfaceFromRegistry(pSARegistry, &pNonStandardHandling)")),
            AllOf(StartsWith(missing),
                  EndsWith("\"), from call GetSettingsInterfaceFromRegistry(pSARegistry, &pDisableAudioRendering)")),
            AllOf(StartsWith(missing), EndsWith("\"), from call GetSettingsInterfaceFromRegistry(pSARegistry, "
                                                "&pDisableVideoRendering)"))));
    EXPECT_THAT(TakeFunctions(), ElementsAre(L"3 CQVPCGraphSettings::UpdateGraphSettingsAudioCD",
                                             L"3 CQVPCGraphSettings::UpdateGraphSettingsFile",
                                             L"3 CQVPCGraphSettings::UpdateGraphSettingsFile"));

    // The lookups succeed from here on, so the same updates now fail one step later, at the
    // getters. The quoted call changes, while severity and function stay the same.
    Replace<EmptyNonStandardDiscs>();
    Replace<EmptyDisableAudio>();
    Replace<EmptyDisableVideo>();
    EXPECT_THAT(MessagesOf([&] {
                    EXPECT_OK(UpdateGraphSettingsAudioCD(m_pRegistry));
                    EXPECT_OK(UpdateGraphSettingsFile(m_pRegistry));
                }),
                ElementsAre(AllOf(StartsWith("ERROR: hr=0x"),
                                  EndsWith("\"), from call pNonStandardHandling->get_AllowNonStandardDiscs(&bAllow)")),
                            EndsWith("\"), from call pDisableAudioRendering->get_DisableAudioRendering(&bDisable)"),
                            EndsWith("\"), from call pDisableVideoRendering->get_DisableVideoRendering(&bDisable)")));
    EXPECT_THAT(TakeFunctions(), ElementsAre(L"3 CQVPCGraphSettings::UpdateGraphSettingsAudioCD",
                                             L"3 CQVPCGraphSettings::UpdateGraphSettingsFile",
                                             L"3 CQVPCGraphSettings::UpdateGraphSettingsFile"));
}

// The style of a window that the host gives is logged, with a warning when it lets its children be painted over.
TEST_F(GraphSettingsExclusive, TheStyleOfTheHostsWindowIsLogged)
{
    using testing::ElementsAre;
    using testing::HasSubstr;
    using testing::Not;
    using testing::StartsWith;
    std::vector<std::string> styleLog;
    // Messages that begin with the class name come from the logged members and are left out, so
    // that the lines about the style can be compared as a complete list.
    std::ranges::copy_if(MessagesOf([&] {
                             // The two windows differ only in WS_CLIPCHILDREN, so the warning may
                             // appear for the first and not for the second.
                             for (const DWORD dwStyle : {WS_POPUP, WS_POPUP | WS_CLIPCHILDREN})
                             {
                                 const HWND hwnd = CreateWindowW(L"STATIC", L"", dwStyle, 0, 0, 8, 8, nullptr, nullptr,
                                                                 nullptr, nullptr);
                                 SetApplicationHWND(hwnd);
                                 DestroyWindow(hwnd);
                             }
                             // Lets go of the handle of the window just destroyed. A null handle
                             // adds no style line, so the expected list ends with the second
                             // window.
                             SetApplicationHWND(nullptr);
                         }),
                         std::back_inserter(styleLog),
                         [](const std::string& message) { return !message.starts_with("CQVPCGraphSettings::"); });
    const std::string style = "Window Style of given Window: ";
    // Windows may add style bits of its own, so the names are searched for instead of comparing
    // the whole text.
    EXPECT_THAT(styleLog,
                ElementsAre(AllOf(StartsWith(style), HasSubstr("WS_POPUP"), Not(HasSubstr("WS_CLIPCHILDREN"))),
                            "Clipchildren style is not set",
                            AllOf(StartsWith(style), HasSubstr("WS_POPUP"), HasSubstr("WS_CLIPCHILDREN"))));
    EXPECT_THAT(TakeFunctions(),
                ElementsAre(L"1 CQVPCGraphSettings::SetApplicationHWND", L"2 CQVPCGraphSettings::SetApplicationHWND",
                            L"1 CQVPCGraphSettings::SetApplicationHWND"));
}

TEST_F(GraphSettingsExclusive, LoggedMembersReportTheirValuesFromBirthToEnd)
{
    using testing::Contains;
    using testing::StartsWith;
    // The settings object lives inside the lambda, so its construction and its destruction both
    // fall within the capture. The fixture's own object would outlive it and its last lines would
    // be missed.
    const auto& log = MessagesOf([&] {
        CQVPCGraphSettings settings;
        ASSERT_OK(Host<IQVPCSADefaultDVDLanguages>()->put_DefaultDVDMenuLanguage(1033));
        EXPECT_OK(settings.UpdateGraphSettingsDvd(m_pRegistry));
        settings.SetApplicationHWND(nullptr);
    });

    for (const char* member : {"m_lDefaultMenuLanguage", "m_lDefaultAudioLanguage", "m_lDefaultSubpictureLanguage"})
        EXPECT_THAT(log, Contains(std::string("CQVPCGraphSettings::") + member + " = <invalud language id>"));
    // Just the presence of a line is checked for these two; their first value is left open.
    for (const char* member : {"m_bAllowAllRegionsDiscsInVirginDrives", "m_bIsContentProtectedASF"})
        EXPECT_THAT(log, Contains(StartsWith(std::string("CQVPCGraphSettings::") + member + " = ")));
    EXPECT_THAT(log, Contains("CQVPCGraphSettings::m_hwndApplicationWindow = <null>"));
    EXPECT_THAT(log, Contains("CQVPCGraphSettings::m_lDefaultMenuLanguage = en-us"));
    // Null was passed, but the member reports an address, because the object puts its own hidden
    // window in its place.
    EXPECT_THAT(log, Contains(StartsWith("CQVPCGraphSettings::m_hwndApplicationWindow = 0x")));
    // The last line of a member repeats the value it held at the end, so the language set by the
    // update shows up here and not the first one.
    EXPECT_THAT(log, Contains("CQVPCGraphSettings::m_lDefaultMenuLanguage = en-us (gone)"));
    EXPECT_THAT(log, Contains("CQVPCGraphSettings::m_lDefaultAudioLanguage = <invalud language id> (gone)"));
}

TEST(LanguageCodeConverter, GivesTheSystemsTag)
{
    EXPECT_EQ(SLanguageCodeToRFCConverter::ToString(1033), L"en-us");
    EXPECT_EQ(SLanguageCodeToRFCConverter::ToString(-1), L"<invalud language id>");
    // A number in the range of language ids that the system has no tag for gets a different text
    // from a negative one.
    EXPECT_EQ(SLanguageCodeToRFCConverter::ToString(0x3FE), L"<unknown language code>");
}
} // namespace
