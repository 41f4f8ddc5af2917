#include "ContentHandlerBase/Engine/TestHandler.h"
#include "ContentHandlerBase/Engine/VolumeRules.h"
#include "Support/SettingsRegistry.h"

using namespace Support;
using testing::ElementsAre;

using Volume = EngineFixture;

TEST(VolumeRules, EachHalvingTakesTenDecibels)
{
    const std::pair<double, long> cases[] = {{1.0, 0},       {0.5, -1000},     {0.25, -2000},
                                             {0.001, -9965}, {0.0005, -10000}, {0.0, -10000}};
    for (const auto& [dblVolume, lLevel] : cases)
        EXPECT_EQ(lLevel, static_cast<long>(VolumeToLevel(dblVolume))) << dblVolume;
}

TEST(VolumeRules, ARampHasBothEndsAndAStepEveryTwentyMilliseconds)
{
    EXPECT_THAT(MakeVolumeRamp(1.0, 0.5, 1), ElementsAre(1.0, 0.5));
    const std::deque<double> ramp = MakeVolumeRamp(1.0, 0.0, kSecond);
    ASSERT_EQ(52u, ramp.size());
    EXPECT_NEAR(0.98039, ramp[1], 0.00001);
    EXPECT_EQ(0.0, ramp.back());
}

TEST_F(Volume, IsTheSettingTimesTheRampVolumeUnlessMuted)
{
    const auto pSettings = Make<CSettingsRegistry>();
    ASSERT_OK(OpenTone());
    ASSERT_OK(pSettings->Get<IQVPCSABasicAudio>()->put_Volume(0.5));
    ASSERT_OK(m_pHandler->UpdateSettings(pSettings));
    EXPECT_EQ(-1000, GraphVolume());
    ASSERT_OK(m_pHandler->SetCurrentRampVolume(0.5));
    EXPECT_EQ(-2000, GraphVolume());
    ASSERT_OK(pSettings->Get<IQVPCSABasicAudio>()->put_Mute(VARIANT_TRUE));
    ASSERT_OK(m_pHandler->UpdateSettings(pSettings));
    EXPECT_EQ(-10000, GraphVolume());
}

TEST_F(Volume, ARampReplacesTheOneBeforeAndSurvivesRefusedRequests)
{
    ASSERT_OK(OpenTone());
    ASSERT_OK(m_pHandler->RampToVolume(0.0, 600 * kSecond));
    ASSERT_TRUE(WaitUntil([&] { return GraphVolume() < 0; }));
    EXPECT_GT(ValueOf(m_pHandler, &IQVPCRTVolumeRamping::GetCurrentRampVolume), 0.5);

    ASSERT_OK(m_pHandler->RampToVolume(0.25, kSecond / 5));
    EXPECT_HR(E_INVALIDARG, m_pHandler->RampToVolume(1.5, kSecond));
    EXPECT_HR(E_INVALIDARG, m_pHandler->RampToVolume(0.5, 0));
    EXPECT_HR(E_INVALIDARG, m_pHandler->RampToVolume(0.5, LLONG_MAX));
    EXPECT_HR(E_INVALIDARG, m_pHandler->SetCurrentRampVolume(-0.1));
    EXPECT_TRUE(WaitUntil([&] { return GraphVolume() == -2000; }));
}
