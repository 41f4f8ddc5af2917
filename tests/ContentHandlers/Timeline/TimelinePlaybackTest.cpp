#include "ContentHandlers/Timeline/TimelineFixture.h"
#include "Public/SettingsAccessors.h"
#include "Public/VideoWindow.h"
#include "Support/FrameCountingGraph.h"
#include "Support/LoggingHost.h"
#include "Support/Media.h"
#include "Support/Sound.h"
#include "Support/SurfaceHost.h"

using namespace Support;
using testing::ElementsAre;

namespace
{
using TimelinePlayback = TimelineFixture;

constexpr LONGLONG kSecond = 10'000'000;

std::wstring WriteProject()
{
    return WriteTempFile(L"Holiday.XML", std::as_bytes(std::span(std::string_view("<timeline/>"))));
}
} // namespace

TEST_F(TimelinePlayback, SetsTheEngineUpAndPlaysItsPictureAndSoundToTheEnd)
{
    ASSERT_OK(Load());
    ASSERT_OK(m_player.Settings<IQVPCSAVideoRendererSelection>()->put_UseWindowlessMode(VARIANT_TRUE));
    ASSERT_OK(m_player.EndSetup());
    EXPECT_THAT(Engine().TakeCalls(),
                ElementsAre("put_DeinterlaceMethod(2)", "put_ErrorEventHandler()", "put_StreamErrorHandlingMethod(0)",
                            "put_EngineMode(2)", "put_Timeline(2)", "Video.put_AutoQualityMode(1)"));

    ASSERT_OK(Play());
    EXPECT_TRUE(m_window.WaitForPixel(160, 120, CFakeNavigator::kColor));
    EXPECT_TRUE(WaitUntil([] { return ToneLevel(RecordedSound(), 400) > 0.1; }));

    const auto pSeeking = m_player.Control<IQVPCRTSeeking>();
    ValueOf(pSeeking, &IQVPCRTSeeking::Seek, ValueOf(pSeeking, &IQVPCRTSeeking::GetDuration) - kSecond);
    EXPECT_TRUE(m_player.Events().WaitFor(QVPC::Signal::Complete));
}

TEST_F(TimelinePlayback, HandsSurfacesToAHostThatWantsThem)
{
    const auto pHost = Make<SurfaceHost>();
    CComPtr<IQVPCMediaTarget> pTarget;
    ASSERT_OK(TargetFactory()->CreateD3D9SurfaceTarget(m_window.Handle(), pHost, &pTarget));
    ASSERT_OK(m_player.Open(TimelineSource(), pTarget));
    EXPECT_TRUE(m_player.Supports(IID_IQVPCRTD3D9SurfaceRendering));
    EXPECT_FALSE(m_player.Supports(IID_IQVPCRTVideoWindow));

    ASSERT_OK(Play());
    ASSERT_TRUE(pHost->WaitForFrames(2));
    EXPECT_TRUE(IsNear(pHost->Frames().back().left, CFakeNavigator::kColor));
}

TEST_F(TimelinePlayback, HasTheEngineReadAProjectFile)
{
    ASSERT_OK(Open(FileSource(WriteProject())));
    EXPECT_THAT(Engine().ReadUri(), testing::EndsWith(L"Holiday.XML"));
    EXPECT_THAT(Engine().TakeCalls(), testing::IsSupersetOf({"CreateTimeline(0)", "put_Timeline(1)"}));

    Engine().Refuse("ReadTimeline", E_ACCESSDENIED);
    ASSERT_OK(m_player.Close());
    EXPECT_HR(E_ACCESSDENIED, Open(FileSource(WriteProject())));
    EXPECT_THAT(Engine().TakeCalls(), ElementsAre("CreateTimeline(0)", "ReadTimeline()"));
}

TEST_F(TimelinePlayback, NeedsTheEngineAndItsConsentToTheTimelineButNotToTheSettings)
{
    for (const char* pszMethod :
         {"put_DeinterlaceMethod", "put_ErrorEventHandler", "put_EngineMode", "Video.put_AutoQualityMode"})
        Engine().Refuse(pszMethod);
    EXPECT_OK(Open());
    EXPECT_THAT(Engine().TakeCalls(), testing::Not(testing::Contains("put_StreamErrorHandlingMethod(0)")));
    ASSERT_OK(m_player.Close());

    Engine().Refuse("put_Timeline", E_ACCESSDENIED);
    EXPECT_HR(E_ACCESSDENIED, Open());
    m_engine.reset();
    EXPECT_HR(REGDB_E_CLASSNOTREG, Open());
}

TEST_F(TimelinePlayback, NeedsOneOfPictureAndSound)
{
    for (const auto& [output, hr] :
         {std::pair{Output::Audio, S_OK}, {Output::Video, S_OK}, {Output::Subpicture, E_FAIL}})
    {
        UseOutputs({output});
        EXPECT_HR(hr, Open());
        ASSERT_OK(m_player.Close());
    }
}

TEST_F(TimelinePlayback, UpdateGivesEachPinTheLastGroupOfItsKind)
{
    ASSERT_OK(Open());
    ASSERT_OK(Play());
    Engine().TakeCalls();

    EXPECT_OK(Control()->UpdateTimeline(FakeTimeline({1, 0, 7})));
    EXPECT_THAT(Engine().TakeCalls(), ElementsAre("Video.UpdateTimelineGroup(0)", "Audio.UpdateTimelineGroup(7)"));
    EXPECT_OK(Control()->UpdateTimeline(FakeTimeline({1})));
    EXPECT_THAT(Engine().TakeCalls(), ElementsAre("Audio.UpdateTimelineGroup(1)"));

    EXPECT_HR(E_FAIL, Control()->UpdateTimeline(CComVariant()));
    EXPECT_HR(E_NOINTERFACE, Control()->UpdateTimeline(CComVariant(m_player.Playback())));
    EXPECT_HR(E_INVALIDARG, Control()->UpdateTimeline(FakeTimeline({})));
    Engine().Refuse("Video.UpdateTimelineGroup", E_ACCESSDENIED);
    EXPECT_HR(E_ACCESSDENIED, Control()->UpdateTimeline(FakeTimeline({0, 1})));
    EXPECT_THAT(Engine().TakeCalls(), ElementsAre("Video.UpdateTimelineGroup(0)"));
    EXPECT_TRUE(WaitUntil([&] { return Engine().State() == State_Running; }));
}

TEST_F(TimelinePlayback, UpdatePassesOverAMissingPinAndFailsAfterShutdown)
{
    UseOutputs({Output::Audio});
    ASSERT_OK(Open());
    Engine().TakeCalls();
    const auto pControl = Control();
    EXPECT_OK(pControl->UpdateTimeline(FakeTimeline({0, 1})));
    EXPECT_THAT(Engine().TakeCalls(), ElementsAre("Audio.UpdateTimelineGroup(1)"));

    ASSERT_OK(m_player.Close());
    EXPECT_HR(E_POINTER, pControl->UpdateTimeline(FakeTimeline({0, 1})));
}

namespace
{
// The logging host is announced to the whole machine.
class TimelinePlaybackExclusive : public TimelinePlayback, protected LogCapture
{
};
} // namespace

TEST_F(TimelinePlaybackExclusive, UpdateWithoutTheFilterWarnsOfBothPinsAndFails)
{
    ASSERT_OK(Open());
    const auto pControl = Control();
    ASSERT_OK(m_player.Close());

    const auto& log = MessagesOf([&] { EXPECT_HR(E_POINTER, pControl->UpdateTimeline(FakeTimeline({0, 1}))); });
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("Could not find video pin")));
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("Could not find audio pin")));
}

TEST_F(TimelinePlayback, StepsBackOneFrameAndPausesTheGraphWithoutASignal)
{
    const CComPtr<FrameCountingGraph> pGraph = new FrameCountingGraph;
    const ScopedClass graph(CLSID_FilterGraphNoThread, pGraph->GetUnknown());
    ASSERT_OK(Open());
    const auto pStep = m_player.Control<IQVPCRTFrameStep>();
    const auto pSeeking = m_player.Control<IQVPCRTSeeking>();

    ValueOf(pSeeking, &IQVPCRTSeeking::Seek, kSecond);
    ASSERT_OK(pStep->FrameStepGoBackward());
    EXPECT_EQ(ValueOf(pSeeking, &IQVPCRTSeeking::GetCurrentPosition), kSecond * 24 / 25);

    ASSERT_OK(Play());
    ASSERT_TRUE(WaitUntil([&] { return Engine().State() == State_Running; }));
    pGraph->m_refusesFrameSeeks = true;
    EXPECT_HR(E_ACCESSDENIED, pStep->FrameStepGoBackward());
    EXPECT_FALSE(pGraph->m_countsFrames);
    EXPECT_EQ(Engine().State(), State_Paused);

    // A graph that cannot step says no, and that is no failure here, unlike for a video file.
    pGraph->m_canStepResult = S_FALSE;
    VARIANT_BOOL bCanStep = VARIANT_TRUE;
    EXPECT_HR(S_OK, pStep->FrameStepCanGoBackward(&bCanStep));
    EXPECT_FALSE(bCanStep);
    pGraph->m_canStepResult = E_UNEXPECTED;
    EXPECT_HR(E_UNEXPECTED, pStep->FrameStepCanGoBackward(&bCanStep));
    EXPECT_HR(E_FAIL, pStep->FrameStepGoBackward());

    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Stop());
    ASSERT_TRUE(m_player.Events().WaitFor(QVPC::Signal::Stop));
    EXPECT_EQ(m_player.Events().Count(QVPC::Signal::Pause), 0U);
}
