/*
 * Plays an audio CD through a fake navigator and checks the signals, calls and data the host gets.
 * The fake stands in for the drive: a test raises track starts and the end of the disc on it,
 * makes single calls fail with Refuse, and reads back the calls the handler made. The track that
 * is playing links most of the tests, as it decides the signals, the next step and the metadata.
 */
#include "ContentHandlers/Disc/DiscFixture.h"

#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Public/VideoWindow.h"
#include "Support/CountingVisualizer.h"
#include "Support/FakeAudioCDNavigator.h"
#include "Support/Sound.h"

using namespace Support;
using namespace QVPC::Signal;
using QVPC::ElementSelection::AudioTracks;

namespace
{
using Selection = IQVPCRTElementSelection;
using TrackSignals = std::vector<std::pair<std::wstring, long>>;

constexpr long kNoValue = -1;
// DirectShow counts time in units of 100 nanoseconds.
constexpr LONGLONG kSecond = 10'000'000;

// The signals expected when one track follows another. The reason and TrackEnd carry the old
// track, TrackStart the new one, and UpdateMetaData has no number.
TrackSignals Change(const wchar_t* pszReason, long from, long to)
{
    return {{pszReason, from}, {TrackEnd, from}, {TrackStart, to}, {UpdateMetaData, kNoValue}};
}

class AudioCD : public DiscFixture<CFakeAudioCDNavigator, QVPC_DISC_AUDIO_CD>
{
protected:
    TrackSignals TakeSignalsUpTo(const wchar_t* pszLast)
    {
        EXPECT_TRUE(m_player.Events().WaitFor(pszLast));
        TrackSignals signals;
        for (const RecordedSignal& signal : m_player.Events().Signals())
        {
            // Play is left out, so the expected lists hold track and end signals. A value that is
            // not a VT_I4 becomes -1.
            if (signal.name != Play)
                signals.emplace_back(signal.name, signal.value1.vt == VT_I4 ? signal.value1.lVal : kNoValue);
        }
        // Cleared so that the next wait cannot be met by a signal of this round.
        m_player.Events().Clear();
        return signals;
    }

    TrackSignals StartTrack(long track)
    {
        m_navigator->StartTrack(track);
        return TakeSignalsUpTo(UpdateMetaData);
    }

    // Album, title, creator and number.
    std::tuple<std::wstring, std::wstring, std::wstring, long> MetaData() const
    {
        using Getter = IQVPCRTGetCurrentItemAccessor;
        const CComVariant accessor = ValueOf(m_player.Control<Getter>(), &Getter::GetCurrentItemAccessor,
                                             CComBSTR(L"QVDS.Accessor.GetObjectMetaData"));
        const auto pMetaData =
            ValueOf(CComQIPtr<IQVDSGetObjectMetaData>(accessor.punkVal), &IQVDSGetObjectMetaData::GetObjectMetaData, 0);
        CPropertyContainerAccessor general(ValueOf(pMetaData, &IQVDSMetaData::GetGeneralMetaData));
        return {general.GetString(L"QVDS.MetaData.Album"), general.GetString(L"QVDS.MetaData.Title"),
                general.GetString(L"QVDS.MetaData.Creator"), general.GetLong(L"QVDS.MetaData.TrackNumber")};
    }
};

TEST_F(AudioCD, PlaysItsSoundAndOffersNoVideo)
{
    ASSERT_OK(m_player.Settings<IQVPCSAAudioCDNonStandardDiscsHandling>()->put_AllowNonStandardDiscs(VARIANT_TRUE));
    // A navigator that refuses the setting must not keep the disc from opening. The refused call
    // is still recorded.
    m_navigator->Refuse("AllowNonStandardAudioCDs");
    ASSERT_OK(Open());
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"AllowNonStandardAudioCDs(1)", "OpenDisc(" + TempDir().string() + ")"}));
    EXPECT_FALSE(m_player.Supports(IID_IQVPCRTVideoWindow));

    ASSERT_OK(Playback()->Play());
    EXPECT_TRUE(WaitUntil([] { return ToneLevel(RecordedSound(), 400) > 0.05; }));
}

TEST_F(AudioCD, FeedsTheVisualizer)
{
    const auto pVisualizer = Make<CCountingVisualizer>();
    ASSERT_OK(m_player.Load(DiscFolderSource(TempDir(), QVPC_DISC_AUDIO_CD), WindowTarget(nullptr)));
    // The visualizer has to be set between Load and EndSetup, while the setup is open.
    ASSERT_OK(m_player.Setup<IQVPCSetupVisualizer>()->SetVisualizer(pVisualizer));
    ASSERT_OK(m_player.EndSetup());
    ASSERT_OK(Playback()->Play());
    EXPECT_TRUE(WaitUntil([&] { return pVisualizer->lastByteCount > 0; }));
}

TEST_F(AudioCD, UnreadableDiscFailsWithTheNavigatorsError)
{
    m_navigator->Refuse("OpenDisc", STG_E_READFAULT);
    EXPECT_HR(STG_E_READFAULT, Open());
    EXPECT_EQ(m_navigator->TakeCalls().front(), "AllowNonStandardAudioCDs(0)");
}

TEST_F(AudioCD, TracksCompleteByThemselvesAndAreCancelledByTheHost)
{
    Start();
    // No track ran before this one, so there is nothing to complete or end.
    EXPECT_EQ(StartTrack(0), (TrackSignals{{TrackStart, 0}, {UpdateMetaData, kNoValue}}));
    EXPECT_EQ(StartTrack(1), Change(TrackComplete, 0, 1));

    ASSERT_OK(Step()->SelectNextItem());
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"SelectTrack(2)"});
    // The host's step is remembered until the next track starts, and turns TrackComplete into
    // TrackCancelled for track 1.
    EXPECT_EQ(StartTrack(2), Change(TrackCancelled, 1, 2));

    m_navigator->Raise(EC_COMPLETE, S_OK);
    EXPECT_EQ(TakeSignalsUpTo(Complete),
              (TrackSignals{{TrackComplete, 2}, {TrackEnd, 2}, {Stop, kNoValue}, {Complete, kNoValue}}));
}

TEST_F(AudioCD, ChoiceThatEndsNoTrackCancelsNoLaterOne)
{
    Start();
    // No track is running yet, so this choice ends none. If it were still remembered, the change
    // from 0 to 1 would count as cancelled.
    ASSERT_OK(Elements(AudioTracks)->SelectElement(0));
    StartTrack(0);
    EXPECT_EQ(StartTrack(1), Change(TrackComplete, 0, 1));

    m_navigator->Refuse("SelectTrack");
    // A refused choice must leave no mark either.
    EXPECT_HR(E_FAIL, Elements(AudioTracks)->SelectElement(0));
    EXPECT_EQ(StartTrack(2), Change(TrackComplete, 1, 2));
}

TEST_F(AudioCD, StepsGoOnWhenTheNavigatorReportsNothing)
{
    Start();
    StartTrack(0);
    EXPECT_OK(Step()->SelectNextItem());
    // Track 1 was chosen but never reported as started. The second step has to count from the
    // choice, or it would select track 1 again.
    EXPECT_OK(Step()->SelectNextItem());
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"SelectTrack(1)", "SelectTrack(2)"}));
}

TEST_F(AudioCD, TracksHaveNamesAndLengthsUntilShutdown)
{
    Start();
    const auto pTracks = Elements(AudioTracks);
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetElementCount), 3);
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetDisplayName), L"Band / Album");
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetElementName, 0), L"Ann / First");
    // Without an artist the separator stays in front of the title.
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetElementName, 1), L" / Second");
    EXPECT_EQ(ValueOf(pTracks, &Selection::GetElementDuration, 0), 245 * kSecond);
    EXPECT_HR(E_INVALIDARG, pTracks->SelectElement(3));

    ASSERT_OK(m_player.Close());
    EXPECT_FAILS(pTracks->SelectElement(0));
    // After the close the list fails by itself and does not reach the navigator.
    EXPECT_THAT(m_navigator->TakeCalls(), testing::IsEmpty());
}

TEST_F(AudioCD, MetaDataDescribesTheTrackThatIsPlaying)
{
    Start();
    EXPECT_THAT(MetaData(), testing::FieldsAre(L"Album", L"", L"", -1));
    StartTrack(0);
    EXPECT_THAT(MetaData(), testing::FieldsAre(L"Album", L"First", L"Ann", 0));
    StartTrack(1);
    EXPECT_THAT(MetaData(), testing::FieldsAre(L"Album", L"Second", L"", 1));

    // When the navigator cannot name the current track, the chosen one is described instead, here
    // track 2.
    m_navigator->Refuse("GetCurrentTrack");
    ASSERT_OK(Elements(AudioTracks)->SelectElement(2));
    EXPECT_THAT(MetaData(), testing::FieldsAre(L"Album", L"Third", L"Cy", 2));
}

TEST_F(AudioCD, SeeksInWholeSecondsOfTheDisc)
{
    Start();
    LONGLONG start = -1, end = -1;
    ASSERT_OK(Seeking()->GetSeekRange(&start, &end));
    EXPECT_EQ(std::pair(start, end), std::pair(0LL, 1445 * kSecond));

    // 12,345,678,901 units are 1234.57 seconds. The fraction is cut off, and the result is the
    // position really used, 12,340,000,000.
    EXPECT_EQ(ValueOf(Seeking(), &IQVPCRTSeeking::Seek, 12'345'678'901), 1234 * kSecond);
    EXPECT_HR(E_INVALIDARG, Seeking()->Seek(-1, &end));
    // Cut to 32 bits this many seconds would be 0, a valid position. Neither refused seek reaches
    // the navigator.
    EXPECT_HR(E_INVALIDARG, Seeking()->Seek((1LL << 32) * kSecond, &end));
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"Seek(1234)"});

    EXPECT_TRUE(ValueOf(Seeking(), &IQVPCRTSeeking::CanSeek));
    m_navigator->Refuse("GetDiscDuration");
    VARIANT_BOOL bCanSeek = VARIANT_TRUE;
    EXPECT_HR(E_FAIL, Seeking()->CanSeek(&bCanSeek));
    // The failure also resets the output, which was TRUE before the call.
    EXPECT_FALSE(bCanSeek);
}
} // namespace
