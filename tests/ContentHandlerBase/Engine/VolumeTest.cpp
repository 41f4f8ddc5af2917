#include "ContentHandlerBase/Engine/TestHandler.h"
#include "ContentHandlerBase/Engine/VolumeRules.h"
#include "Support/RecordingFilter.h"
#include "Support/SettingsRegistry.h"

#include <optional>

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

namespace
{
// A filter that runs the test's code in its stop, which the graph makes under its own lock: as a filter whose stop
// waits for its streaming thread, whose callback may want what another thread holds.
class CStopHookFilter : public CRecordingFilter
{
public:
    std::function<void()> whileStopping; // Runs once, at the next stop.

    STDMETHODIMP Stop() override
    {
        if (const auto hook = std::exchange(whileStopping, nullptr))
            hook();
        return CRecordingFilter::Stop();
    }
};
} // namespace

// The graph hands IBasicAudio's calls on under the lock that it holds while it stops, so a volume pushed under the
// setup lock meanwhile would keep every other thread from that lock until the stop ends, and a stop that waits for a
// streaming thread that wants it would never end. A fade's steps go on while the graph stops, a change of the ramp
// volume made meanwhile ends, also in the teardown's stop, and the level reaches the graph once the stop is over.
TEST_F(Volume, ChangesDuringAStopOfTheGraphEndAndReachItOnceItHasStopped)
{
    const struct
    {
        const char* pszName;
        bool bTeardown; // Else the host's Stop.
        bool bFade;
    } cases[] = {
        {"Stop", false, false},
        {"Stop while fading", false, true},
        {"Shutdown while fading", true, true},
    };
    constexpr LONGLONG kFade = 600 * kSecond;
    constexpr double kFadeStep = 1.0 / (kFade / (kSecond / 50));
    for (const auto& [pszName, bTeardown, bFade] : cases)
    {
        SCOPED_TRACE(pszName);
        m_pHandler = Make<CTestHandler>();
        const CComPtr<CStopHookFilter> pFilter = new CStopHookFilter;
        ASSERT_OK(OpenTone(pFilter));
        ASSERT_OK(m_pHandler->Play());
        if (bFade)
        {
            ASSERT_OK(m_pHandler->RampToVolume(0.0, kFade));
            ASSERT_TRUE(WaitUntil([&] { return GraphVolume() < 0; }));
        }

        bool bStepsWentOn = false;
        testing::AssertionResult changed = testing::AssertionFailure() << "the graph did not stop";
        std::optional<CallOnThread> change;
        pFilter->whileStopping = [&] {
            // The teardown has the event thread end after its pass, so no step comes then.
            if (bFade && !bTeardown)
            {
                const double dblBefore = ValueOf(m_pHandler, &IQVPCRTVolumeRamping::GetCurrentRampVolume);
                bStepsWentOn = WaitUntil([&] {
                    return ValueOf(m_pHandler, &IQVPCRTVolumeRamping::GetCurrentRampVolume) < dblBefore - 1.5 * kFadeStep;
                });
            }
            change.emplace([&] { return m_pHandler->SetCurrentRampVolume(0.5); });
            changed = WaitUntilEnded({&*change});
        };
        EXPECT_OK(bTeardown ? m_pHandler->Shutdown() : m_pHandler->Stop());
        EXPECT_TRUE(changed);
        EXPECT_EQ(bFade && !bTeardown, bStepsWentOn);
        ASSERT_TRUE(WaitUntilEnded({&*change}));
        EXPECT_OK(change->Result());
        if (!bFade)
        {
            EXPECT_EQ(-1000, GraphVolume());
        }
        EXPECT_OK(m_pHandler->Shutdown());
    }
}
