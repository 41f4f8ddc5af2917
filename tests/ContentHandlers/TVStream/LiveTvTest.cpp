/*
 * Plays live channels from fake streams and checks what reaches the screen, the decoders, the
 * server and the host. The bytes of a FakeChannelStream pass through the demultiplexer to the fake
 * decoders, which feed real renderers, while extra caption and teletext decoders record the calls
 * made to them. A test adds its decoders first, then opens the player, tunes to a channel and
 * plays. Much of the effect comes later than the call that causes it, so the checks wait for a
 * pixel, a sample, a command or an event before they compare.
 */
#include "Outside/ClosedCaptionAdvisory.h"
#include "Outside/TeletextDecoder.h"
#include "Public/Demultiplexer.h"
#include "Public/ElementSelection.h"
#include "Public/Ids/ElementSelections.h"
#include "Public/Ids/TvParentalLevels.h"
#include "Public/SettingsAccessors.h"
#include "Public/TVControl.h"
#include "Public/TransportStreamSource.h"
#include "Support/FakeTvDecoders.h"
#include "Support/LoggingHost.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/RecordingCaptionDecoder.h"
#include "Support/Sound.h"
#include "Support/TestWindow.h"
#include "Support/Wait.h"
#include "TransportStream/Psi/TsPacketHeader.h"

using namespace Support;
using testing::Contains;
using testing::ElementsAre;
namespace Level = QVPC::TvParentalLevel;

namespace
{
// Keeps the callback that the player registers, so that a test can report a rating in the
// decoder's place.
class CAdvisingCaptionDecoder : public WithInterfaces<CRecordingCaptionDecoder, IKyClosedCaptionContentAdvisory>
{
public:
    // Not cleared by RemoveCallback. This reference keeps the callback alive after the player has
    // closed, so a test can still call it then.
    CComPtr<IKyClosedCaptionContentAdvisoryCallback> pAdvised;

    using CRecordingCaptionDecoder::AddCallback;
    // The using-declaration above keeps the base's method of the same name visible, which this one
    // would otherwise hide.
    STDMETHODIMP AddCallback(IKyClosedCaptionContentAdvisoryCallback* pNew) override
    {
        pAdvised = pNew;
        return S_OK;
    }
    STDMETHODIMP RemoveCallback(IKyClosedCaptionContentAdvisoryCallback* pOld) override
    {
        // Records 1 if the callback taken back is the one that was registered, and 0 for another.
        return Record("RemoveCallback", pOld == pAdvised);
    }
};

// Takes whatever type it is offered, so the format can never be the reason that a connection
// fails.
class CTakingPin : public CBaseInputPin
{
public:
    explicit CTakingPin(CBaseFilter& filter) : CBaseInputPin(filter, L"In") {}
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
};

// Setters record their arguments and getters return fixed values that differ from each other, so a
// mixed-up value shows in the tests.
class CRecordingTeletextDecoder : public WithInterfaces<CRecordingFilter, IKyTeletextDisplay, IKyTeletextService>
{
public:
    // The id matters to the test that installs the decoder as a class for the player to create.
    // The others add the object themselves and leave the id null.
    explicit CRecordingTeletextDecoder(const CLSID& classId = CLSID_NULL) : WithInterfaces(classId)
    {
        AddPin<CTakingPin>(*this);
    }

    STDMETHODIMP SetDisplayState(VARIANT_BOOL state) override { return Record("SetDisplayState", state); }
    STDMETHODIMP GetDisplayState(VARIANT_BOOL* pState) override { return ReturnValue(pState, VARIANT_TRUE); }
    STDMETHODIMP SetBackgroundAlpha(long alpha) override { return Record("SetBackgroundAlpha", alpha); }
    // Chosen with a round result: 51 of 255 is an opacity of 0.2.
    STDMETHODIMP GetBackgroundAlpha(long* pAlpha) override { return ReturnValue(pAlpha, 51); }
    STDMETHODIMP SetTextAlpha(long alpha) override { return Record("SetTextAlpha", alpha); }
    STDMETHODIMP GetTextAlpha(long* pAlpha) override { return ReturnValue(pAlpha, 255); }
    STDMETHODIMP GetBackgroundColor(long* pColor) override { return ReturnValue(pColor, 22); }
    STDMETHODIMP SetBackgroundColor(long color) override { return Record("SetBackgroundColor", color); }
    // Fails with a code of its own, by which a test sees that the control passes the decoder's
    // failure on unchanged.
    STDMETHODIMP GetTextColor(long*) override { return E_UNEXPECTED; }
    STDMETHODIMP SetTextColor(long color) override { return Record("SetTextColor", color); }
    STDMETHODIMP SetCurrentPage(long page, long subPage) override { return Record("SetCurrentPage", page, subPage); }
    STDMETHODIMP GetCurrentPage(long* pPage, long* pSubPage) override
    {
        *pPage = 888;
        return ReturnValue(pSubPage, 3);
    }

    UNUSED_METHOD(ResetAllServices)
    UNUSED_METHOD(Reserved11)
    UNUSED_METHOD(Reserved12)
    UNUSED_METHOD(Reserved13)
};

// Names programme 5 with its table on PID 0x1000: the upper three bits of F000 are not part of the
// PID. Pmt uses the same two numbers, so they have to change together.
const Bytes kPat = SectionPackets(0, {Section(0x00, 1, Hex("0005 F000"))});

// Takes the list of streams as type, PID and descriptor length. In "02 E100 F000" the PID is 0x100
// and no descriptors follow. The fixed part before the list names PID 0x100 too.
Bytes Pmt(const char* streams)
{
    return SectionPackets(0x1000, {Section(0x02, 5, Hex("E100 F000") + Hex(streams))});
}

// An ATSC channel in the rating region "US" whose programme is rated R by the MPAA.
Bytes RatedChannel()
{
    // These tables share PID 0x1FFB. The programme's own table goes out on another PID, 0x1D00,
    // which the first table announces as FD00.
    const auto base = [](const Bytes& section) { return SectionPackets(0x1FFB, {section}); };
    const Bytes advisory = Hex("87") + Counted(Hex("C1 01 01 07 F5") + Counted(AtscText("R")));
    // The tables refer to each other, so a number changed in one has to change in the other. The
    // channel's 0009 is the id 9 of the programme's table. The time 0x1010 lies 16 seconds after
    // the programme's start at 0x1000, and within its length of 0xFF seconds, so the programme is
    // the current one.
    return kPat + Pmt("02 E100 F000") + base(Section(0xC7, 0, Hex("00 0001  0100 FD00 E0 00000010 F000  F000"))) +
           base(Section(0xC8, 1, Hex("00 01") + Bytes(14) + Hex("F02C02 04 00000000 0001 0005 0DC2 0009 FC00 FC00"))) +
           base(Section(0xCA, 0xFF01, Hex("00") + Counted(AtscText("US")) + Hex("00 FC00"))) +
           base(Section(0xCD, 0, Hex("00 00001010 12 6000"))) +
           SectionPackets(0x1D00, {Section(0xCB, 9, Hex("00 01 C001 00001000 C000FF 00 F0") + Counted(advisory))});
}

// The test channel, with its audio listed as E-AC3, which the demultiplexer does not deliver.
Bytes WithAudioThatIsNotDelivered()
{
    const Bytes original = ReadFileBytes(MediaFile(L"channel-mpeg2.ts"));
    // The new tables lead the stream, so the demultiplexer meets them before the first packet that
    // they describe.
    Bytes stream = kPat + Pmt("02 E100 F000  87 E101 F000");
    for (ByteReader reader(original); !reader.Empty();)
    {
        const ByteSpan packet = reader.Bytes(kTsPacketSize);
        // Drops the original tables on PIDs 0 and 0x1000, which would otherwise contradict the new
        // ones and list the audio with its real type.
        if (const uint16_t pid = CTsPacketHeader(packet).pid; pid != 0 && pid != 0x1000)
            stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

// The channel with its video and audio on other PIDs, as ffmpeg writes it.
Bytes Remultiplexed(const wchar_t* name)
{
    // Numbering from 0x200 puts the video on 0x200 and the audio on 0x201, the PIDs that the test
    // of the channel change announces.
    return RunFfmpeg(MediaFile(name), "-c copy -mpegts_start_pid 0x200 -f mpegts");
}

// Holds a player with its window, fake decoders and a default channel in MPEG-2, whose picture is
// red. The H.264 channel's is blue, so the colour tells which of them is showing.
class LiveTv : public testing::Test
{
protected:
    void Open()
    {
        // Wine 8 shows no Direct3D in a child window.
        ASSERT_OK(m_player.Settings<IQVPCSAVideoRendererSelection>()->put_UseWindowlessMode(VARIANT_TRUE));
        // Tunes to nothing yet. Decoders passed to AlsoAdd are added before this call in the tests
        // that use them.
        ASSERT_OK(m_player.Open(TvSource(), m_window.Handle()));
    }

    void Watch(FakeChannelStream* pChannel)
    {
        // A failed assertion ends just this helper, not the test that called it.
        Open();
        ASSERT_OK(Tune(m_player, pChannel));
        ASSERT_OK(Playback()->Play());
    }

    // Starts from a channel that demonstrably plays, so that what a test sees afterwards comes
    // from its own change.
    void WatchUntilThereIsAPicture()
    {
        Watch(m_pChannel);
        ASSERT_TRUE(Shows(kRed));
    }

    bool Shows(COLORREF color) const { return m_window.WaitForPixel(160, 120, color); }

    // Counts from the moment of the call, so samples delivered earlier prove nothing. Five more
    // have to arrive before the wait runs out.
    bool PicturesKeepComing() const
    {
        const size_t count = m_decoders.Video().SampleCount();
        return WaitUntil([&] { return m_decoders.Video().SampleCount() >= count + 5; });
    }

    CComPtr<IQVPCRTPlayback> Playback() const { return m_player.Control<IQVPCRTPlayback>(); }
    CComPtr<IQVPCRTPlaybackSpeed> Speed() const { return m_player.Control<IQVPCRTPlaybackSpeed>(); }
    double CurrentSpeed() const { return ValueOf(Speed(), &IQVPCRTPlaybackSpeed::GetCurrentPlaybackSpeed); }

    // Searches the graph that the fake video decoder is in, so the player has to be open. The
    // result is null if the filter lacks the interface.
    template <class Interface>
    CComQIPtr<Interface> Filter(const wchar_t* name) const
    {
        CComPtr<IBaseFilter> pFilter;
        EXPECT_OK(m_decoders.Video().GetFilterGraph()->FindFilterByName(name, &pFilter));
        return CComQIPtr<Interface>(pFilter);
    }

    // The parameter has the type of one getter, which the getters for audio and teletext share, so
    // the same method serves all three.
    long SelectedPid(decltype(&IKyDemultiplexer::get_VideoPid) get) const
    {
        return ValueOf(Filter<IKyDemultiplexer>(L"Zolt Demultiplexer"), get);
    }

    OAFilterState GraphState() const
    {
        // With a timeout of 0 the graph is not waited for: the state is the one at this moment.
        return ValueOf(CComQIPtr<IMediaControl>(m_decoders.Video().GetFilterGraph()), &IMediaControl::GetState, 0);
    }

    // Whether the test's decoders, and the renderer that each feeds, reach the state and complete the change: each
    // renderer has its first sample or its end. The graph's own list is not walked, which changes, and whose enumerator
    // may fail, while the states change.
    bool Settles(FILTER_STATE wanted) const
    {
        std::vector<CComPtr<IBaseFilter>> filters;
        for (CFakeTvDecoder* pDecoder : {&m_decoders.Video(), &m_decoders.Audio()})
        {
            filters.emplace_back(pDecoder);
            CComPtr<IPin> pRendered;
            PIN_INFO rendered{};
            // QueryPinInfo hands over a reference to the filter, which Attach takes without adding
            // another. A decoder whose output is not connected is waited for without a renderer.
            if (SUCCEEDED(pDecoder->Output().ConnectedTo(&pRendered)) && SUCCEEDED(pRendered->QueryPinInfo(&rendered)))
                filters.emplace_back().Attach(rendered.pFilter);
        }
        return WaitUntil([&] {
            return std::ranges::all_of(filters, [&](IBaseFilter* pFilter) {
                FILTER_STATE state = State_Stopped;
                // A filter still changing its state answers with a success code other than S_OK,
                // so SUCCEEDED would accept it too early.
                return pFilter->GetState(0, &state) == S_OK && state == wanted;
            });
        });
    }

    TestWindow m_window;
    FakeTvDecoders m_decoders;
    const CComPtr<FakeChannelStream> m_pChannel = FakeChannelStream::FromMedia(L"channel-mpeg2.ts");
    // Declared last and so destroyed first, while the channel, the decoders and the window that it
    // uses still exist.
    Player m_player;
};
} // namespace

TEST_F(LiveTv, ChannelPlaysWithPictureAndSound)
{
    WatchUntilThereIsAPicture();
    // The channel's sound is a tone of 440 Hz, looked for in what was really played.
    EXPECT_TRUE(WaitUntil([] { return ToneLevel(RecordedSound(), 440) > 0.2; }));
    ASSERT_OK(Playback()->Stop());
    // Read without a wait: the graph has to be stopped by the time that Stop returns.
    EXPECT_EQ(State_Stopped, GraphState());

    for (const auto& [pDecoder, extract] : {std::pair(&m_decoders.Video(), "-map v -c copy -f mpeg2video"),
                                            std::pair(&m_decoders.Audio(), "-map a -c copy -f mp2")})
    {
        const Bytes stream = RunFfmpeg(MediaFile(L"channel-mpeg2.ts"), extract);
        // The last sample has to occur byte for byte in the stream that ffmpeg extracts from the
        // same file. An empty sample fails as well, since its match is an empty range.
        EXPECT_FALSE(std::ranges::search(stream, pDecoder->LastSample()).empty()) << extract;
    }
    // Events arrive after the call that causes them, so the list is compared once the last one is
    // there.
    ASSERT_TRUE(m_player.Events().WaitFor(QVPC::Signal::Stop));
    EXPECT_THAT(m_player.Events().Names(), ElementsAre(QVPC::Signal::Play, QVPC::Signal::Stop));
}

// The audio's output ends once the tables are read, so that its renderer lets the graph run.
TEST_F(LiveTv, ChannelWhoseAudioIsNotDeliveredRunsWithPicture)
{
    Watch(Make<FakeChannelStream>(WithAudioThatIsNotDelivered()));
    ASSERT_TRUE(Shows(kRed));
    EXPECT_TRUE(Settles(State_Running));
    EXPECT_TRUE(PicturesKeepComing());
    EXPECT_EQ(0u, m_decoders.Audio().SampleCount());
    // The end of the audio's output alone must not count as the end of the channel.
    EXPECT_EQ(0u, m_player.Events().Count(QVPC::Signal::Complete));
    EXPECT_OK(Playback()->Stop());
}

TEST_F(LiveTv, ChannelThatEndsWithAnAudioTypeThatIsNotDeliveredCompletes)
{
    const Bytes stream = WithAudioThatIsNotDelivered();

    // The read that announces the channel goes before the graph's restart, so it carries nothing.
    std::vector<FakeChannelStream::Chunk> chunks = {{QVTVRead_Nothing}};
    // Cuts the stream into pieces of 16 packets, 3008 bytes, of which the last may be shorter: 17
    // packets give one of 3008 and one of 188.
    for (size_t position = 0; position < stream.size(); position += 16 * 188)
    {
        const auto start = stream.begin() + position;
        chunks.push_back({QVTVRead_Data, Bytes(start, start + std::min<size_t>(16 * 188, stream.size() - position))});
    }
    chunks.push_back({QVTVRead_EndOfStream});
    const auto pChannel = Make<FakeChannelStream>();
    // Posted before the channel is tuned to, so that the first read already finds the whole
    // sequence.
    pChannel->Post(chunks);

    Watch(pChannel);
    ASSERT_TRUE(m_player.Events().WaitFor(QVPC::Signal::Complete));
    // The stream's end brings a Stop although the host has not asked for one, and Complete comes
    // after it.
    EXPECT_THAT(m_player.Events().Names(), ElementsAre(QVPC::Signal::Play, QVPC::Signal::Stop, QVPC::Signal::Complete));
    EXPECT_EQ(State_Stopped, GraphState());
    EXPECT_GT(m_decoders.Video().SampleCount(), 0u);
    EXPECT_EQ(0u, m_decoders.Audio().SampleCount());
    // The graph has already stopped by itself, and stopping again has to succeed all the same.
    EXPECT_OK(Playback()->Stop());
    EXPECT_OK(m_player.Close());
}

TEST_F(LiveTv, ChangeOfChannelRestartsWithTheNewPids)
{
    const CComPtr<CAdvisingCaptionDecoder> pCaptions = new CAdvisingCaptionDecoder;
    const CComPtr<CRecordingTeletextDecoder> pTeletext = new CRecordingTeletextDecoder;
    m_decoders.AlsoAdd(pCaptions);
    m_decoders.AlsoAdd(pTeletext);
    WatchUntilThereIsAPicture();

    const auto pOther = Make<FakeChannelStream>(Remultiplexed(L"channel-h264.ts"));
    // Listed with the video last, so the PIDs have to be chosen by type and not by place.
    pOther->SetPids({{0x202, QVTVStreamType_Teletext}, {0x201, QVTVStreamType_Audio}, {0x200, QVTVStreamType_Video}});
    ASSERT_OK(Tune(m_player, pOther));
    ASSERT_TRUE(Shows(kBlue));

    EXPECT_EQ(0x200, SelectedPid(&IKyDemultiplexer::get_VideoPid));
    EXPECT_EQ(0x201, SelectedPid(&IKyDemultiplexer::get_AudioPid));
    EXPECT_EQ(0x202, SelectedPid(&IKyDemultiplexer::get_TeletextPid));
    // One reset for each of the two channels tuned to, so that no captions or teletext of the
    // first remain in the second.
    EXPECT_THAT(pCaptions->TakeCalls(), Contains("ResetAllServices()").Times(2));
    EXPECT_THAT(pTeletext->TakeCalls(), Contains("ResetAllServices()").Times(2));
    EXPECT_TRUE(PicturesKeepComing());
}

TEST_F(LiveTv, NextChannelMayUseTheSamePidsForOtherFormats)
{
    WatchUntilThereIsAPicture();
    // Both files carry their video on the same PID, so a comparison of PIDs alone would miss that
    // the format has changed.
    ASSERT_OK(Tune(m_player, FakeChannelStream::FromMedia(L"channel-h264.ts")));
    EXPECT_TRUE(Shows(kBlue));
}

TEST_F(LiveTv, GoesOnPlayingWhenTheNewPidsCannotBeRead)
{
    WatchUntilThereIsAPicture();
    const auto pSame = FakeChannelStream::FromMedia(L"channel-mpeg2.ts");
    // Makes this one command fail, while the stream still delivers the same data as the first
    // channel.
    pSame->Refuse("GetCurrentPids");
    ASSERT_OK(Tune(m_player, pSame));

    // Waiting for this command keeps the next check from being met by pictures that came before
    // the restart.
    ASSERT_TRUE(pSame->WaitForCommand("EnableTrickPlay(0)")); // The graph was stopped.
    EXPECT_TRUE(PicturesKeepComing());
    EXPECT_EQ(0x100, SelectedPid(&IKyDemultiplexer::get_VideoPid));
}

TEST_F(LiveTv, StopWinsOverARestartUnderWay)
{
    Open();
    // Repeated, since where in the restart the Stop falls differs from one round to the next.
    for (int round = 0; round < 3; ++round)
    {
        ASSERT_OK(Tune(m_player, m_pChannel));
        // The number of commands of any kind so far. The first one after it shows that the restart
        // has begun, and Stop is called at that point.
        const size_t stops = m_pChannel->Commands().size();
        ASSERT_OK(Playback()->Play());
        ASSERT_TRUE(WaitUntil([&] { return m_pChannel->Commands().size() > stops; }));
        ASSERT_OK(Playback()->Stop());
        ASSERT_EQ(State_Stopped, GraphState());
    }
}

TEST_F(LiveTv, ServerEventsReachTheHostWhileTheChannelIsCurrent)
{
    Open();
    const auto pControl = m_player.Control<IQVPCRTTvChannelStream>();
    CComPtr<IQVTVChannelStream> pCurrent;
    // Before a channel is tuned to there is none to hand out, which is reported as E_POINTER, as
    // is tuning to null.
    EXPECT_HR(E_POINTER, pControl->GetCurrentChannelStream(&pCurrent));
    EXPECT_HR(E_POINTER, Tune(m_player, nullptr));
    ASSERT_OK(Tune(m_player, m_pChannel));
    ASSERT_OK(pControl->GetCurrentChannelStream(&pCurrent));
    EXPECT_EQ(static_cast<IQVTVChannelStream*>(m_pChannel), pCurrent);

    const std::wstring changed = L"QVTVServer.Event.ChannelStream.ChannelChanged";
    // Begins with "abort", yet has to reach the host like any other name.
    const std::wstring notAbort = L"abort..{6A546128-954E-43b0-90F5-AC7F659DF237}";
    // The empty name is accepted from the server but not passed to the host. As changed is raised
    // last, its arrival shows that the two before it have been dealt with.
    for (const std::wstring& name : {notAbort, std::wstring(), changed})
        ASSERT_TRUE(m_pChannel->Raise(name));
    ASSERT_TRUE(m_player.Events().WaitFor(changed));
    EXPECT_THAT(m_player.Events().Names(), ElementsAre(notAbort, changed));

    ASSERT_OK(Tune(m_player, Make<FakeChannelStream>()));
    // Raise returns false because the player, now on another channel, no longer listens to this
    // one.
    EXPECT_FALSE(m_pChannel->Raise(changed));
}

TEST_F(LiveTv, ClosingWhilePausedLetsGoOfTheChannel)
{
    WatchUntilThereIsAPicture();
    ASSERT_OK(Playback()->Pause());
    // A second Pause succeeds but must not raise a second event, which the count below checks.
    ASSERT_OK(Playback()->Pause());
    ASSERT_OK(m_player.Close());

    EXPECT_EQ(1u, m_player.Events().Count(QVPC::Signal::Pause));
    // Release returns the references left after this extra one is gone. 1 is the fixture's own, so
    // the player has kept none.
    m_pChannel->GetUnknown()->AddRef();
    EXPECT_EQ(1u, m_pChannel->GetUnknown()->Release());
}

TEST_F(LiveTv, SeekMovesTheServersReadingPoint)
{
    // In units of 100 nanoseconds.
    constexpr LONGLONG kSecond = 10'000'000;
    WatchUntilThereIsAPicture();
    const auto pSeeking = m_player.Control<IQVPCRTSeeking>();
    LONGLONG llStart = -1;
    LONGLONG llEnd = -1;
    ASSERT_OK(pSeeking->GetSeekRange(&llStart, &llEnd));
    EXPECT_EQ(std::pair(0LL, 600 * kSecond), std::pair(llStart, llEnd));
    // The duration is 900 seconds while the range that can be sought ends at 600, so the one must
    // not be taken for the other.
    EXPECT_EQ(900 * kSecond, ValueOf(pSeeking, &IQVPCRTSeeking::GetDuration));
    EXPECT_TRUE(ValueOf(pSeeking, &IQVPCRTSeeking::CanSeek));

    // The stream is a loop of two seconds, and the graph's clock goes on under any load.
    EXPECT_NEAR(300 * kSecond, ValueOf(pSeeking, &IQVPCRTSeeking::Seek, 300 * kSecond), 60 * kSecond);
    // The server counts milliseconds back from the end of its buffer: 600 seconds less the 300
    // sought leave a distance of 300000.
    EXPECT_THAT(m_pChannel->Commands(), Contains("SeekToTimeDistance(300000)"));
    EXPECT_TRUE(PicturesKeepComing());

    LONGLONG llReached = 0;
    // One second past the range is refused, not moved to its end.
    EXPECT_HR(E_INVALIDARG, pSeeking->Seek(601 * kSecond, &llReached));
    EXPECT_HR(E_POINTER, pSeeking->Seek(0, nullptr));

    // A length of the buffer that cannot be read counts as 0, and the distance is still reckoned.
    m_pChannel->Refuse("GetMaximumTimeDistance");
    // The failure is returned, yet the position is written: 0 for the length less a distance of
    // 300 seconds gives -300 seconds.
    EXPECT_HR(E_ACCESSDENIED, pSeeking->GetCurrentPosition(&llReached));
    EXPECT_NEAR(-300 * kSecond, llReached, 60 * kSecond);
}

TEST_F(LiveTv, TrickPlayReachesTheServerAndShowsPictures)
{
    WatchUntilThereIsAPicture();
    ASSERT_OK(Playback()->Pause());
    ASSERT_OK(Speed()->SetPlaybackSpeed(45.0)); // Which restarts the graph, paused.
    EXPECT_TRUE(m_player.Events().WaitFor(QVPC::Signal::SpeedChanged));
    // Paused with no audio arriving, the audio renderer can complete the change just by reaching
    // the end of its stream.
    EXPECT_TRUE(Settles(State_Paused)) << "The audio renderer, which gets nothing, has the end of its stream";
    ASSERT_OK(Playback()->Play());
    EXPECT_TRUE(m_pChannel->WaitForCommand("SkipAccessUnits(3)"));
    EXPECT_EQ(45.0, CurrentSpeed());
    EXPECT_TRUE(PicturesKeepComing());

    ASSERT_OK(Speed()->SetPlaybackSpeed(0.5));
    EXPECT_TRUE(PicturesKeepComing());

    // Counted at half speed, so that the samples awaited below have to come after the return to
    // normal speed.
    const size_t sounds = m_decoders.Audio().SampleCount();
    ASSERT_OK(Speed()->SetPlaybackSpeed(1.0));
    EXPECT_TRUE(WaitUntil([&] { return m_decoders.Audio().SampleCount() > sounds + 2; }));
    ASSERT_OK(Playback()->Pause());
    // Here the audio renderer has sound again, and pausing has to complete with samples instead of
    // an end of stream.
    EXPECT_TRUE(Settles(State_Paused));
}

TEST_F(LiveTv, OffersOtherSpeedsOnlyWithATimeShiftBufferAndTrickPlay)
{
    Open();
    const auto nearest = [&](double dblSpeed) {
        return ValueOf(Speed(), &IQVPCRTPlaybackSpeed::GetNearestPossiblePlaybackSpeed, dblSpeed);
    };
    // Run in three situations: without a channel, without a time-shift buffer, and with a server
    // that refuses trick play. Normal speed stays allowed in all three, and another speed gives
    // E_FAIL.
    const auto expectOnlyNormalSpeed = [&] {
        EXPECT_FALSE(ValueOf(Speed(), &IQVPCRTPlaybackSpeed::CanFastForward));
        EXPECT_FALSE(ValueOf(Speed(), &IQVPCRTPlaybackSpeed::CanSetPlaybackSpeed, 2.0));
        EXPECT_FALSE(ValueOf(m_player.Control<IQVPCRTFrameStep>(), &IQVPCRTFrameStep::FrameStepCanGoForward));
        EXPECT_EQ(1.0, nearest(4.0));
        EXPECT_OK(Speed()->SetPlaybackSpeed(1.0));
        EXPECT_HR(E_FAIL, Speed()->SetPlaybackSpeed(2.0));
    };
    expectOnlyNormalSpeed();

    ASSERT_OK(Tune(m_player, m_pChannel));
    EXPECT_TRUE(ValueOf(Speed(), &IQVPCRTPlaybackSpeed::CanFastBackward));
    EXPECT_TRUE(ValueOf(Speed(), &IQVPCRTPlaybackSpeed::CanSetPlaybackSpeed, -0.25));
    EXPECT_FALSE(ValueOf(Speed(), &IQVPCRTPlaybackSpeed::CanSetSmoothPlaybackSpeed, 2.0));
    // A speed that is too slow gives E_INVALIDARG, unlike the E_FAIL of a channel without trick
    // play.
    EXPECT_HR(E_INVALIDARG, Speed()->SetPlaybackSpeed(0.2));
    // Speeds nearer to 0 than 0.25 become normal speed in the same direction: 0 gives 1, and -0.1
    // gives -1. At the other end nothing is cut: 500 stays 500, though the ranges below end at
    // 300.
    EXPECT_THAT((std::array{nearest(0.0), nearest(-0.1), nearest(0.25), nearest(500)}), ElementsAre(1, -1, 0.25, 500));
    double ranges[4] = {};
    ASSERT_OK(Speed()->GetPlaybackSpeedRanges(&ranges[0], &ranges[1], &ranges[2], &ranges[3]));
    EXPECT_THAT(ranges, ElementsAre(-300, -0.25, 0.25, 300));

    // Changed without tuning again, so the abilities have to be asked of the channel at each call.
    m_pChannel->hasTimeShiftBuffer = false;
    expectOnlyNormalSpeed();
    m_pChannel->hasTimeShiftBuffer = true;
    m_pChannel->Refuse("TrickPlay");
    expectOnlyNormalSpeed();
}

// Whether the renderer then steps is the system's affair, and Wine's does not.
TEST_F(LiveTv, SteppingHidesItsSpeedAndPlayRestoresTheHosts)
{
    WatchUntilThereIsAPicture();
    ASSERT_OK(Speed()->SetPlaybackSpeed(2.0));
    // The source filter itself, since the player's own speed hides what stepping does to the
    // source.
    const auto pSource = Filter<IQVTSSourceTrickPlay>(L"Zolt Transport Stream Source");
    const auto sourceSpeed = [&] { return ValueOf(pSource, &IQVTSSourceTrickPlay::GetTrickPlaySpeed); };
    const auto pStep = m_player.Control<IQVPCRTFrameStep>();

    // The result is not checked, as it depends on the system. What counts is the paused graph and
    // the speed given to the source.
    pStep->FrameStepGoBackward();
    EXPECT_EQ(State_Paused, GraphState());
    EXPECT_EQ(-18.0, sourceSpeed());
    pStep->FrameStepGoForward();
    EXPECT_EQ(1.0, sourceSpeed());
    // The host still reads the speed that it set, 2.0, while the source runs at that of the step.
    EXPECT_EQ(2.0, CurrentSpeed());

    // Set while stepping, the new speed is just remembered. The source stays at 1.0 until Play
    // applies 4.0.
    ASSERT_OK(Speed()->SetPlaybackSpeed(4.0));
    EXPECT_EQ(1.0, sourceSpeed());
    ASSERT_OK(Playback()->Play());
    EXPECT_EQ(4.0, sourceSpeed());
}

TEST_F(LiveTv, StepWithoutAGraphFailsAndDoesNotBeginStepping)
{
    Open();
    const auto pStep = m_player.Control<IQVPCRTFrameStep>();
    // Both controls are fetched before Close, so that they outlive the graph that their calls
    // need.
    const auto pSpeed = Speed();
    ASSERT_OK(m_player.Close());

    EXPECT_FAILS(pStep->FrameStepGoForward());
    double dblSpeed = 0.0;
    EXPECT_FAILS(pSpeed->GetCurrentPlaybackSpeed(&dblSpeed));
    // The variable began as 0.0, so 1.0 shows that the failing call still writes normal speed.
    EXPECT_EQ(1.0, dblSpeed);
}

TEST_F(LiveTv, AdvisoriesOfStreamAndCaptionsBecomeParentalLevels)
{
    const CComPtr<CAdvisingCaptionDecoder> pCaptions = new CAdvisingCaptionDecoder;
    m_decoders.AlsoAdd(pCaptions);
    Watch(Make<FakeChannelStream>(RatedChannel()));
    const auto read = [&] {
        return ValueOf(m_player.Control<IQVPCRTTvParentalLevel>(), &IQVPCRTTvParentalLevel::GetTvParentalLevelValues);
    };
    ASSERT_TRUE(m_player.Events().WaitFor(QVPC::Signal::ParentalLevelUpdate));
    EXPECT_EQ(1, ValueOf(read(), &IQVPCTvParentalLevelValues::get_ValueCount));
    // Waited for apart from the rating, since the region's name may become known after the first
    // update.
    EXPECT_TRUE(WaitUntil([&] { return ValueOf(read(), &IQVPCTvParentalLevelValues::get_Region) == L"US"; }));

    // Counted beforehand, so that the wait cannot be met by an update that the stream caused.
    const size_t updates = m_player.Events().Count(QVPC::Signal::ParentalLevelUpdate);
    ASSERT_OK(pCaptions->pAdvised->OnContentAdvisoryUpdate(KyCaptionRating_TV14, 0));
    ASSERT_TRUE(m_player.Events().WaitFor(QVPC::Signal::ParentalLevelUpdate, updates + 1));
    // Read again, because the values fetched earlier do not include the captions' rating.
    const auto pValues = read();
    CComBSTR dimension;
    CComBSTR value;
    ASSERT_OK(pValues->GetValue(0, &dimension, &value));
    EXPECT_STREQ(Level::EntireAudience::TV14, value);
    // The captions' rating comes first and the stream's second. Both stay listed, and index 2 is
    // out of range.
    ASSERT_OK(pValues->GetValue(1, &dimension, &value));
    EXPECT_STREQ(Level::Dimension::MPAA, dimension);
    EXPECT_STREQ(Level::MPAA::R, value);
    EXPECT_HR(E_INVALIDARG, pValues->GetValue(2, &dimension, &value));

    ASSERT_OK(m_player.Close());
    // The 1 means that the very callback that was registered has been taken back.
    EXPECT_THAT(pCaptions->TakeCalls(), Contains("RemoveCallback(1)"));
    // The decoder's reference keeps the callback alive, but with the player closed it must refuse
    // the call instead of reaching for what is gone.
    EXPECT_HR(E_POINTER, pCaptions->pAdvised->OnContentAdvisoryUpdate(KyCaptionRating_TVG, 0));
}

TEST_F(LiveTv, AudioStreamsAreListedWithTheirLanguagesAndCanBeSelected)
{
    const auto pChannel = Make<FakeChannelStream>(
        kPat + Pmt("02 E100 F000  04 E101 F006 0A04 'ger' 00  04 E102 F006 0A04 'ace' 00  04 E103 F000"));
    // The server's order, not that of the stream's table, numbers the audio: 0x102 is index 0 and
    // 0x101 is index 1. The teletext between them takes no index, and 0x103 is in the table but
    // not announced, so there are two elements.
    pChannel->SetPids({{0x100, QVTVStreamType_Video},
                       {0x102, QVTVStreamType_Audio},
                       {0x104, QVTVStreamType_Teletext},
                       {0x101, QVTVStreamType_Audio}});
    Watch(pChannel);
    const auto pAudio = ValueOf(m_player.Control<IQVPCRTElementSelectionProvider>(),
                                &IQVPCRTElementSelectionProvider::GetElementSelection,
                                CComBSTR(QVPC::ElementSelection::AudioPrimary));
    const auto property = [&](long lIndex, QVPCElementPropertyId id) {
        CComVariant value;
        ValueOf(pAudio, &IQVPCRTElementSelection::GetElementInfo, lIndex)->GetProperty(id, &value);
        return value;
    };
    EXPECT_EQ(2, ValueOf(pAudio, &IQVPCRTElementSelection::GetElementCount));
    ASSERT_TRUE(WaitUntil([&] { return ValueOf(pAudio, &IQVPCRTElementSelection::GetCurrentElement) == 0; }));
    // The languages come from the stream's table, so they are missing until it has been read.
    ASSERT_TRUE(WaitUntil([&] { return property(1, QVPCElementProperty_Language).vt == VT_BSTR; }));
    EXPECT_STREQ(L"ace", property(0, QVPCElementProperty_Language).bstrVal);
    // "ger" is turned into "de", while "ace" is passed on as it is.
    EXPECT_STREQ(L"de", property(1, QVPCElementProperty_Language).bstrVal);
    EXPECT_EQ(LANG_GERMAN, PRIMARYLANGID(property(1, QVPCElementProperty_Lcid).lVal));

    EXPECT_HR(E_INVALIDARG, pAudio->SelectElement(2));
    ASSERT_OK(pAudio->SelectElement(1));
    EXPECT_EQ(0x101, SelectedPid(&IKyDemultiplexer::get_AudioPid));
    EXPECT_EQ(1, ValueOf(pAudio, &IQVPCRTElementSelection::GetCurrentElement));

    // The selected PID, 0x101, is no longer announced, so nothing is current. Index 1 now means
    // 0x103, whose entry has no descriptor and therefore no language.
    pChannel->SetPids({{0x102, QVTVStreamType_Audio}, {0x103, QVTVStreamType_Audio}});
    EXPECT_EQ(-1, ValueOf(pAudio, &IQVPCRTElementSelection::GetCurrentElement));
    EXPECT_EQ(VT_EMPTY, property(1, QVPCElementProperty_Language).vt);
}

TEST_F(LiveTv, TeletextControlPassesValuesAndFailuresOn)
{
    const CComPtr<CRecordingTeletextDecoder> pDecoder = new CRecordingTeletextDecoder;
    m_decoders.AlsoAdd(pDecoder);
    Open();
    const auto pTeletext = m_player.Control<IQVPCRTTeletextControl>();
    pDecoder->Refuse("SetBackgroundColor");

    EXPECT_OK(pTeletext->SetTeletextDisplayState(VARIANT_TRUE));
    EXPECT_OK(pTeletext->SetCurrentTeletextPage(100, 2));
    EXPECT_OK(pTeletext->SetTeletextColor(7, 0.5));
    // The colour is refused, but the opacity is still set after it, as the recorded calls show,
    // and the failure is returned at the end. The opacity is scaled to 255 and cut, not rounded:
    // 0.999 gives 254 and 0.5 gives 127.
    EXPECT_HR(E_FAIL, pTeletext->SetTeletextBackgroundColor(8, 0.999));
    EXPECT_THAT(pDecoder->TakeCalls(),
                ElementsAre("SetDisplayState(-1)", "SetCurrentPage(100, 2)", "SetTextColor(7)", "SetTextAlpha(127)",
                            "SetBackgroundColor(8)", "SetBackgroundAlpha(254)"));

    long lFirst = 0;
    long lSecond = 0;
    double dblAlpha = 0.0;
    EXPECT_TRUE(ValueOf(pTeletext, &IQVPCRTTeletextControl::GetTeletextDisplayState));
    EXPECT_OK(pTeletext->GetCurrentTeletextPage(&lFirst, &lSecond));
    EXPECT_EQ(std::pair(888L, 3L), std::pair(lFirst, lSecond));
    EXPECT_OK(pTeletext->GetTeletextBackgroundColor(&lFirst, &dblAlpha));
    EXPECT_EQ(std::pair(22L, 0.2), std::pair(lFirst, dblAlpha));
    EXPECT_HR(E_UNEXPECTED, pTeletext->GetTeletextColor(&lFirst, &dblAlpha));
    // The colour is overwritten with 0 and does not keep the 22 of the call before. The opacity is
    // 1.0, the decoder's 255 of 255.
    EXPECT_EQ(std::pair(0L, 1.0), std::pair(lFirst, dblAlpha));
    EXPECT_HR(E_POINTER, pTeletext->GetTeletextColor(&lFirst, nullptr));
}

TEST_F(LiveTv, TeletextDecoderThatTheRendererDoesNotTakeLeavesTheGraph)
{
    const CComPtr<CRecordingTeletextDecoder> pDecoder = new CRecordingTeletextDecoder(CLSID_KyFilterTeletext);
    pDecoder->AddOutput(CMediaType(MEDIATYPE_Text));
    // Installed under its class id, so the player creates the decoder itself instead of getting it
    // through AlsoAdd.
    const ScopedClass installed(CLSID_KyFilterTeletext, pDecoder->GetUnknown());
    Open();

    // The display is switched off and no further call follows.
    EXPECT_THAT(pDecoder->TakeCalls(), ElementsAre("SetDisplayState(0)"));
    // The decoder has left the graph, so no filter there answers for teletext.
    EXPECT_HR(E_NOINTERFACE, m_player.Control<IQVPCRTTeletextControl>()->SetCurrentTeletextPage(100, 0));
}

class LiveTvExclusive : public LiveTv, protected LogCapture
{
};

TEST_F(LiveTvExclusive, FailedCallsAreLoggedUnderTheirOwnTexts)
{
    Open();
    // No teletext decoder has been added, so the call on this control fails while looking for one.
    const auto pTeletext = m_player.Control<IQVPCRTTeletextControl>();
    m_pChannel->Refuse("SubscribeForEvents");
    const auto log = MessagesOf([&] {
        EXPECT_FAILS(pTeletext->SetTeletextDisplayState(VARIANT_TRUE));
        EXPECT_HR(E_ACCESSDENIED, Tune(m_player, m_pChannel));
    });
    // These are the failing calls as written in the player's source, so renaming a variable or an
    // argument there has to be repeated here.
    for (const char* pszCall : {"FindFilterInterface(&pTeletextDisplay)",
                                "m_pTVChannelStream->SubscribeForEvents(m_pEventQueue, NULL, &m_pEventSubscription)"})
        EXPECT_THAT(log, Contains(testing::HasSubstr(std::string("), from call ") + pszCall))) << pszCall;
}
