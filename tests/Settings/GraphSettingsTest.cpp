#include "Settings/QVPCGraphSettings.h"
#include "Support/Expect.h"
#include "Support/LoggingHost.h"
#include "Support/ScopedClass.h"
#include "Support/SettingsRegistry.h"

using namespace QVPC::SettingValues;

namespace
{
class GraphSettings : public testing::Test, protected CQVPCGraphSettings
{
protected:
    template <class Accessor>
    CComPtr<Accessor> Host()
    {
        return m_pRegistry->Get<Accessor>();
    }

    template <class Accessor>
    void Remove()
    {
        ASSERT_OK(m_pRegistry->UnregisterSettingsAccessor(__uuidof(Accessor)));
    }

    void Update()
    {
        ASSERT_HR(S_OK, UpdateGraphSettings(m_pRegistry));
        ASSERT_HR(S_OK, UpdateGraphSettingsAudioCD(m_pRegistry));
        ASSERT_HR(S_OK, UpdateGraphSettingsDvd(m_pRegistry));
        ASSERT_HR(S_OK, UpdateGraphSettingsFile(m_pRegistry));
    }

    CComPtr<Support::CSettingsRegistry> m_pRegistry = Support::Make<Support::CSettingsRegistry>();
};

TEST_F(GraphSettings, TakeTheHostsValuesAndTheDefaults)
{
    Host<IQVPCSAColorControl>()->put_Hue(0.25);
    Host<IQVPCSAColorControl>()->put_Contrast(-0.5);
    Host<IQVPCSAAudioRemix>()->put_PreferredOutputHardware(CComBSTR(OutputHardware::Channels310));
    Host<IQVPCSAAudioRemix>()->put_UpmixMode(CComBSTR(UpmixMode::Basic));
    Host<IQVPCSAVideoRendererSelection>()->put_SelectedRenderer(CComBSTR(VideoRenderer::VideoMixingRenderer7));
    Host<IQVPCSAAudioRendererSelection>()->put_SelectedAudioRenderer(CComBSTR(AudioRenderer::DirectSoundRenderer));
    Host<IQVPCSAAudioCDNonStandardDiscsHandling>()->put_AllowNonStandardDiscs(VARIANT_TRUE);
    Host<IQVPCSADisableVideoRendering>()->put_DisableVideoRendering(VARIANT_TRUE);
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
    EXPECT_EQ(m_lDefaultMenuLanguage.Get(), -1);
    EXPECT_EQ(m_lDefaultAudioLanguage.Get(), 1031);

    // These defaults differ from the values at construction.
    EXPECT_EQ(m_eDeinterlacingMode.value, EDeinterlacingMode::Adaptive);
    EXPECT_EQ(m_ePostProcessingMode.value, EPostProcessingMode::Off);
    EXPECT_EQ(m_lSinglePhotoDurationMs.value, 10000);
    EXPECT_EQ(m_dFramerate.value, 60.0);

    EXPECT_HR(E_POINTER, UpdateGraphSettings(nullptr));
}

TEST_F(GraphSettings, MarkEverythingAtFirstAndThenOnlyWhatChanged)
{
    Update();
    EXPECT_TRUE(m_dBalance.changed);
    EXPECT_TRUE(TakeChanges(m_dVolume, m_dBalance, m_eDrcMode));

    Host<IQVPCSABasicAudio>()->put_Volume(0.5);
    Update();
    Update();
    EXPECT_TRUE(m_dVolume.changed);
    EXPECT_FALSE(TakeChanges(m_dBalance, m_eDrcMode));
}

TEST_F(GraphSettings, MissingAccessorResetsItsValuesButKeepsItsEnumerations)
{
    Host<IQVPCSAForcedFramerate>()->put_FramerateConversionMethod(CComBSTR(FramerateConversionMethod::Interpolate));
    Host<IQVPCSAForcedFramerate>()->put_InterpolateSplitScreen(VARIANT_TRUE);
    Host<IQVPCSAAudioRendererSelection>()->put_SelectedAudioRenderer(CComBSTR(AudioRenderer::ZoltAudioRenderer));
    Host<IQVPCSARegionalCode>()->put_AllowAllRegionsDiscsInVirginDrives(VARIANT_FALSE);
    Update();

    Remove<IQVPCSAForcedFramerate>();
    Remove<IQVPCSAAudioRendererSelection>();
    Remove<IQVPCSARegionalCode>();
    Remove<IQVPCSADisableAudioRendering>();
    Host<IQVPCSADefaultDVDLanguages>()->put_DefaultDVDMenuLanguage(1033);
    Update();

    EXPECT_EQ(m_eFramerateConversionMethod.value, EFramerateConversionMethod::Interpolate);
    EXPECT_EQ(m_dFramerate.value, 29.97);
    EXPECT_FALSE(m_bInterpolateSplitScreen.value);
    EXPECT_EQ(m_eAudioRenderer.value, EAudioRenderer::Default);
    EXPECT_TRUE(m_bAllowAllRegionsDiscsInVirginDrives.Get());
    EXPECT_EQ(m_lDefaultMenuLanguage.Get(), -1) << "the languages are read only after the region setting";
}

TEST_F(GraphSettings, SharpenLimitsCountOnlyWhenSensibleAndWithTheSharpenGroup)
{
    for (const auto& [lGiven, lStored] : {std::pair(0L, -1L), {LONG_MAX, -1L}, {LONG_MAX - 1, LONG_MAX - 1}, {1L, 1L}})
    {
        ASSERT_OK(Host<IQVPCSASmartSharpenResolutionLimit>()->put_SmartSharpenHeightLimit(lGiven));
        Update();
        EXPECT_EQ(m_lSmartSharpenHeightLimit.value, lStored);
    }

    Remove<IQVPCSASmartSharpen>();
    Update();
    EXPECT_EQ(m_lSmartSharpenHeightLimit.value, -1);
}

TEST_F(GraphSettings, VideoRectangleFallsBackToTheApplicationWindow)
{
    const auto videoRect = [this] {
        const RECT rc = GetVideoRect();
        return std::array{rc.left, rc.top, rc.right, rc.bottom};
    };
    EXPECT_THAT(videoRect(), testing::Each(0));

    const HWND hwnd = CreateWindowW(L"STATIC", L"", WS_POPUP, 5, 5, 64, 48, nullptr, nullptr, nullptr, nullptr);
    SetApplicationHWND(hwnd);
    EXPECT_THAT(videoRect(), testing::ElementsAre(0, 0, 64, 48));
    SetVideoRect({1, 2, 30, 40});
    EXPECT_THAT(videoRect(), testing::ElementsAre(1, 2, 30, 40));
    DestroyWindow(hwnd);

    SetApplicationHWND(nullptr);
    EXPECT_TRUE(IsWindow(GetApplicationHWND()));
    EXPECT_FALSE(IsWindowVisible(GetApplicationHWND()));
}

class GraphSettingsExclusive : public GraphSettings, protected Support::LogCapture
{
};

TEST_F(GraphSettingsExclusive, ComplaintsComeFromTheUpdate)
{
    using testing::Contains;
    using testing::HasSubstr;
    using testing::Not;
    const std::string imageProcessing = "Image processing via software processing is not supported anymore.";

    ASSERT_OK(Host<IQVPCSABasicVideo>()->put_UseImageProcessing(VARIANT_TRUE));
    ASSERT_OK(Host<IQVPCSABasicVideo>()->put_PreferredDisplayMode(CComBSTR(DisplayMode::Wide16x9)));
    auto log = MessagesOf([&] {
        EXPECT_OK(UpdateGraphSettings(m_pRegistry));
        EXPECT_OK(UpdateGraphSettings(m_pRegistry));
    });
    EXPECT_EQ(2, std::ranges::count(log, imageProcessing)) << "on every update, changed or not";
    EXPECT_THAT(log, Not(Contains(HasSubstr("Invalid"))));

    Remove<IQVPCSABasicVideo>();
    m_pHost->records.clear();
    log = MessagesOf([&] { EXPECT_OK(UpdateGraphSettings(m_pRegistry)); });
    EXPECT_THAT(log, Contains(HasSubstr("Invalid preferred display mode")));
    EXPECT_THAT(log, Not(Contains(imageProcessing)));
    EXPECT_EQ(m_eDisplayMode.value, EDisplayMode::Wide16x9);
    EXPECT_FALSE(m_bUseImageProcessing.value);

    const auto complaints = std::ranges::count_if(m_pHost->records, [](const auto& record) {
        return record.severity == static_cast<LONG>(QVRuntimeLogger::Severity::Error);
    });
    EXPECT_EQ(1, complaints);
    for (const auto& record : m_pHost->records)
    {
        if (record.severity >= static_cast<LONG>(QVRuntimeLogger::Severity::Warning))
        {
            EXPECT_EQ(L"CQVPCGraphSettings::UpdateGraphSettings", record.function);
        }
    }
}

TEST(LanguageCodeConverter, GivesTheSystemsTag)
{
    EXPECT_EQ(SLanguageCodeToRFCConverter::ToString(1033), L"en-us");
    EXPECT_EQ(SLanguageCodeToRFCConverter::ToString(-1), L"<invalud language id>");
    EXPECT_EQ(SLanguageCodeToRFCConverter::ToString(0x3FE), L"<unknown language code>");
}
} // namespace
