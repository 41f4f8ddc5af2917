/*
 * Runs the transport stream source in a real filter graph against a fake channel stream, which
 * plays back posted chunks and logs the commands it receives. A rig connects the source to a
 * recording sink, directly or through the demultiplexer and a fake decoder. Most of the tests
 * start the rig first, which uses up the stream's announcement and restarts the graph, then post
 * chunks or change the speed. Results show in graph events, sink bytes, logged commands and the
 * demultiplexer's state; because streaming runs alongside the test, many checks wait for them.
 */
#include "Platform/Filters/PinQueries.h"
#include "Public/CustomFilterFactory.h"
#include "Public/Demultiplexer.h"
#include "Public/TransportStreamSource.h"
#include "Support/FakeTvDecoders.h"
#include "Support/OutValue.h"
#include "Support/RecordingSink.h"
#include "Support/TestGraph.h"
#include "Support/Wait.h"
#include "TransportStream/Source/TrickPlayRules.h"

#include <dvdevcod.h>

using namespace Support;
using testing::Contains;
using testing::ElementsAre;

namespace
{
using Event = std::pair<long, LONG_PTR>;
using Chunk = FakeChannelStream::Chunk;

// The source with a channel stream, ahead of a sink or of the demultiplexer and a video chain.
struct Rig
{
    enum Downstream
    {
        Sink,
        Demultiplexer
    };

    explicit Rig(Downstream downstream)
    {
        IBaseFilter* pSource = Add(&IQVPCCustomFilterFactory::CreateTVStreamSourceFilter);
        pTimeShift = pSource;
        pTrickPlay = pSource;
        pSetStream = pSource;
        pSink = graph.Add<CRecordingSink>();
        if (downstream == Sink)
        {
            EXPECT_OK(graph.Connect({pSource, pSink}));
        }
        else
        {
            IBaseFilter* pFilter = Add(&IQVPCCustomFilterFactory::CreateDemultiplexerFilter);
            pDemultiplexer = pFilter;
            pDemultiplexer->put_VideoPid(0x100);
            EXPECT_OK(graph.Connect({pSource, pFilter, graph.Add<CFakeTvDecoder>(MEDIATYPE_Video), pSink}));
        }
        EXPECT_OK(pSetStream->SetChannelStream(pChannel->GetUnknown()));
    }

    // The type is borrowed from one creation method and fits the others used here, which share its
    // signature. The local smart pointers let go on return, so the raw pointer relies on the graph
    // to keep the filter alive.
    IBaseFilter* Add(decltype(&IQVPCCustomFilterFactory::CreateLogoFilter) create)
    {
        CComPtr<IQVPCCustomFilterFactory> pFactory;
        CComPtr<IUnknown> pFilter;
        EXPECT_OK(pFactory.CoCreateInstance(CLSID_QVPCCustomFilterFactory));
        EXPECT_OK((pFactory.Get()->*create)(&pFilter));
        return graph.AddFilter(CComQIPtr<IBaseFilter>(pFilter));
    }

    // Answers the announcement of the stream with a restart, as the handler does.
    void Start()
    {
        EXPECT_OK(graph.Control()->Run());
        // Taking both announcements here keeps them out of the lists that the tests compare later.
        EXPECT_THAT(TakeEvents(2), ElementsAre(Event(0x437, 2), Event(0x437, 1)));
        EXPECT_OK(graph.Control()->Stop());
        EXPECT_OK(graph.Control()->Run());
    }

    // Waits for that many of the events that the source can cause, and gives all that have come.
    std::vector<Event> TakeEvents(size_t count)
    {
        // The list lives outside the lambda, so events from earlier polls are kept. GetEvent
        // removes what it returns, so a later call never sees the same event again. A count of 0
        // gives what is queued now, and a timeout fails the test but still returns what came.
        std::vector<Event> events;
        EXPECT_TRUE(WaitUntil([&] {
            const CComQIPtr<IMediaEvent> pEvents(graph.Get());
            Event event;
            for (LONG_PTR second = 0; SUCCEEDED(pEvents->GetEvent(&event.first, &event.second, &second, 0));)
            {
                // Other graph events are dropped, or tests that compare the exact list would fail
                // on them.
                if (event.first == EC_COMPLETE || event.first == EC_ERRORABORT ||
                    event.first == EC_KY_STREAM_CHANGE || event.first == EC_DVD_PLAYBACK_RATE_CHANGE)
                    events.push_back(event);
            }
            return events.size() >= count;
        }));
        return events;
    }

    double Speed() const { return ValueOf(pTrickPlay, &IQVTSSourceTrickPlay::GetTrickPlaySpeed); }

    std::pair<double, bool> DemultiplexerSpeed() const
    {
        double dblSpeed = 0.0;
        VARIANT_BOOL bAdjusts = VARIANT_FALSE;
        EXPECT_OK(pDemultiplexer->get_PlaybackSpeed(&dblSpeed, &bAdjusts));
        return {dblSpeed, bAdjusts};
    }

    OAFilterState State() const { return ValueOf(graph.Control(), &IMediaControl::GetState, 0); }

    // Declared first and therefore destroyed last, after the interface pointers below have been
    // released.
    TestGraph graph;
    const CComPtr<FakeChannelStream> pChannel = Make<FakeChannelStream>();
    CComQIPtr<IQVTSSourceTimeShift> pTimeShift;
    CComQIPtr<IQVTSSourceTrickPlay> pTrickPlay;
    CComQIPtr<IQVTSSourceSetChannelStream> pSetStream;
    CComQIPtr<IKyDemultiplexer> pDemultiplexer;
    CRecordingSink* pSink;
};

// The event carries the speed times 10,000: -31.0 is announced as -310,000.
Event RateChange(LONG_PTR rate)
{
    return {EC_DVD_PLAYBACK_RATE_CHANGE, rate};
}
} // namespace

TEST(TransportStreamSource, DeliversTheDataAndPassesOverHarmlessNotices)
{
    Rig rig(Rig::Sink);
    rig.Start();
    rig.pChannel->dataSize = 94'000;
    rig.pChannel->Post({{QVTVRead_Data, Hex("'ab'")},
                        {QVTVRead_Nothing, Hex("'?'")},
                        {QVTVRead_Status, Hex("'?'")},
                        {QVTVRead_SizeNotice},
                        {QVTVRead_Idle},
                        {static_cast<QVTVReadKind>(15), Hex("'?'")},
                        {QVTVRead_Data, Bytes(94'000, std::byte{'c'})},
                        {QVTVRead_EndOfStream}});

    EXPECT_THAT(rig.TakeEvents(1), ElementsAre(Event(EC_COMPLETE, S_OK)));
    const std::vector<BYTE> bytes = rig.pSink->Bytes();
    // Compared as a plain truth value, so a failure does not print some 94,000 characters.
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == "ab" + std::string(94'000, 'c'));
}

TEST(TransportStreamSource, TroubleAtTheServerAbortsPlayback)
{
    // Some of these kinds are harmless in the test above. Here the status carries 5, and the size
    // notice meets a data size one byte larger than the one accepted there.
    const Chunk troubles[] = {{QVTVRead_Data, {}, 0, E_OUTOFMEMORY},
                              {QVTVRead_Status, {}, 5},
                              {QVTVRead_SizeNotice},
                              {QVTVRead_TrickPlayEnds}, // There is no demultiplexer to tell.
                              {QVTVRead_NormalSpeedResumed}};
    for (const Chunk& trouble : troubles)
    {
        Rig rig(Rig::Sink);
        rig.Start();
        rig.pChannel->dataSize = 94'001;
        rig.pChannel->Refuse("TrickPlay");
        rig.pChannel->Post({trouble});
        // The event carries E_FAIL for every trouble, even where the read itself failed with
        // E_OUTOFMEMORY.
        EXPECT_THAT(rig.TakeEvents(1), Contains(Event(EC_ERRORABORT, E_FAIL))) << trouble.kind;
    }
}

TEST(TransportStreamSource, HoldsDataBackFromAChangeOfPidsUntilTheRestart)
{
    Rig rig(Rig::Sink);
    rig.Start();
    rig.pChannel->Post({{QVTVRead_PidsChanged}, {QVTVRead_Data, Hex("'new'")}});
    EXPECT_THAT(rig.TakeEvents(2), ElementsAre(Event(0x437, 2), Event(0x437, 1)));
    // Samples keep arriving while the data is held back, but they are empty. Three more of them
    // show that the source still runs and has not let 'new' through.
    const size_t sampleCount = rig.pSink->SampleCount();
    ASSERT_TRUE(WaitUntil([&] { return rig.pSink->SampleCount() >= sampleCount + 3; }));
    EXPECT_TRUE(rig.pSink->Bytes().empty());

    ASSERT_OK(rig.graph.Control()->Stop());
    ASSERT_OK(rig.graph.Control()->Run());
    EXPECT_TRUE(WaitUntil([&] { return rig.pSink->Bytes().size() == 3; }));
}

TEST(TransportStreamSource, RefusesAnObjectThatIsNoChannelStreamAndThenIdles)
{
    Rig rig(Rig::Sink);
    EXPECT_HR(E_POINTER, rig.pSetStream->SetChannelStream(nullptr));
    EXPECT_HR(E_NOINTERFACE, rig.pSetStream->SetChannelStream(rig.graph.Get()));

    // The refused calls have also dropped the stream that the rig had set, so the query fails.
    // Starting from 7 shows that the output is cleared on failure.
    long lDistance = 7;
    EXPECT_HR(E_FAIL, rig.pTimeShift->GetMaximumTimeDistance(&lDistance));
    EXPECT_EQ(0, lDistance);
    ASSERT_OK(rig.graph.Control()->Run());
    EXPECT_TRUE(WaitUntil([&] { return rig.pSink->SampleCount() > 0; }));
    EXPECT_THAT(rig.TakeEvents(0), ElementsAre());
}

TEST(TransportStreamSource, InTrickPlayDeliversOnlyAccessUnits)
{
    // The demultiplexer takes the first program map that it gets, and shows it in its PID list.
    const auto tables = [](const char* pid) {
        // The first section maps program 1 to PID 0x1000, and the second, sent there, lists one
        // stream of type 2 with the given PID: E111 stands for 0x111, as the upper three bits are
        // reserved.
        return SectionPackets(0, {Section(0x00, 1, Hex("0001 F000"))}) +
               SectionPackets(0x1000, {Section(0x02, 1, Hex("E100 F000  02") + Hex(pid) + Hex("F000"))});
    };
    Rig rig(Rig::Demultiplexer);
    rig.Start();
    rig.pChannel->Post({{QVTVRead_TrickPlayBegins},
                        {QVTVRead_Data, tables("E111")},
                        {QVTVRead_AccessUnitBegins},
                        {QVTVRead_Data, tables("E122")},
                        {QVTVRead_AccessUnitEnds}});
    // The PID list is read right after this without another wait, so the tables must have reached
    // the demultiplexer by the time the command is seen.
    ASSERT_TRUE(rig.pChannel->WaitForCommand("SkipAccessUnits(1)"));

    const auto pPids = ValueOf(ValueOf(rig.pDemultiplexer, &IKyDemultiplexer::get_PidList), &IPidList::EnumPid);
    CComPtr<IPidInfo> pFirst;
    ASSERT_HR(S_OK, pPids->Next(1, &pFirst, nullptr));
    EXPECT_EQ(0x122, ValueOf(pFirst, &IPidInfo::get_Pid));
}

TEST(TransportStreamSource, ChangeOfChannelEndsTrickPlay)
{
    Rig rig(Rig::Demultiplexer);
    rig.Start();
    rig.pChannel->Post({{QVTVRead_TrickPlayBegins}, {QVTVRead_AccessUnitBegins}, {QVTVRead_AccessUnitEnds}});
    ASSERT_TRUE(rig.pChannel->WaitForCommand("SkipAccessUnits(1)"));

    const auto pNext = Make<FakeChannelStream>();
    ASSERT_OK(rig.pSetStream->SetChannelStream(pNext->GetUnknown()));
    rig.Start();
    // These tables come outside any access unit. If trick play outlived the change of channel,
    // they would be dropped and the PID list would stay empty.
    pNext->Post({{QVTVRead_Data, SectionPackets(0, {Section(0x00, 1, Hex("0001 F000"))}) +
                                     SectionPackets(0x1000, {Section(0x02, 1, Hex("E100 F000  02 E100 F000"))})}});
    EXPECT_TRUE(WaitUntil([&] {
        const auto pPids = ValueOf(ValueOf(rig.pDemultiplexer, &IKyDemultiplexer::get_PidList), &IPidList::EnumPid);
        CComPtr<IPidInfo> pFirst;
        return pPids->Next(1, &pFirst, nullptr) == S_OK;
    }));
}

TEST(TransportStreamSource, SpeedReachesServerAndDemultiplexerAndOutlastsASeek)
{
    Rig rig(Rig::Demultiplexer);
    rig.Start();
    for (const double dblSpeed : {0.2, -0.1, std::nan("")})
        EXPECT_HR(E_INVALIDARG, rig.pTrickPlay->SetTrickPlaySpeed(dblSpeed));
    EXPECT_HR(E_INVALIDARG, rig.pTimeShift->SeekToTimeDistance(-1));
    // Normal speed is already in force, so this succeeds without an event; the exact list below
    // would show one.
    EXPECT_OK(rig.pTrickPlay->SetTrickPlaySpeed(1.0));

    ASSERT_OK(rig.pTrickPlay->SetTrickPlaySpeed(-31.0));
    // -31 / 15 is about -2.07, which gives a step of -2.
    EXPECT_TRUE(rig.pChannel->WaitForCommand("SkipAccessUnits(-2)"));
    EXPECT_THAT(rig.TakeEvents(1), ElementsAre(RateChange(-310'000)));

    ASSERT_OK(rig.pTimeShift->SeekToTimeDistance(5000));
    EXPECT_THAT(rig.pChannel->Commands(), Contains("SeekToTimeDistance(5000)"));
    // Once for the new speed and once more after the seek, which has to put the server back into
    // trick play.
    EXPECT_THAT(rig.pChannel->Commands(), Contains("EnableTrickPlay(1)").Times(2));
    EXPECT_EQ(-31.0, rig.Speed());
    EXPECT_EQ(std::pair(-31.0, true), rig.DemultiplexerSpeed());
    EXPECT_EQ(State_Running, rig.State());

    // The server has reached an end of its buffer.
    rig.pChannel->Post({{QVTVRead_NormalSpeedResumed}});
    // The source handles the notice while the test runs on, hence the wait. Its own speed is read
    // next without one, so it must change no later than the demultiplexer's.
    EXPECT_TRUE(WaitUntil([&] { return rig.DemultiplexerSpeed() == std::pair(1.0, false); }));
    EXPECT_EQ(1.0, rig.Speed());
    EXPECT_THAT(rig.TakeEvents(1), Contains(RateChange(10'000)));
}

TEST(TransportStreamSource, StopEndsSlowMotionInTheDemultiplexerToo)
{
    Rig rig(Rig::Demultiplexer);
    rig.Start();
    ASSERT_OK(rig.pTrickPlay->SetTrickPlaySpeed(0.25));
    // Slow motion is left to the demultiplexer: the server gets no command to enable trick play,
    // and the second value stays false.
    EXPECT_EQ(std::pair(0.25, false), rig.DemultiplexerSpeed());
    EXPECT_THAT(rig.pChannel->Commands(), testing::Not(Contains("EnableTrickPlay(1)")));

    ASSERT_OK(rig.graph.Control()->Stop());
    EXPECT_EQ(1.0, rig.Speed());
    ASSERT_OK(rig.graph.Control()->Pause());
    EXPECT_EQ(std::pair(1.0, false), rig.DemultiplexerSpeed());
}

TEST(TransportStreamSource, RefusedSpeedLeavesAndAnnouncesTheSpeedInForce)
{
    for (const char* refused : {"TrickPlay", "SeekToTimeDistance", "EnableTrickPlay"})
    {
        Rig rig(Rig::Demultiplexer);
        rig.Start();
        rig.pChannel->Refuse(refused);
        // The second attempt shows that the first left nothing behind: it fails the same way and
        // announces normal speed again.
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_HR(E_ACCESSDENIED, rig.pTrickPlay->SetTrickPlaySpeed(4.0)) << refused;

        EXPECT_EQ(1.0, rig.Speed());
        EXPECT_EQ(std::pair(1.0, false), rig.DemultiplexerSpeed());
        EXPECT_THAT(rig.TakeEvents(2), ElementsAre(RateChange(10'000), RateChange(10'000)));
        EXPECT_EQ(State_Running, rig.State());
    }
}

TEST(TransportStreamSource, DistanceAllowsForWhatIsReadButNotYetPlayed)
{
    Rig rig(Rig::Demultiplexer);
    ASSERT_OK(rig.pTimeShift->SeekToTimeDistance(5000));
    ASSERT_OK(rig.pTrickPlay->SetTrickPlaySpeed(-2.0));
    ASSERT_OK(rig.pDemultiplexer->put_StreamTime(3'009'000));
    // In units of 100 ns the stream time is 300.9 ms, and at double speed that covers 601.8 ms,
    // cut to 601. Cutting before multiplying would give 600. Playing backwards, the position shown
    // is nearer than the one read, so the amount is subtracted.
    EXPECT_EQ(5000 - 601, ValueOf(rig.pTimeShift, &IQVTSSourceTimeShift::GetCurrentTimeDistance));

    ASSERT_OK(rig.pTimeShift->ForwardTimeShiftValue(42));
    EXPECT_EQ("SetTimeShiftValue(42)", rig.pChannel->Commands().back());
}

TEST(TrickPlayRules, StepIsAFifteenthOfTheSpeedButNeverZero)
{
    // 2 / 15 is about 0.13 and would give 0, a step that goes nowhere, so it becomes 1; -0.5
    // becomes -1, as the sign is kept.
    const std::pair<double, int> steps[] = {{2, 1}, {14.9, 1}, {30, 2}, {45, 3}, {-0.5, -1}, {-18, -1}, {-31, -2}};
    for (const auto& [dblSpeed, step] : steps)
        EXPECT_EQ(step, TrickPlay::AccessUnitStep(dblSpeed)) << dblSpeed;
    // The quotient must be limited before it is converted, because converting a double that does
    // not fit an int is undefined.
    EXPECT_EQ(INT32_MAX, TrickPlay::AccessUnitStep(1e300));
}
