/*
 * Drives the player's playback, speed and seeking interfaces over a scripted DVD navigator and
 * checks what each request turns into. A test starts the disc, makes a few requests, then compares
 * the navigator's recorded calls and the player's signals with exact lists. Taking the calls or
 * the signals also empties them, so each comparison covers only what happened since the last one.
 * Events raised on the navigator play the part of the disc, and refusals show which state survives
 * a failure.
 */
#include "DvdFixture.h"

#include "Support/LoggingHost.h"

using namespace Support;
namespace Signal = QVPC::Signal;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Positions count units of 100 ns, so 10,000,000 of them make a second.
constexpr LONGLONG kSecond = 10'000'000;

class DvdPlayback : public DvdFixture
{
protected:
    CComPtr<IQVPCRTSeeking> Seeking() const { return m_player.Control<IQVPCRTSeeking>(); }
    CComPtr<IQVPCRTPlaybackSpeed> Speed() const { return m_player.Control<IQVPCRTPlaybackSpeed>(); }
    double CurrentSpeed() const { return ValueOf(Speed(), &IQVPCRTPlaybackSpeed::GetCurrentPlaybackSpeed); }
    bool CanSet(double speed) const { return ValueOf(Speed(), &IQVPCRTPlaybackSpeed::CanSetPlaybackSpeed, speed); }
    double Nearest(double speed) const
    {
        return ValueOf(Speed(), &IQVPCRTPlaybackSpeed::GetNearestPossiblePlaybackSpeed, speed);
    }

    // With both stretch interfaces hidden, a speed reaches the navigator alone. The expected lists
    // then hold PlayForwards without SetSpeed or SetTimeStretchRate beside it.
    void StartWithoutSoundFilters()
    {
        m_navigator->Hide<ITimeStretch, IAudioTimeStretch>();
        Start();
    }
};

TEST_F(DvdPlayback, NavigatorIsPausedResumedAndResetWithTheGraph)
{
    StartWithoutSoundFilters();
    ASSERT_OK(Playback()->Pause());
    EXPECT_EQ(m_navigator->State(), State_Paused);
    ASSERT_OK(Playback()->Play());
    EXPECT_EQ(m_navigator->State(), State_Running);
    ASSERT_OK(Speed()->SetPlaybackSpeed(4));
    // Drops the SpeedChanged signal of the change to 4, so that the one expected below can only
    // come from the stop.
    TakeSignals();
    ASSERT_OK(Playback()->Stop());

    // Stopping at speed 4 first returns to speed 1, which explains the second PlayForwards. Option
    // 1 is switched on just before Stop() and off again after it, so the order of the last three
    // calls matters.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"Pause(1)", "Pause(0)", "PlayForwards(4, 4)", "PlayForwards(1, 4)",
                                               "SetOption(1, 1)", "Stop()", "SetOption(1, 0)"}));
    EXPECT_EQ(TakeSignals(), (Names{Signal::SpeedChanged, Signal::Stop}));
    EXPECT_EQ(m_navigator->State(), State_Stopped);
    EXPECT_HR(E_FAIL, Playback()->Pause());
}

TEST_F(DvdPlayback, EachStartIsAnnouncedOnce)
{
    StartWithoutSoundFilters();
    for (const auto& halt : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Stop})
    {
        ASSERT_OK((Playback()->*halt)());
        // Discards what the halt and any earlier start signalled, so the count below belongs to
        // this Play alone.
        TakeSignals();
        ASSERT_OK(Playback()->Play());
        EXPECT_EQ(std::ranges::count(TakeSignals(), Signal::Play), 1);
    }
}

// As the rendering callback of a host does, on a streaming thread that the stop waits for. The graph holds its own lock
// until it has stopped, so the event thread, which handles an event meanwhile, must not ask it under the handler's.
TEST_F(DvdPlayback, AnswersOtherThreadsWhileItStopsTheGraph)
{
    Start();
    m_navigator->AskDuringNextStop(Playback(), [&] {
        // The event is raised while the stop is still running. WaitFor succeeds only if the event
        // thread can handle it without waiting for the stop to end.
        m_navigator->Raise(EC_DVD_CHAPTER_START, 1);
        EXPECT_TRUE(m_player.Events().WaitFor(Signal::ChapterStart));
    });
    ASSERT_OK(Playback()->Stop());
    EXPECT_TRUE(m_navigator->AnsweredDuringStop());
    // ChapterStart and Update stand before Stop, which shows that the event was handled in the
    // middle of the stop and not queued behind it.
    EXPECT_EQ(TakeSignals(), (Names{Signal::ChapterStart, Signal::Update, Signal::Stop}));
    EXPECT_FALSE(IsPlaying());
}

TEST_F(DvdPlayback, PlayOrPauseDuringAStopComesAfterIt)
{
    StartWithoutSoundFilters();
    for (const auto& [call, expected, bPlays] : kCallsDuringStop)
    {
        SCOPED_TRACE(bPlays);
        // A round whose call does not play leaves the graph stopped, so the next round has to
        // start it again before there is anything to stop.
        if (!IsPlaying())
        {
            ASSERT_OK(Playback()->Play());
        }
        TakeSignals();
        std::future<HRESULT> result = m_navigator->CallDuringNextStop(Playback(), call);
        ASSERT_OK(Playback()->Stop());
        EXPECT_TRUE(m_navigator->AnsweredDuringStop());
        // Waiting for the result comes before reading signals and state. Until the call has
        // returned, its Play signal could still be on the way.
        EXPECT_HR(expected, result.get());
        const Names signals = TakeSignals();
        ASSERT_FALSE(signals.empty());
        // The call was made during the stop, yet Stop must be the first signal and a Play may only
        // follow it.
        EXPECT_EQ(signals.front(), Signal::Stop);
        EXPECT_EQ(std::ranges::count(signals, Signal::Play) > 0, bPlays);
        EXPECT_EQ(m_navigator->State(), bPlays ? State_Running : State_Stopped);
        EXPECT_EQ(IsPlaying(), bPlays);
    }
}

TEST_F(DvdPlayback, DiscDecidesWhatIsAllowed)
{
    Start(DVD_DOMAIN_FirstPlay);
    EXPECT_FALSE(ValueOf(Playback(), &IQVPCRTPlayback::CanPause));
    EXPECT_FALSE(CanSet(2));
    // Normal speed stays settable even where the domain allows no other.
    EXPECT_TRUE(CanSet(1));

    SignalsOf(EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_VideoTitleSetMenu);
    EXPECT_TRUE(ValueOf(Playback(), &IQVPCRTPlayback::CanPause));
    EXPECT_FALSE(ValueOf(Seeking(), &IQVPCRTSeeking::CanSeek));

    SignalsOf(EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_Title);
    EXPECT_TRUE(ValueOf(Seeking(), &IQVPCRTSeeking::CanSeek));
    EXPECT_TRUE(CanSet(-0.125));
    EXPECT_FALSE(CanSet(0.1));
    EXPECT_FALSE(CanSet(100));
    EXPECT_HR(E_INVALIDARG, Speed()->SetPlaybackSpeed(0));

    // Each flag set here takes one ability away. Backwards play is prohibited but forwards is not,
    // so -2 fails while 2 stays possible.
    SignalsOf(EC_DVD_VALID_UOPS_CHANGE, UOP_FLAG_Stop | UOP_FLAG_Pause_On | UOP_FLAG_Play_Backwards |
                                            UOP_FLAG_Play_Chapter_Or_AtTime | UOP_FLAG_Still_Off);
    EXPECT_FALSE(ValueOf(Playback(), &IQVPCRTPlayback::CanStop));
    EXPECT_FALSE(ValueOf(Playback(), &IQVPCRTPlayback::CanPause));
    EXPECT_FALSE(ValueOf(Seeking(), &IQVPCRTSeeking::CanSeek));
    EXPECT_HR(E_FAIL, Speed()->SetPlaybackSpeed(-2));
    EXPECT_TRUE(CanSet(2));
    EXPECT_TRUE(ValueOf(Playback(), &IQVPCRTPlayback::CanPlay));
    // The ban on leaving a still has no effect on CanPlay until a still is shown, which is why the
    // answer changes only now.
    SignalsOf(EC_DVD_STILL_ON, TRUE);
    EXPECT_FALSE(ValueOf(Playback(), &IQVPCRTPlayback::CanPlay));
}

TEST_F(DvdPlayback, PlayEndsOnlyAStillWithoutButtons)
{
    Start();
    // FALSE reports a still that has buttons. Play then succeeds and is signalled, but the
    // navigator is not told to leave the still.
    SignalsOf(EC_DVD_STILL_ON, FALSE);
    ASSERT_OK(Playback()->Play());
    EXPECT_THAT(m_navigator->TakeCalls(), IsEmpty());
    EXPECT_EQ(TakeSignals(), Names{Signal::Play});

    SignalsOf(EC_DVD_STILL_ON, TRUE);
    ASSERT_OK(Playback()->Play());
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"StillOff()"});

    // The disc ends the still by itself here. A still remembered past that event would show up as
    // a needless StillOff().
    SignalsOf(EC_DVD_STILL_ON, TRUE);
    SignalsOf(EC_DVD_STILL_OFF);
    ASSERT_OK(Playback()->Play());
    EXPECT_THAT(m_navigator->TakeCalls(), IsEmpty());
}

TEST_F(DvdPlayback, PlayInAStillAlsoRunsAHaltedGraph)
{
    Start();
    for (const auto halt : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Stop})
    {
        SignalsOf(EC_DVD_STILL_ON, TRUE);
        ASSERT_OK((Playback().Get()->*halt)());
        ASSERT_OK(Playback()->Play());
        // The halt adds calls of its own to the record, so only the presence of StillOff() is
        // checked. The running state then proves that Play did not stop at ending the still.
        EXPECT_THAT(m_navigator->TakeCalls(), Contains("StillOff()"));
        EXPECT_EQ(m_navigator->State(), State_Running);
        EXPECT_TRUE(IsPlaying());
    }
}

TEST_F(DvdPlayback, SeeksByWholeSecondsOfTheTitle)
{
    Start();
    LONGLONG start = -1;
    LONGLONG end = -1;
    ASSERT_OK(Seeking()->GetSeekRange2(&start, &end));
    // The title lasts 5400 seconds and the end is the last unit inside it, 53,999,999,999.
    EXPECT_EQ(std::pair(start, end), std::pair(0LL, 5400 * kSecond - 1));

    LONGLONG reached = 0;
    // 3723 seconds are 1:02:03. The extra 999 units are cut off, and the position reported back is
    // the whole second.
    ASSERT_OK(Seeking()->Seek(3723 * kSecond + 999, &reached));
    EXPECT_EQ(reached, 3723 * kSecond);
    // One unit below 256 hours becomes 255:59:59, the largest time whose hours fit the single byte
    // of a DVD time code. The length of the title does not limit the request, and the reached
    // position may be left out.
    ASSERT_OK(Seeking()->Seek(256 * 3600 * kSecond - 1, nullptr));
    for (const LONGLONG position : {256 * 3600 * kSecond, MAXLONGLONG, -kSecond})
        EXPECT_HR(E_INVALIDARG, Seeking()->Seek(position, &reached));
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"PlayAtTime(1:2:3.0, 1)", "PlayAtTime(255:59:59.0, 1)"}));

    m_navigator->Refuse("PlayAtTime", VFW_E_DVD_INVALIDDOMAIN);
    EXPECT_HR(VFW_E_DVD_INVALIDDOMAIN, Seeking()->Seek(0, &reached));
    // A refused seek leaves the caller's value as it was, whereas a failed GetCurrentPosition
    // overwrites it with -1.
    EXPECT_EQ(reached, 3723 * kSecond);
    m_navigator->Refuse("GetCurrentLocation");
    EXPECT_FAILS(Seeking()->GetCurrentPosition(&reached));
    EXPECT_EQ(reached, -1);
}

TEST_F(DvdPlayback, SmoothSpeedsGoToTheSoundAndOthersToTheNavigator)
{
    Start();
    ASSERT_OK(Speed()->SetPlaybackSpeed(1.5));
    // The navigator is put at normal speed before the sound filters take 1.5, otherwise the two
    // rates would multiply.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"PlayForwards(1, 4)", "SetSpeed(1.5)", "SetTimeStretchRate(1.5)"}));
    EXPECT_EQ(CurrentSpeed(), 1.5);
    EXPECT_EQ(TakeSignals(), Names{Signal::SpeedChanged});
    EXPECT_TRUE(ValueOf(Speed(), &IQVPCRTPlaybackSpeed::CanSetSmoothPlaybackSpeed, 0.5));
    EXPECT_EQ(Nearest(1.75), 1.75);

    ASSERT_OK(Speed()->SetPlaybackSpeed(-8));
    // The other way round, the sound returns to 1 before the navigator takes over. The sign picks
    // PlayBackwards, which gets the bare 8.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"SetSpeed(1)", "SetTimeStretchRate(1)", "PlayBackwards(8, 4)"}));
    // The event carries the speed times 10,000, so -80,000 means -8. That speed is already known,
    // hence no second signal.
    EXPECT_THAT(SignalsOf(EC_DVD_PLAYBACK_RATE_CHANGE, static_cast<ULONG>(-80'000)), IsEmpty());
    EXPECT_EQ(CurrentSpeed(), -8);

    // Pausing gives up the special speed, and it is not kept for the next Play.
    ASSERT_OK(Playback()->Pause());
    EXPECT_THAT(m_navigator->TakeCalls(), Contains("PlayForwards(1, 4)"));
    EXPECT_EQ(CurrentSpeed(), 1);
}

TEST_F(DvdPlayback, OneSoundFilterIsNotEnoughForSmoothSpeeds)
{
    m_navigator->Hide<IAudioTimeStretch>();
    Start();
    ASSERT_OK(Speed()->SetPlaybackSpeed(1.5));
    // The one filter that is there is set back to 1, and the navigator takes 1.5 itself.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"SetSpeed(1)", "PlayForwards(1.5, 4)"}));
    EXPECT_FALSE(ValueOf(Speed(), &IQVPCRTPlaybackSpeed::CanSetSmoothPlaybackSpeed, 0.5));

    // 1.75 lies midway between 1.5 and 2 and goes to the lower one. The sign is kept, so -0.2
    // becomes -0.25, and values out of range end at 60 or -60.
    for (const auto& [wanted, nearest] : {std::pair{1.75, 1.5}, {10, 8}, {-0.2, -0.25}, {1e300, 60}, {-1e6, -60}})
        EXPECT_EQ(Nearest(wanted), nearest) << wanted;
}

TEST_F(DvdPlayback, SpeedSetWhilePausedWaitsForPlayUnlessTakenBack)
{
    StartWithoutSoundFilters();
    ASSERT_OK(Playback()->Pause());
    ASSERT_OK(Speed()->SetPlaybackSpeed(2));
    ASSERT_OK(Speed()->SetPlaybackSpeed(1));
    ASSERT_OK(Playback()->Play());
    // Going to 2 and back to 1 within the pause cancels out, so Play has no speed to send.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"Pause(1)", "Pause(0)"}));

    ASSERT_OK(Playback()->Pause());
    ASSERT_OK(Speed()->SetPlaybackSpeed(2));
    // The chosen speed is reported at once, although the navigator hears of it only at Play, just
    // before the pause is lifted.
    EXPECT_EQ(CurrentSpeed(), 2);
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"Pause(1)"});
    ASSERT_OK(Playback()->Play());
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"PlayForwards(2, 4)", "Pause(0)"}));
}

TEST_F(DvdPlayback, RefusedSpeedLeavesTheFormerOneAndCanBeRetried)
{
    StartWithoutSoundFilters();
    m_navigator->Refuse("PlayForwards", VFW_E_DVD_OPERATION_INHIBITED);
    EXPECT_HR(VFW_E_DVD_OPERATION_INHIBITED, Speed()->SetPlaybackSpeed(4));
    EXPECT_EQ(CurrentSpeed(), 1);

    m_navigator->Refuse("PlayForwards", S_OK);
    ASSERT_OK(Speed()->SetPlaybackSpeed(4));
    // The refused attempt is recorded as well, so the same call is expected twice. Had the refused
    // 4 been stored as the current speed, the retry might have passed for no change.
    EXPECT_EQ(m_navigator->TakeCalls(), Calls(2, "PlayForwards(4, 4)"));
}
// The logging host is announced to the whole machine.
class DvdPlaybackExclusive : public DvdPlayback, protected LogCapture
{
};

TEST_F(DvdPlaybackExclusive, RefusedSpeedOfAStartIsLoggedWithTheSpeedItHad)
{
    StartWithoutSoundFilters();
    ASSERT_OK(Playback()->Stop());
    m_navigator->Refuse("PlayForwards", VFW_E_DVD_OPERATION_INHIBITED);
    // Play must succeed although the navigator refuses the speed; the refusal is visible only in
    // the log. It stays in force for both starts below.
    const auto start = [&] { return MessagesOf([&] { ASSERT_OK(Playback()->Play()); }); };
    EXPECT_THAT(start(), Contains(HasSubstr("), from call DoSetPlaybackSpeed(1.0)")));

    // A speed chosen in a pause waits through a stop.
    ASSERT_OK(Playback()->Pause());
    ASSERT_OK(Speed()->SetPlaybackSpeed(2));
    ASSERT_OK(Playback()->Stop());
    // The logged text tells the two cases apart: a start with a waiting speed names the variable,
    // a plain start the constant 1.0.
    EXPECT_THAT(start(), Contains(HasSubstr("), from call DoSetPlaybackSpeed(dblSpeedToSet)")));
}
} // namespace
