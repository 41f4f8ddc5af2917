/*
 * Drives UpdateSettings end to end: a test changes a setting through one of the host's interfaces
 * in m_pRegistry, calls Update and looks at what reached the graph. Recording filters stand in the
 * graph or in the handler's filter cache and list the calls they get. Settings travel in groups,
 * and a group is sent again once something in it has changed. A change stays marked until there is
 * a graph, and for some groups video, to receive it.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Support/RecordingAudioDecoder.h"
#include "Support/RecordingVideoDecoder.h"
#include "Support/RecordingVideoEffect.h"
#include "Support/SettingsRegistry.h"

using namespace QVPC::SettingValues;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class ApplySettings : public EngineFixture
{
protected:
    template <class Accessor>
    CComPtr<Accessor> Host()
    {
        return m_pRegistry->Get<Accessor>();
    }

    void Update() { ASSERT_HR(S_OK, m_pHandler->UpdateSettings(m_pRegistry)); }

    std::vector<std::string> CallsOfUpdate(Support::CRecordingFilter* pFilter)
    {
        Update();
        return pFilter->TakeCalls();
    }

    CComPtr<Support::CSettingsRegistry> m_pRegistry = Support::Make<Support::CSettingsRegistry>();
};

TEST_F(ApplySettings, BalanceAttenuatesTheFarSideOfTheRealRenderer)
{
    ASSERT_OK(OpenTone());
    for (const auto& [dblBalance, lExpected] :
         {std::pair(-1.0, -10000L), {-0.5, -1000L}, {0.0, 0L}, {0.75, 2000L}, {1.0, 10000L}})
    {
        // Each halving of what is left on the far side costs 10 dB, counted in hundredths: 0.75
        // leaves 0.25, which is two halvings, so 2000. Nothing is left at -1 and 1, where the
        // limit of 10000 applies.
        ASSERT_OK(Host<IQVPCSABasicAudio>()->put_Balance(dblBalance));
        Update();
        // Starts at a value that no row expects, so a getter that writes nothing can't pass.
        long lBalance = 1;
        EXPECT_OK(GraphInterface<IBasicAudio>()->get_Balance(&lBalance));
        EXPECT_EQ(lBalance, lExpected);
    }
}

TEST_F(ApplySettings, NewGraphGetsEverythingAndLaterOnlyWhatChanged)
{
    Host<IQVPCSAAudioAmpFactor>()->put_AmpFactor(2.5);
    Update(); // There is no graph yet, so the marks stay.

    const CComPtr pDecoder = new Support::CRecordingAudioDecoder(CLSID_KySoundProc);
    ASSERT_OK(OpenTone(pDecoder));
    EXPECT_THAT(CallsOfUpdate(pDecoder),
                ElementsAre("ClearAll()", "SetDrcMode(1)", "SetDrcScaleHigh(100)", "SetDrcScaleLow(100)",
                            "SetDialNorm(1)", "SetDialogueLevel(-31)", "SetAmpFactor(2.5)"));
    EXPECT_THAT(CallsOfUpdate(pDecoder), IsEmpty());

    Host<IQVPCSAAudioDrc>()->put_Mode(CComBSTR(DrcMode::On));
    Host<IQVPCSAAudioDrc>()->put_ScaleLow(40);
    pDecoder->Refuse("SetDrcMode");
    // A refused call doesn't hold back the rest of its group. The unchanged high scale of 100 goes
    // out again with the group, but the amplification, which is marked separately, does not.
    EXPECT_THAT(CallsOfUpdate(pDecoder), ElementsAre("SetDrcMode(2)", "SetDrcScaleHigh(100)", "SetDrcScaleLow(40)",
                                                     "SetDialNorm(1)", "SetDialogueLevel(-31)"));
}

TEST_F(ApplySettings, VideoGroupsWaitUntilTheHandlerHasVideo)
{
    const CComPtr pDecoder = new Support::CRecordingVideoDecoder;
    const CComPtr pEffect = new Support::CRecordingVideoEffect;
    ASSERT_OK(OpenTone(pDecoder));
    // The effect is not in the graph, so it is put into the cache by hand.
    m_pHandler->m_filters.SetInterface<ISmartSharpen>(pEffect);
    Host<IQVPCSABasicVideo>()->put_PreferredDisplayMode(CComBSTR(DisplayMode::Letterbox4x3));
    Host<IQVPCSADeinterlacing>()->put_DeinterlacingMode(CComBSTR(DeinterlacingMode::Disabled));
    EXPECT_THAT(CallsOfUpdate(pDecoder), ElementsAre("EnablePostProcessing(0)"));
    EXPECT_THAT(pEffect->TakeCalls(), IsEmpty());

    m_pHandler->m_bHasVideo = true;
    // Nothing was set since the last update: both calls come from changes whose marks outlived an
    // update without video.
    EXPECT_THAT(CallsOfUpdate(pDecoder), ElementsAre("SelectVideoModePreference(3)", "EnableDeinterlacing(0)"));
    EXPECT_THAT(pEffect->TakeCalls(), testing::Contains("SetSharpenStrength(0)"));

    Host<IQVPCSAPostProcessing>()->put_PostProcessingMode(CComBSTR(PostProcessingMode::Manual));
    EXPECT_THAT(CallsOfUpdate(pDecoder), ElementsAre("EnablePostProcessing(1)", "SetLevel(2)"));
    Host<IQVPCSAPostProcessing>()->put_PostProcessingMode(CComBSTR(PostProcessingMode::AutoAdjust));
    EXPECT_THAT(CallsOfUpdate(pDecoder), ElementsAre("EnablePostProcessing(1)", "SetLevel(-1)"));
}
} // namespace
