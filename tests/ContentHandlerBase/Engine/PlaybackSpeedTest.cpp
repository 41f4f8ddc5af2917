/*
 * Checks how a playback speed is shared between the graph's rate and a time stretch filter, and
 * which speeds the engine offers. The fixture puts a recording graph in place of the system's, and
 * a test that wants the filter passes it to OpenTone. After setting a speed, the tests compare
 * what the engine, the graph and the filter say, and which signals went out.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Outside/RateControl.h"
#include "Platform/Filters/BaseFilter.h"
#include "Support/RecordingGraph.h"

using namespace Support;
using namespace QVPC::Signal;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Stretches time, and vouches for three speeds and for half speed backwards.
class CSpeedFilter : public WithInterfaces<CBaseFilter, ITimeStretch, IPlaybackRateQuery>
{
public:
    CSpeedFilter() : WithInterfaces(GUID_NULL) {}

    STDMETHODIMP GetSpeed(float* pfSpeed) override { return ReturnValue(pfSpeed, m_fSpeed.load()); }
    STDMETHODIMP SetSpeed(float fSpeed) override
    {
        if (m_bRefuses)
            return E_ABORT;
        m_fSpeed = fSpeed;
        return S_OK;
    }
    STDMETHODIMP IsRateSupported(double dblRate, BOOL* pbSupported) override
    {
        // The comparison is exact, which works because all four speeds have an exact binary form.
        return ReturnValue(pbSupported, std::set{-0.5, 1.0, 2.0, 8.0}.contains(dblRate));
    }

    std::atomic<float> m_fSpeed = 1.0f;
    bool m_bRefuses = false;
};

class PlaybackSpeed : public EngineFixture
{
protected:
    double Speed() { return ValueOf(m_pHandler, &IQVPCRTPlaybackSpeed::GetCurrentPlaybackSpeed); }
    double GraphRate() { return ValueOf(GraphInterface<IMediaSeeking>(), &IMediaSeeking::GetRate); }
    double Nearest(double dblSpeed)
    {
        return ValueOf(m_pHandler, &IQVPCRTPlaybackSpeed::GetNearestPossiblePlaybackSpeed, dblSpeed);
    }
    // Both range methods have the same signature, so one helper serves them. The last two ends are
    // the slowest and the fastest speed forwards.
    std::array<double, 4> Ranges(decltype(&IQVPCRTPlaybackSpeed::GetPlaybackSpeedRanges) get)
    {
        std::array<double, 4> ends{};
        EXPECT_OK((m_pHandler.Get()->*get)(&ends[0], &ends[1], &ends[2], &ends[3]));
        return ends;
    }

    const CComPtr<CSpeedFilter> m_pFilter = new CSpeedFilter;
    const CComPtr<RecordingGraph> m_pGraph = new RecordingGraph;
    const ScopedClass m_graphClass{CLSID_FilterGraphNoThread, m_pGraph->GetUnknown()};
};
} // namespace

TEST_F(PlaybackSpeed, IsTheGraphsRateWithinWhatTheAudioRendererFollows)
{
    ASSERT_OK(OpenTone());
    EXPECT_THAT(Ranges(&IQVPCRTPlaybackSpeed::GetPlaybackSpeedRanges), ElementsAre(testing::_, testing::_, 0.5, 2.0));
    EXPECT_THAT(Ranges(&IQVPCRTPlaybackSpeed::GetSmoothPlaybackSpeedRanges), ElementsAre(1.0, 1.0, 1.0, 1.0));
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlaybackSpeed::CanFastForward));
    double dblNearest = 0.0;
    EXPECT_HR(E_INVALIDARG, m_pHandler->GetNearestPossiblePlaybackSpeed(0.0, &dblNearest));
    EXPECT_HR(E_FAIL, m_pHandler->SetPlaybackSpeed(4.0));

    ASSERT_OK(m_pHandler->Play());
    ASSERT_OK(m_pHandler->SetPlaybackSpeed(0.5));
    EXPECT_EQ(0.5, GraphRate());
    EXPECT_EQ(0.5, Speed());
    // Any speed other than normal counts as scanning, even one slower than normal.
    EXPECT_EQ(QVPC_CHS_ScanningForward, m_pHandler->GetState());
    // Play itself does not look at the speed, and tells the host again.
    ASSERT_OK(m_pHandler->Play());
    EXPECT_EQ(QVPC_CHS_Playing, m_pHandler->GetState());
    EXPECT_EQ(0.5, Speed());
    EXPECT_THAT(TakeSignals(), ElementsAre(Play, SpeedChanged, Play));
}

TEST_F(PlaybackSpeed, IsLeftToATimeStretchFilterWhileItIsSmooth)
{
    ASSERT_OK(OpenTone(m_pFilter));
    EXPECT_THAT(Ranges(&IQVPCRTPlaybackSpeed::GetSmoothPlaybackSpeedRanges), ElementsAre(0.5, 0.5, 0.5, 2.0));
    ASSERT_OK(m_pHandler->SetPlaybackSpeed(2.0));
    // 2.0 is still within the smooth range, so the filter does all the work. If the graph's rate
    // changed as well, the two would multiply.
    EXPECT_EQ(1.0, GraphRate());
    EXPECT_EQ(2.0, Speed());

    ASSERT_OK(m_pHandler->SetPlaybackSpeed(8.0));
    // 8.0 is beyond the smooth range, so the filter goes back to normal and leaves the speed to
    // the graph.
    EXPECT_EQ(1.0f, m_pFilter->m_fSpeed);
    EXPECT_EQ(8.0, Speed());
    EXPECT_THAT(TakeSignals(), ElementsAre(SpeedChanged, SpeedChanged));
}

TEST_F(PlaybackSpeed, FailsWithoutASignalWhenTheTimeStretchFilterRefuses)
{
    m_pFilter->m_bRefuses = true;
    ASSERT_OK(OpenTone(m_pFilter));
    EXPECT_HR(E_ABORT, m_pHandler->SetPlaybackSpeed(2.0));
    EXPECT_THAT(TakeSignals(), IsEmpty());
    // Normal speed succeeds even with a filter that refuses every change.
    EXPECT_OK(m_pHandler->SetPlaybackSpeed(1.0));
}

TEST_F(PlaybackSpeed, NearestIsASpeedThatAFilterVouchesForOrASmoothOne)
{
    ASSERT_OK(OpenTone(m_pFilter));
    // 5.0 is equally far from 2.0 and 8.0, and the lower one wins. 5.1 is nearer to 8.0. 1.25 is
    // within the smooth range and stays as it is, and -0.5 is the only speed backwards.
    EXPECT_EQ(2.0, Nearest(5.0));
    EXPECT_EQ(8.0, Nearest(5.1));
    EXPECT_EQ(1.25, Nearest(1.25));
    EXPECT_EQ(-0.5, Nearest(-4.0));
    EXPECT_FALSE(ValueOf(m_pHandler, &IQVPCRTPlaybackSpeed::CanSetPlaybackSpeed, 4.0));
}

TEST_F(PlaybackSpeed, IsAnsweredByTheRulesWhenTheSeekingCapabilitiesCannotBeRead)
{
    ASSERT_OK(OpenTone());
    m_pGraph->m_capabilitiesResult = E_UNEXPECTED;
    for (const auto& [dblSpeed, bCanSet] : {std::pair{1.0, true}, {1.5, true}, {-1.0, false}, {4.0, false}})
    {
        // The answer is filled in although the call fails. It starts as true, so a false must have
        // been written.
        VARIANT_BOOL bAnswer = VARIANT_TRUE;
        EXPECT_HR(E_UNEXPECTED, m_pHandler->CanSetPlaybackSpeed(dblSpeed, &bAnswer)) << dblSpeed;
        EXPECT_EQ(ToVariantBool(bCanSet), bAnswer) << dblSpeed;
    }
}
