/*
 * Runs the Video CD handler against a fake navigator that records the calls it gets and raises
 * events on demand. Commands go in through the player's control interfaces, and a test then
 * compares the recorded calls, in order, with what it expects; TakeCalls also empties the record.
 * In the other direction a test raises an event or changes the fake's track and link flags, and
 * looks at the player's signals and properties. Signals come from another thread, so tests wait
 * for one before they read the names.
 */
#include "ContentHandlers/Disc/DiscFixture.h"

#include "Foundation/Collections/StringList.h"
#include "Public/DiscMenus.h"
#include "Public/Ids/Menus.h"
#include "Support/FakeVcdNavigator.h"

using namespace Support;
using namespace QVPC;
using testing::Contains;
using testing::IsEmpty;

namespace
{
using Selection = IQVPCRTElementSelection;

class VideoCD : public DiscFixture<CFakeVcdNavigator, QVPC_DISC_SVCD>
{
protected:
    CComPtr<IQVPCRTPlaybackSpeed> Speed() const { return m_player.Control<IQVPCRTPlaybackSpeed>(); }
    double CurrentSpeed() const { return ValueOf(Speed(), &IQVPCRTPlaybackSpeed::GetCurrentPlaybackSpeed); }

    void StartInMenu(DWORD dwLinkFlags)
    {
        m_navigator->track = CFakeVcdNavigator::kMenu;
        m_navigator->linkFlags = dwLinkFlags;
        Start();
    }

    // The signals of one event. The start of a chapter marks where they end.
    Names SignalsOf(long code, LONG_PTR parameter = 0)
    {
        // Events are handled in the order they are raised, so once the marker's signal has come,
        // the signals of everything raised before it are there too. The marker is erased, and with
        // it a ChapterStart that the event itself may have caused.
        const auto takeSignals = [this] {
            m_navigator->Raise(EC_VCD_CHAPTER_START);
            EXPECT_TRUE(m_player.Events().WaitFor(Signal::ChapterStart));
            Names names = m_player.Events().Names();
            m_player.Events().Clear();
            std::erase(names, Signal::ChapterStart);
            return names;
        };
        // The first round throws away what earlier actions have left behind.
        takeSignals();
        m_navigator->Raise(code, parameter);
        return takeSignals();
    }
};

TEST_F(VideoCD, PlaysPausesAndStopsThroughTheNavigator)
{
    m_navigator->Hide<ITimeStretch>();
    ASSERT_OK(Open());
    ASSERT_OK(Playback()->Play());
    EXPECT_TRUE(WaitUntil([&] { return m_navigator->SentCount(0) > 3 && m_navigator->SentCount(1) > 3; }));
    ASSERT_OK(Playback()->Pause());
    EXPECT_EQ(m_navigator->State(), State_Paused);
    ASSERT_OK(Playback()->Play());
    ASSERT_OK(Playback()->Stop());
    EXPECT_EQ(m_navigator->State(), State_Stopped);
    EXPECT_HR(E_FAIL, Playback()->Pause());

    // Resuming lifts the pause and does not start the track again, and the Pause refused after the
    // stop leaves no call.
    EXPECT_EQ(m_navigator->TakeCalls(),
              (Calls{"Open(" + TempDir().string() + ")", "PlayForward(1)", "Pause(1)", "Pause(0)", "Stop()"}));
    ASSERT_TRUE(m_player.Events().WaitFor(Signal::Stop));
    EXPECT_THAT(m_player.Events().Names(), testing::IsSupersetOf({Signal::Play, Signal::Pause}));
}

// As the rendering callback of a host does, on a streaming thread that the stop waits for. The graph holds its own lock
// until it has stopped, so the event thread, which handles an event meanwhile, must not ask it under the handler's.
TEST_F(VideoCD, AnswersOtherThreadsWhileItStopsTheGraph)
{
    Start();
    m_navigator->AskDuringNextStop(Playback(), [&] {
        m_navigator->Raise(EC_VCD_CHAPTER_START);
        EXPECT_TRUE(m_player.Events().WaitFor(Signal::ChapterStart));
    });
    ASSERT_OK(Playback()->Stop());
    EXPECT_TRUE(m_navigator->AnsweredDuringStop());
    EXPECT_TRUE(ValueOf(Playback(), &IQVPCRTPlayback::IsStopped));
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"Stop()"});
    EXPECT_TRUE(m_player.Events().WaitFor(Signal::Stop));
}

TEST_F(VideoCD, PlayOrPauseDuringAStopComesAfterIt)
{
    Start();
    for (const auto& [call, expected, bPlays] : kCallsDuringStop)
    {
        SCOPED_TRACE(bPlays);
        // The row before may have left playback stopped, and then there would be nothing to stop.
        if (!ValueOf(Playback(), &IQVPCRTPlayback::IsPlaying))
        {
            ASSERT_OK(Playback()->Play());
        }
        std::future<HRESULT> result = m_navigator->CallDuringNextStop(Playback(), call);
        ASSERT_OK(Playback()->Stop());
        EXPECT_TRUE(m_navigator->AnsweredDuringStop());
        // Waiting for the result first makes sure that the late call is over before the states are
        // read.
        EXPECT_HR(expected, result.get());
        EXPECT_EQ(m_navigator->State(), bPlays ? State_Running : State_Stopped);
        EXPECT_EQ(ValueOf(Playback(), &IQVPCRTPlayback::IsPlaying), bPlays);
    }
}

TEST_F(VideoCD, RefusedFolderIsTriedWithItsSubfolders)
{
    const std::string folder = TempDir().string();
    m_navigator->acceptedPath = TempDir() / L"VCD";
    ASSERT_OK(Open());
    EXPECT_EQ(m_navigator->TakeCalls(),
              (Calls{"Open(" + folder + ")", "Open(" + folder + "\\SVCD)", "Open(" + folder + "\\VCD)"}));
}

TEST_F(VideoCD, UnreadableDriveFailsWithTheNavigatorsError)
{
    m_navigator->acceptedPath = L"elsewhere";
    EXPECT_HR(STG_E_PATHNOTFOUND, m_player.Open(DiscFolderSource(L"Q:\\", QVPC_DISC_VCD), m_window.Handle()));
    // The folder itself, SVCD and VCD are all tried before the error comes back. The root already
    // ends in a backslash, so none is added in front of the subfolder.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"Open(Q:\\)", "Open(Q:\\SVCD)", "Open(Q:\\VCD)"}));
}

TEST_F(VideoCD, SeeksInMillisecondsOfTheTrack)
{
    Start();
    LONGLONG start = -1, end = -1;
    ASSERT_OK(Seeking()->GetSeekRange(&start, &end));
    // The end is the last unit of 100 ns within the track: 60 s are 600,000,000 units, less one.
    EXPECT_EQ(std::pair(start, end), std::pair(0LL, 599'999'999LL));

    // Times are cut down to whole milliseconds: 15,009,999 units become 1500 ms, and 15,000,000 is
    // reported back. The next two values lie at the limit of a DWORD: 4,294,967,295 ms passes, and
    // one millisecond more is refused without a call. The end of the track is not a limit here.
    EXPECT_EQ(ValueOf(Seeking(), &IQVPCRTSeeking::Seek, 15'009'999), 15'000'000);
    EXPECT_EQ(ValueOf(Seeking(), &IQVPCRTSeeking::Seek, 42'949'672'950'000), 42'949'672'950'000);
    EXPECT_HR(E_INVALIDARG, Seeking()->Seek(42'949'672'960'000, &end));
    EXPECT_HR(E_INVALIDARG, Seeking()->Seek(-10'000, &end));
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"PlayAtTime(1500)", "PlayAtTime(4294967295)"}));

    EXPECT_TRUE(ValueOf(Seeking(), &IQVPCRTSeeking::CanSeek));
    m_navigator->Refuse("GetTotalTrackTime");
    EXPECT_FALSE(ValueOf(Seeking(), &IQVPCRTSeeking::CanSeek));
}

TEST_F(VideoCD, SpeedsAreSharedBetweenNavigatorAndSound)
{
    Start();
    // At 1.5 the navigator plays at 1 and SetSpeed does the rest. At -4 and 8 SetSpeed goes back
    // to 1 first, so that the two factors do not multiply.
    const std::pair<double, Calls> cases[] = {
        {1.5, {"PlayForward(1)", "SetSpeed(1.5)"}},
        {-4, {"SetSpeed(1)", "PlayBackward(4)"}},
        {8, {"SetSpeed(1)", "PlayForward(8)"}},
    };
    for (const auto& [speed, calls] : cases)
    {
        EXPECT_OK(Speed()->SetPlaybackSpeed(speed));
        EXPECT_EQ(m_navigator->TakeCalls(), calls);
        EXPECT_EQ(CurrentSpeed(), speed);
    }
    for (const double speed : {-1.0, 0.1, 9.0})
        EXPECT_HR(E_FAIL, Speed()->SetPlaybackSpeed(speed));
    // -3 lies midway between -4 and -2 and goes to the greater one. Zero goes to -2 rather than to
    // a slow forward speed, and 1.2 is possible as it is.
    for (const auto& [speed, nearest] : {std::pair(3.0, 4.0), {0.3, 0.25}, {-3, -2}, {0, -2}, {1.2, 1.2}})
        EXPECT_EQ(ValueOf(Speed(), &IQVPCRTPlaybackSpeed::GetNearestPossiblePlaybackSpeed, speed), nearest);

    m_navigator->Refuse("PlayForward");
    // The refusal leaves the last accepted speed in place, 8 from the cases above.
    EXPECT_HR(E_FAIL, Speed()->SetPlaybackSpeed(4));
    EXPECT_EQ(CurrentSpeed(), 8);
}

TEST_F(VideoCD, SpeedChosenInAPauseWaitsForPlayAndCanBeTakenBack)
{
    Start();
    ASSERT_OK(Playback()->Pause());
    ASSERT_OK(Speed()->SetPlaybackSpeed(4));
    ASSERT_OK(Speed()->SetPlaybackSpeed(1));
    ASSERT_OK(Playback()->Play());
    // Going to 4 and back to 1 cancels out before playback resumes, so the navigator hears of
    // neither.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"Pause(1)", "Pause(0)"}));

    ASSERT_OK(Playback()->Pause());
    ASSERT_OK(Speed()->SetPlaybackSpeed(4));
    ASSERT_OK(Playback()->Play());
    // A speed still pending is sent while the graph is paused, and Pause(0) comes last.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"Pause(1)", "SetSpeed(1)", "PlayForward(4)", "Pause(0)"}));
}

TEST_F(VideoCD, NavigatorReportsItsSpeed)
{
    Start();
    // A code is the speed times 10,000. Backward speeds come either as negative codes, -20,000 for
    // -2, or with 1,000,000 added to the amount: 1,040,000 leaves 40,000, which is -4.
    for (const auto& [code, speed] : {std::pair(20'000, 2.0), {1'040'000, -4.0}, {-20'000, -2.0}})
    {
        EXPECT_THAT(SignalsOf(EC_VCD_SPEED_CHANGE, code), Contains(Signal::SpeedChanged));
        EXPECT_EQ(CurrentSpeed(), speed);
    }
}

TEST_F(VideoCD, EndAndEjectionStopPlayback)
{
    Start();
    EXPECT_THAT(SignalsOf(EC_VCD_STATE_CHANGE), IsEmpty());
    // The order counts here: Stop comes before Complete. An ejection puts its two errors in front
    // of the same pair.
    EXPECT_EQ(SignalsOf(EC_VCD_PLAYBACK_END), (Names{Signal::Stop, Signal::Complete}));
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"Stop()"});

    ASSERT_OK(Playback()->Play());
    EXPECT_EQ(SignalsOf(EC_VCD_DISC_EJECTED),
              (Names{Signal::ErrorGeneric, Signal::ErrorDiskEjected, Signal::Stop, Signal::Complete}));
}

TEST_F(VideoCD, TracksAndAudioStreamsAreSelected)
{
    Start();
    const auto pTracks = Elements(ElementSelection::VideoTracks);
    const auto pAudio = Elements(ElementSelection::AudioPrimary);
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetElementCount), 4);
    EXPECT_EQ(ValueOf(pAudio, &Selection::GetElementCount), 2);

    // Elements count from 0 and the numbers of PlayTrack from 2, so elements 2 and 3 are
    // PlayTrack(4) and PlayTrack(5). Element 3 is the last of four, and a step beyond it is
    // refused without a call.
    EXPECT_OK(pTracks->SelectElement(2));
    EXPECT_OK(Step()->SelectNextItem());
    EXPECT_HR(E_INVALIDARG, pTracks->SelectNextElement());
    EXPECT_OK(pAudio->SelectElement(1));
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"PlayTrack(4)", "PlayTrack(5)", "SelectAudioStream(1)"}));
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetCurrentElement), 3);
    EXPECT_EQ(ValueOf(pAudio, &Selection::GetCurrentElement), 1);

    ASSERT_OK(m_player.Close());
    // The test still holds the interface after Close. The call must fail and must not get through
    // as PlayTrack(2), which would be element 0.
    EXPECT_FAILS(pTracks->SelectElement(0));
    EXPECT_THAT(m_navigator->TakeCalls(), testing::Not(Contains("PlayTrack(2)")));
}

TEST_F(VideoCD, StepsCountFromTheReportedTrack)
{
    Start();
    const auto pTracks = Elements(ElementSelection::VideoTracks);
    // The navigator's track 2 is element 1, so the next one is element 2, or PlayTrack(4). Both
    // kinds of event lead to the same step, and the track is put back to 2 in each round so that
    // both begin at the same place.
    for (const auto& [code, parameter] : {std::pair(EC_VCD_TRACK_INDEX, 1), {EC_VCD_TRACK_NUMBER, 2}})
    {
        m_player.Events().Clear();
        m_navigator->track = 2;
        m_navigator->Raise(code, parameter);
        ASSERT_TRUE(m_player.Events().WaitFor(Signal::ChapterStart));
        EXPECT_OK(pTracks->SelectNextElement());
        EXPECT_EQ(m_navigator->TakeCalls(), Calls{"PlayTrack(4)"});
    }
}

TEST_F(VideoCD, MenuOffersTheLinksOfItsSelectionList)
{
    StartInMenu(VCD_LINK_NEXT | VCD_LINK_RETURN | VCD_LINK_DEFAULT);
    const auto pMenus = m_player.Control<IQVPCRTMenuSelection2>();
    const auto pTracks = Elements(ElementSelection::VideoTracks);
    EXPECT_TRUE(ValueOf(pMenus, &IQVPCRTMenuSelection::IsMenuActive));
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetCurrentElement), -1);
    EXPECT_TRUE(ValueOf(pTracks, &Selection::CanSelectNextElement));
    EXPECT_FALSE(ValueOf(pTracks, &Selection::CanSelectPrevElement));

    Names menus;
    ASSERT_OK(ReadStringList(ValueOf(pMenus, &IQVPCRTMenuSelection::GetAvailableMenus), menus));
    EXPECT_EQ(menus, (Names{Menu::Default, Menu::Return}));
    for (const wchar_t* pszMenu : {Menu::Default, Menu::Return, L"another"})
        EXPECT_OK(pMenus->SelectMenu(CComBSTR(pszMenu)));
    EXPECT_OK(pTracks->SelectNextElement());
    EXPECT_OK(pTracks->SelectPrevElement());
    // Five requests succeed but only four calls arrive, so success alone does not say that a link
    // was followed.
    EXPECT_EQ(m_navigator->TakeCalls(),
              (Calls{"ShowMenu(3, 0)", "ShowMenu(2, 0)", "ShowMenu(1, 0)", "ShowMenu(0, 0)"}));

    // The links are looked up again for these questions, so a menu can go away without an event.
    m_navigator->linkFlags = VCD_LINK_RETURN;
    EXPECT_FALSE(ValueOf(pMenus, &IQVPCRTMenuSelection::CanSelectMenu, CComBSTR(Menu::Default)));
    EXPECT_TRUE(ValueOf(pMenus, &IQVPCRTMenuSelection::CanSelectMenu, CComBSTR(Menu::Return)));
}

TEST_F(VideoCD, ButtonsWorkOnlyInARunningMenu)
{
    StartInMenu(VCD_LINK_NUMBERED);
    const auto pButtons = m_player.Control<IQVPCRTNavigation>();
    const auto canSelect = [&] {
        return std::pair(ValueOf(pButtons, &IQVPCRTNavigation::NavigationCanSelectAtPosition),
                         ValueOf(pButtons, &IQVPCRTNavigation::NavigationCanSelectByNumber));
    };
    EXPECT_EQ(canSelect(), std::pair(true, true));
    EXPECT_EQ(ValueOf(pButtons, &IQVPCRTNavigation::NavigationGetButtonsCount), 5);
    EXPECT_TRUE(ValueOf(pButtons, &IQVPCRTNavigation::NavigationSelectAtPosition, 1, 2));
    EXPECT_OK(pButtons->NavigationActivateAtPosition(3, 4));
    EXPECT_OK(pButtons->NavigationActivateByNumber(3));
    EXPECT_EQ(m_navigator->TakeCalls(),
              (Calls{"SelectAtPosition(1, 2)", "ActivateAtPosition(3, 4)", "ShowMenu(4, 3)"}));

    m_navigator->track = 1;
    EXPECT_EQ(canSelect(), std::pair(false, false));
    EXPECT_EQ(ValueOf(pButtons, &IQVPCRTNavigation::NavigationGetButtonsCount), 0);

    // Back in the menu, but paused: being in a menu is not enough.
    m_navigator->track = CFakeVcdNavigator::kMenu;
    ASSERT_OK(Playback()->Pause());
    EXPECT_EQ(canSelect(), std::pair(false, false));
}

TEST_F(VideoCD, MouseOverThePictureReachesTheNavigator)
{
    StartInMenu(VCD_LINK_NUMBERED);
    const HWND hwndVideo = GetWindow(m_window.Handle(), GW_CHILD);
    ASSERT_TRUE(hwndVideo);
    // Positions are signed 16-bit values within the message; read as unsigned, -5 would turn into
    // 65,531. Moving selects, and releasing the button activates.
    PostMessageW(hwndVideo, WM_MOUSEMOVE, 0, MAKELPARAM(-5, 20));
    PostMessageW(hwndVideo, WM_LBUTTONUP, 0, MAKELPARAM(30, 40));
    EXPECT_TRUE(m_navigator->WaitForCall("SelectAtPosition(-5, 20)"));
    EXPECT_TRUE(m_navigator->WaitForCall("ActivateAtPosition(30, 40)"));
}
} // namespace
