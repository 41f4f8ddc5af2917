#include "Platform/Filters/RenderedInputPin.h"
#include "Platform/Filters/Samples.h"
#include "Public/CustomFilterFactory.h"
#include "Public/Demultiplexer.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/RecordingSink.h"
#include "Support/ScopedClass.h"
#include "Support/TestGraph.h"
#include "Support/TransportStreamBuilder.h"
#include "Support/Wait.h"
#include "TransportStream/Demultiplexer/Diagnostics.h"
#include "TransportStream/Demultiplexer/Filter.h"
#include "TransportStream/Demultiplexer/StreamTypes.h"
#include "TransportStream/Psi/TsPacketHeader.h"

#include <deque>
#include <sstream>

using namespace Support;
using testing::ElementsAre;

namespace
{
constexpr long kVideoPid = 0x100;
constexpr long kAudioPid = 0x101;

CComPtr<IBaseFilter> NewDemultiplexer()
{
    CComPtr<IQVPCCustomFilterFactory> pFactory;
    EXPECT_OK(pFactory.CoCreateInstance(CLSID_QVPCCustomFilterFactory));
    return CComQIPtr<IBaseFilter>(ValueOf(pFactory, &IQVPCCustomFilterFactory::CreateDemultiplexerFilter));
}

// The stream in odd pieces.
std::vector<TestSample> Pieces(const Bytes& stream)
{
    std::vector<TestSample> pieces;
    for (ByteReader reader(stream); !reader.Empty();)
    {
        const std::string_view piece = reader.Chars(std::min(997 + pieces.size() % 7 * 1301, reader.Remaining()));
        pieces.push_back({{piece.begin(), piece.end()}, 0, 1});
    }
    return pieces;
}

// The demultiplexer between a source that gives the stream in odd pieces and a sink for each output.
struct Rig
{
    explicit Rig(const Bytes& stream)
    {
        const std::vector<TestSample> pieces = Pieces(stream);
        pSource = graph.Add<CTestSource>(CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT), pieces);
        pieceCount = pieces.size();
        pDemux = graph.AddFilter(NewDemultiplexer());
        pVideo = graph.Add<CRecordingSink>();
        pAudio = graph.Add<CRecordingSink>();
        EXPECT_OK(graph.Connect({pSource, Filter(), pVideo}));
        EXPECT_OK(graph.Connect({Filter(), pAudio}));
    }

    CComQIPtr<IBaseFilter> Filter() const { return pDemux; }

    // Without waiting for every sink's first sample.
    HRESULT RunAtOnce() const { return CComQIPtr<IMediaFilter>(graph.Get())->Run(0); }

    void Play()
    {
        pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
        EXPECT_OK(RunAtOnce());
        EXPECT_OK(graph.RunToEnd());
    }

    // Gives the number of pieces sent by then.
    size_t WaitUntilInputIsHeld() const
    {
        size_t sent = 0;
        EXPECT_TRUE(WaitUntil([&] {
            sent = pSource->Output().SentCount();
            return sent > 0 &&
                   !WaitUntil([&] { return pSource->Output().SentCount() != sent; }, std::chrono::milliseconds(200));
        }));
        return sent;
    }

    TestGraph graph;
    CTestSource* pSource;
    CComQIPtr<IKyDemultiplexer> pDemux;
    CRecordingSink* pVideo;
    CRecordingSink* pAudio;
    size_t pieceCount;
};

Bytes Received(const CRecordingSink* pSink)
{
    const std::vector<BYTE> data = pSink->Bytes();
    const ByteSpan bytes = std::as_bytes(std::span(data));
    return {bytes.begin(), bytes.end()};
}

Bytes Channel(const wchar_t* name = L"channel-mpeg2.ts", int repeats = 1)
{
    Bytes stream;
    while (repeats-- > 0)
        stream = std::move(stream) + ReadFileBytes(MediaFile(name));
    return stream;
}

Bytes Extracted(const wchar_t* name, const std::string& kind)
{
    return RunFfmpeg(MediaFile(name), "-map 0:" + kind + " -c copy -f data");
}

// ffmpeg's presentation times of the video packets, in 100 ns units.
std::vector<std::optional<REFERENCE_TIME>> VideoTimes(const wchar_t* name)
{
    const Bytes listing = RunFfmpeg(MediaFile(name), "-copyts -map 0:v -c copy -f framecrc");
    std::istringstream lines(std::string(ByteReader(listing).Chars(listing.size())));
    std::vector<std::optional<REFERENCE_TIME>> times;
    for (std::string line; std::getline(lines, line);)
    {
        if (long long pts = 0; std::sscanf(line.c_str(), "0, %*d, %lld", &pts) == 1)
            times.push_back(pts * 1000 / 9);
    }
    return times;
}

class AdvisoryRecorder : public CComObjectRootEx<CComMultiThreadModel>, public IContentAdvisoryCallback
{
public:
    BEGIN_COM_MAP(AdvisoryRecorder)
        COM_INTERFACE_ENTRY(IContentAdvisoryCallback)
    END_COM_MAP()

    STDMETHODIMP ValueChanged(IContentAdvisory* pAdvisory) override
    {
        const auto pValue = ValueOf(pAdvisory, &IContentAdvisory::get_Value, 0);
        advisories.emplace_back(ValueOf(pAdvisory, &IContentAdvisory::get_RatingDescription),
                                ValueOf(pValue, &IContentAdvisoryValue::get_DimensionIndex),
                                ValueOf(pValue, &IContentAdvisoryValue::get_RatingValue));
        return S_OK;
    }

    std::vector<std::tuple<std::wstring, long, long>> advisories;
};

// Holds on to the last buffers it was given, as a decoder that works ahead does, and checks that what they show has not
// changed by the time it lets them go.
class CHoldingSink : public WithInterfaces<CBaseFilter, IAMFilterMiscFlags>
{
public:
    CHoldingSink() : WithInterfaces(CLSID_NULL) { AddPin<CPin>(*this); }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // Everything received, end to end, and whether a buffer changed while it was held; the last ones are let go here.
    std::pair<Bytes, bool> Take() { return static_cast<CPin*>(GetPin(0))->Take(); }

private:
    class CPin : public CRenderedInputPin
    {
    public:
        explicit CPin(CBaseFilter& filter) : CRenderedInputPin(filter, L"Input") {}
        HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }

        STDMETHODIMP Receive(IMediaSample* pSample) override
        {
            if (const HRESULT hr = CRenderedInputPin::Receive(pSample); hr != S_OK)
                return hr;
            const std::span<const BYTE> data = SampleData(pSample);
            const std::scoped_lock lock(m_lock);
            m_held.emplace_back(pSample, Bytes(std::as_bytes(data).begin(), std::as_bytes(data).end()));
            m_received = std::move(m_received) + m_held.back().second;
            if (m_held.size() > kHeld)
                LetGo();
            return S_OK;
        }

        std::pair<Bytes, bool> Take()
        {
            const std::scoped_lock lock(m_lock);
            while (!m_held.empty())
                LetGo();
            return {std::move(m_received), m_bChanged};
        }

    private:
        // Fewer than the demultiplexer's pin has buffers.
        static constexpr size_t kHeld = 6;

        void LetGo()
        {
            const std::span<const BYTE> data = SampleData(m_held.front().first);
            m_bChanged |= !std::ranges::equal(std::as_bytes(data), m_held.front().second);
            m_held.pop_front();
        }

        std::mutex m_lock;
        std::deque<std::pair<CComPtr<IMediaSample>, Bytes>> m_held;
        Bytes m_received;
        bool m_bChanged = false;
    };
};

const Bytes kPat = SectionPackets(0, {Section(0x00, 1, Hex("0000 E010 0005 F000"))});

constexpr long kTeletextPid = 0x102;

Bytes Pmt(const char* streams, bool bGoodCrc = true)
{
    Bytes section = Section(0x02, 5, Hex("E100 F000") + Hex(streams));
    if (!bGoodCrc)
        section.back() ^= std::byte{1};
    return SectionPackets(0x1000, {section});
}

// Thirty pictures of MPEG-2 video, thirty audio frames and thirty teletext packets, with the tables before the picture
// of the given index.
struct MadeChannel
{
    explicit MadeChannel(const Bytes& tables, int tablesAt = 0)
    {
        uint8_t videoCounter = 0;
        uint8_t audioCounter = 0;
        for (int index = 0; index < 30; ++index)
        {
            if (index == tablesAt)
                stream = std::move(stream) + tables;
            const Bytes picture = Hex("000001B3") + Bytes(400 + index, std::byte(index));
            const Bytes frame(200 + index, std::byte(0x80 | index));
            const Bytes page = Packet(kTeletextPid, false, Hex("'page'"), index);
            const auto pts = static_cast<uint32_t>(9000 + index * 3600);
            stream = std::move(stream) + PesPackets(kVideoPid, 0xE0, pts, picture, videoCounter) +
                     PesPackets(kAudioPid, 0xC0, pts, frame, audioCounter) + page;
            video = std::move(video) + picture;
            audio = std::move(audio) + frame;
            teletext = std::move(teletext) + page;
        }
    }

    Bytes stream;
    Bytes video;
    Bytes audio;
    Bytes teletext;
};
} // namespace

TEST(Demultiplexer, DeliversWhatFfmpegExtracts)
{
    const std::tuple<const wchar_t*, GUID, GUID> channels[] = {
        {L"channel-mpeg2.ts", MEDIASUBTYPE_MPEG2_VIDEO, MEDIASUBTYPE_MPEG1Payload},
        {L"channel-h264.ts", FourCCSubtype(MAKEFOURCC('H', '2', '6', '4')), MEDIASUBTYPE_DOLBY_AC3}};
    for (const auto& [name, videoSubtype, audioSubtype] : channels)
    {
        Rig rig(Channel(name));
        rig.Play();
        EXPECT_TRUE(Extracted(name, "v") == Received(rig.pVideo));
        EXPECT_TRUE(Extracted(name, "a") == Received(rig.pAudio));

        const std::vector<TestSample> video = rig.pVideo->Samples();
        std::vector<std::optional<REFERENCE_TIME>> times;
        std::ranges::transform(video, std::back_inserter(times), &TestSample::start);
        EXPECT_EQ(VideoTimes(name), times);
        EXPECT_EQ(1, std::ranges::count(video, true, &TestSample::discontinuity));
        EXPECT_EQ(videoSubtype, video.at(0).newType.value().subtype);
        EXPECT_EQ(audioSubtype, rig.pAudio->Samples().at(0).newType.value().subtype);
    }
}

TEST(Demultiplexer, BuffersKeepWhatTheyShowWhileTheConnectedPinHoldsThem)
{
    const wchar_t* const name = L"channel-mpeg2.ts";
    TestGraph graph;
    IBaseFilter* pSource =
        graph.Add<CTestSource>(CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT), Pieces(Channel(name)));
    const CComQIPtr<IKyDemultiplexer> pDemux = graph.AddFilter(NewDemultiplexer());
    CHoldingSink* pVideo = graph.Add<CHoldingSink>();
    CHoldingSink* pAudio = graph.Add<CHoldingSink>();
    ASSERT_OK(graph.Connect({pSource, CComQIPtr<IBaseFilter>(pDemux), pVideo}));
    ASSERT_OK(graph.Connect({CComQIPtr<IBaseFilter>(pDemux), pAudio}));
    pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
    ASSERT_OK(graph.RunToEnd());

    const auto [video, bVideoChanged] = pVideo->Take();
    const auto [audio, bAudioChanged] = pAudio->Take();
    EXPECT_FALSE(bVideoChanged);
    EXPECT_FALSE(bAudioChanged);
    EXPECT_TRUE(Extracted(name, "v") == video);
    EXPECT_TRUE(Extracted(name, "a") == audio);
}

TEST(Demultiplexer, EndsEveryOutputWhateverItsStreamCarries)
{
    const auto pids = [](long lVideo, long lAudio, long lTeletext) {
        return [=](IKyDemultiplexer* pDemux) { pDemux->put_VideoAudioTeletextPids(lVideo, lAudio, lTeletext); };
    };
    const struct
    {
        const char* name;
        Bytes tables;
        std::function<void(IKyDemultiplexer*)> select;
        bool bVideo;
        bool bAudio;
        bool bTeletext;
    } cases[] = {
        {"a video PID that nothing names or carries", Pmt("02 E100 F000  04 E101 F000"), pids(0x1FE, kAudioPid, 0),
         false, true, false},
        {"an audio PID that is named but not carried", Pmt("02 E100 F000  04 E103 F000"), pids(kVideoPid, 0x103, 0),
         true, false, false},
        {"E-AC3 as a stream type of its own", Pmt("02 E100 F000  87 E101 F000"), pids(kVideoPid, kAudioPid, 0), true,
         false, false},
        {"E-AC3 known by its descriptor alone", Pmt("02 E100 F000  06 E101 F003 7A0100"),
         pids(kVideoPid, kAudioPid, kTeletextPid), true, false, true},
        {"a program table with a bad CRC", Pmt("02 E100 F000  04 E101 F000", false),
         [](IKyDemultiplexer* pDemux) {
             CComQIPtr<IKyDemultiplexer2>(pDemux)->put_VideoAudioTeletextPids2(kVideoPid, MediaStreamType_Mpeg2Video,
                                                                               kAudioPid, 0, kTeletextPid);
         },
         true, false, true},
    };
    for (const auto& test : cases)
    {
        const MadeChannel channel(kPat + test.tables);
        Rig rig(channel.stream);
        CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
        ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext}));
        test.select(rig.pDemux);

        EXPECT_OK(rig.RunAtOnce()) << test.name;
        EXPECT_OK(rig.graph.RunToEnd()) << test.name;
        EXPECT_TRUE(Received(rig.pVideo) == (test.bVideo ? channel.video : Bytes())) << test.name;
        EXPECT_TRUE(Received(rig.pAudio) == (test.bAudio ? channel.audio : Bytes())) << test.name;
        EXPECT_TRUE(Received(pTeletext) == (test.bTeletext ? channel.teletext : Bytes())) << test.name;
    }
}

TEST(Demultiplexer, StreamTypedOnlyAfterTheEndDeliversInTheNextRun)
{
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000", false));
    Rig rig(channel.stream);
    CComQIPtr<IKyDemultiplexer2>(rig.pDemux)->put_VideoPid2(kVideoPid, MediaStreamType_Mpeg2Video);
    rig.pDemux->put_AudioPid(kAudioPid);
    EXPECT_OK(rig.RunAtOnce());
    ASSERT_OK(rig.graph.RunToEnd());
    EXPECT_EQ(0u, rig.pAudio->SampleCount());

    ASSERT_OK(rig.graph.Control()->Stop());
    CComQIPtr<IKyDemultiplexer2>(rig.pDemux)->put_AudioPid2(kAudioPid, MediaStreamType_Mpeg2Audio);
    ASSERT_OK(rig.graph.RunToEnd());
    EXPECT_TRUE(Received(rig.pAudio) == channel.audio);
}

TEST(Demultiplexer, StreamThatALateTableLeavesUntypedStillEnds)
{
    const MadeChannel channel(kPat + Pmt("02 E100 F000  87 E101 F000"), 15);
    Rig rig(channel.stream);
    CComQIPtr<IKyDemultiplexer2>(rig.pDemux)->put_VideoAudioTeletextPids2(kVideoPid, MediaStreamType_Mpeg2Video,
                                                                          kAudioPid, MediaStreamType_Ac3Audio, 0);
    EXPECT_OK(rig.RunAtOnce());
    ASSERT_OK(rig.graph.RunToEnd());
    EXPECT_TRUE(Received(rig.pVideo) == channel.video);

    // What came before the table may have gone out, and nothing after it.
    const Bytes audio = Received(rig.pAudio);
    EXPECT_LE(audio.size(), channel.audio.size() / 2);
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), channel.audio.begin()));
}

TEST(Demultiplexer, OutputsThatAHostChangesAfterTheInputsEndEndAgain)
{
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"));
    const struct
    {
        const char* name;
        std::function<void(IKyDemultiplexer*)> change;
        bool bVideoToo;
    } cases[] = {
        {"both streams chosen again",
         [](IKyDemultiplexer* pDemux) { pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0); }, true},
        {"the audio chosen again as a type that is not delivered",
         [](IKyDemultiplexer* pDemux) { CComQIPtr<IKyDemultiplexer2>(pDemux)->put_AudioPid2(kAudioPid, 0); }, false},
        {"a new speed", [](IKyDemultiplexer* pDemux) { pDemux->put_PlaybackSpeed(1.0, VARIANT_FALSE); }, true},
    };
    for (const auto& test : cases)
    {
        Rig rig(channel.stream);
        rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
        EXPECT_OK(rig.RunAtOnce()) << test.name;
        ASSERT_OK(rig.graph.RunToEnd()) << test.name;
        const size_t videoSamples = rig.pVideo->SampleCount();
        ASSERT_EQ(1, rig.pVideo->EndOfStreamCount()) << test.name;
        ASSERT_EQ(1, rig.pAudio->EndOfStreamCount()) << test.name;

        // The change flushes the outputs, which drops what they held and takes them out of their end; nothing more can
        // come to them.
        test.change(rig.pDemux);
        EXPECT_TRUE(WaitUntil([&] { return rig.pAudio->EndOfStreamCount() == 2; })) << test.name;
        EXPECT_TRUE(WaitUntil([&] { return rig.pVideo->EndOfStreamCount() == (test.bVideoToo ? 2 : 1); })) << test.name;
        EXPECT_EQ(test.bVideoToo ? 0 : videoSamples, rig.pVideo->SampleCount()) << test.name;
        EXPECT_EQ(0u, rig.pAudio->SampleCount()) << test.name;
    }
}

TEST(Demultiplexer, DamageCostsOnlyTheDamagedData)
{
    const Bytes whole = Channel(L"channel-h264.ts");
    Bytes damaged;
    int audioPackets = 0;
    for (ByteReader reader(whole); !reader.Empty();)
    {
        const ByteSpan bytes = reader.Bytes(188);
        Bytes packet(bytes.begin(), bytes.end());
        const CTsPacketHeader header(bytes);
        const int pid = header.pid;
        const int audioPacket = pid == kAudioPid && !header.bUnitStart ? ++audioPackets : 0;
        if (pid == kVideoPid)
            packet = packet + packet;
        else if (audioPacket == 40)
            continue;
        else if (audioPacket == 100)
            packet[1] |= std::byte{0x80};
        else if (pid == 0) // A table that names another program, but with a bad CRC.
            packet = Packet(0, true, Hex("00 00B00D 0001 C1 00 00 0001 F001 2AB104B2")) + packet;
        damaged = std::move(damaged) + packet;
    }

    Rig intact(whole);
    Rig rig(Hex("'no packet'") + damaged);
    intact.Play();
    rig.Play();
    EXPECT_TRUE(Received(intact.pVideo) == Received(rig.pVideo));

    const std::vector<TestSample> expected = intact.pAudio->Samples();
    const std::vector<TestSample> actual = rig.pAudio->Samples();
    ASSERT_EQ(expected.size(), actual.size());
    int cutShort = 0;
    for (size_t index = 0; index < actual.size(); ++index)
    {
        const std::vector<BYTE>& data = actual[index].data;
        EXPECT_TRUE(std::equal(data.begin(), data.end(), expected[index].data.begin()));
        if (data.size() < expected[index].data.size() && actual.at(index + 1).discontinuity)
            ++cutShort;
    }
    EXPECT_EQ(2, cutShort);
}

TEST(Demultiplexer, HoldsTheInputBackYetStopsAndSeeks)
{
    for (const VARIANT_BOOL bFlushingMode : {VARIANT_TRUE, VARIANT_FALSE})
    {
        Rig rig(Channel(L"channel-mpeg2.ts", 20));
        CComQIPtr<IKyDemultiplexerFlushingMode>(rig.pDemux)->put_FlushingMode(bFlushingMode);
        rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);

        ASSERT_OK(rig.graph.Control()->Pause());
        for (int round = 0; round < 2; ++round)
        {
            EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount / 2);
            LONGLONG start = 0;
            EXPECT_OK(rig.pSource->Output().SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, 0));
        }
        EXPECT_EQ(bFlushingMode ? 3 : 0, rig.pVideo->FlushCount()) << "One for the PIDs, two for the seeks";
        EXPECT_OK(rig.graph.Control()->Stop());
    }
}

TEST(Demultiplexer, DeliversAgainAfterASeekFromTheEnd)
{
    Rig rig(Channel());
    rig.Play();
    const Bytes video = Received(rig.pVideo);
    ASSERT_OK(rig.graph.Control()->Run());
    LONGLONG start = 0;
    ASSERT_OK(rig.pSource->Output().SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, 0));
    EXPECT_GE(rig.pVideo->FlushCount(), 2);
    EXPECT_TRUE(WaitUntil([&] { return Received(rig.pVideo) == video; }));
}

TEST(Demultiplexer, FastPlayDropsAudioAndDividesTheTimes)
{
    Rig rig(Channel());
    EXPECT_HR(E_INVALIDARG, rig.pDemux->put_PlaybackSpeed(0, VARIANT_TRUE));
    EXPECT_HR(S_OK, rig.pDemux->put_PlaybackSpeed(2, VARIANT_TRUE));
    rig.Play();

    const std::vector<TestSample> video = rig.pVideo->Samples();
    ASSERT_EQ(50u, video.size());
    EXPECT_EQ(49 * 200'000, *video.back().start - *video.front().start);
    EXPECT_FALSE(video.front().discontinuity);
    EXPECT_EQ(0u, rig.pAudio->SampleCount());
}

TEST(Demultiplexer, WaitsForAChoiceThatAutomaticModeMakesOnTheCreatingThread)
{
    Rig rig(Channel(L"channel-h264.ts"));
    CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
    ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext}));
    CComQIPtr<IKyDemultiplexer3>(rig.pDemux)->put_AutoProgramMode(VARIANT_TRUE);
    ASSERT_OK(rig.RunAtOnce());

    MSG message{};
    ASSERT_TRUE(GetMessageW(&message, nullptr, WM_USER + 123, WM_USER + 123));
    const auto pPids = ValueOf(ValueOf(rig.pDemux, &IKyDemultiplexer::get_PidList), &IPidList::EnumPid);
    CComPtr<IPidInfo> pAudio;
    EXPECT_HR(S_FALSE, pPids->Skip(2));
    EXPECT_HR(S_OK, pPids->Skip(1));
    ASSERT_HR(S_OK, pPids->Next(1, &pAudio, nullptr));
    const CComQIPtr<IPidInfo3> pInfo(pAudio);
    EXPECT_EQ(0x81, ValueOf(pInfo, &IPidInfo::get_StreamType));
    EXPECT_EQ(L"eng", ValueOf(pInfo, &IPidInfo2::get_Iso639LanguageCode));
    EXPECT_EQ(MediaStreamType_Ac3Audio, ValueOf(pInfo, &IPidInfo3::get_MediaType));
    EXPECT_EQ(0, ValueOf(rig.pDemux, &IKyDemultiplexer::get_VideoPid));

    DispatchMessageW(&message);
    EXPECT_EQ(kVideoPid, ValueOf(rig.pDemux, &IKyDemultiplexer::get_VideoPid));
    EXPECT_EQ(kAudioPid, ValueOf(rig.pDemux, &IKyDemultiplexer::get_AudioPid));
    EXPECT_TRUE(WaitUntil([&] { return rig.pVideo->SampleCount() >= 40; }));
}

TEST(Demultiplexer, OutputsThatWaitForTheAutomaticChoiceEndOnlyWithTheInput)
{
    const wchar_t* name = L"channel-h264.ts";
    Rig rig(Channel(name));
    CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
    ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext})); // So the input waits for the choice.
    CComQIPtr<IKyDemultiplexer3>(rig.pDemux)->put_AutoProgramMode(VARIANT_TRUE);
    ASSERT_OK(rig.RunAtOnce());
    ASSERT_OK(rig.graph.RunToEnd());

    // What came with the tables may be lost before the choice.
    for (const auto& [pSink, kind] : {std::pair(rig.pVideo, "v"), std::pair(rig.pAudio, "a")})
    {
        const Bytes received = Received(pSink);
        const Bytes extracted = Extracted(name, kind);
        EXPECT_EQ(1, pSink->EndOfStreamCount()) << kind;
        EXPECT_GT(received.size(), extracted.size() / 2) << kind;
        EXPECT_TRUE(std::equal(received.rbegin(), received.rend(), extracted.rbegin())) << kind;
    }
}

TEST(Demultiplexer, AutomaticModeThatFindsNoProgrammeEndsItsOutputs)
{
    // The first programme's audio is of a type that the choice does not take, so no choice comes; with every output
    // connected, the input would wait for one for ever.
    const MadeChannel channel(kPat + Pmt("02 E100 F000  87 E101 F000"));
    Rig rig(channel.stream);
    CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
    ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext}));
    CComQIPtr<IKyDemultiplexer3>(rig.pDemux)->put_AutoProgramMode(VARIANT_TRUE);
    ASSERT_OK(rig.RunAtOnce());
    ASSERT_OK(rig.graph.RunToEnd());
    EXPECT_EQ(0, ValueOf(rig.pDemux, &IKyDemultiplexer::get_VideoPid));
    EXPECT_EQ(0u, rig.pVideo->SampleCount());
    EXPECT_EQ(0u, rig.pAudio->SampleCount());
    EXPECT_OK(rig.graph.Control()->Stop());
}

TEST(Demultiplexer, TeletextAloneReleasesTheInput)
{
    Bytes teletext;
    for (int count = 0; count < 300; ++count)
        teletext = std::move(teletext) + Packet(0x102, false, Hex("'page'"), count);
    const Bytes pmt = SectionPackets(0x1000, {Section(0x02, 5, Hex("E100 F000  06 E102 F002 5600"))});

    Rig rig(kPat + pmt + Packet(0x1FFF, false, {}) + Bytes(5000) + teletext);
    CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
    ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext}));
    ASSERT_OK(rig.graph.Control()->Run());

    long code = 0;
    ASSERT_TRUE(WaitUntil([&] {
        LONG_PTR first = 0, second = 0;
        CComQIPtr<IMediaEvent>(rig.graph.Get())->GetEvent(&code, &first, &second, 0);
        return code == EC_KY_NEW_TRANSPORT_STREAM;
    }));
    EXPECT_HR(S_OK, rig.pDemux->put_TeletextPid(0x102));
    EXPECT_TRUE(WaitUntil([&] { return Received(pTeletext) == teletext; }));
}

TEST(Demultiplexer, DeselectingTheStreamThatHoldsTheInputReleasesIt)
{
    Rig rig(Channel(L"channel-mpeg2.ts", 20));
    rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, 0, 0x102);
    ASSERT_OK(rig.graph.Control()->Pause());
    EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount / 2);

    rig.pDemux->put_VideoPid(0);
    EXPECT_TRUE(WaitUntil([&] { return rig.pSource->Output().SentCount() > rig.pieceCount / 2; }));
}

TEST(Demultiplexer, RatingsAndCaptionsFollowTheProgrammeOnAir)
{
    const auto base = [](const Bytes& section) { return SectionPackets(0x1FFB, {section}); };
    const auto timeIs = [&](const char* seconds) { return base(Section(0xCD, 0, Hex("00") + Hex(seconds) + Hex("12 6000"))); };
    const auto event = [](const char* start, const char* rating, const char* description, const Bytes& more) {
        const Bytes advisory = Hex("87") + Counted(Hex("C1 01 01") + Hex(rating) + Counted(AtscText(description)));
        return Hex("C001") + Hex(start) + Hex("C000FF 00 F0") + Counted(advisory + more);
    };
    const Bytes events = event("00001000", "00 F1", "TV-G", {}) +
                         event("00001100", "07 F5", "R", Hex("86 07 E1 'spa' C2 BFFF"));
    const Bytes eit = SectionPackets(0x1D00, {Section(0xCB, 9, Hex("00 02") + events)});
    const Bytes otherChannel = SectionPackets(0x1D00, {Section(0xCB, 8, Hex("00 01") + event("00001000", "00 F6", "X", {}))});

    Rig rig(kPat + SectionPackets(0x1000, {Section(0x02, 5, Hex("E100 F000  02 E100 F000  81 E101 F000"))}) +
            base(Section(0xC7, 0, Hex("00 0001  0100 FD00 E0 00000010 F000  F000"))) +
            base(Section(0xC8, 1, Hex("00 01") + Bytes(14) + Hex("F02C02 04 00000000 0001 0005 0DC2 0009 FC00 FC00"))) +
            base(Section(0xCA, 0xFF01,
                         Hex("00") + Counted(AtscText("US")) + Hex("01") + Counted(AtscText("MPAA")) + Hex("F1") +
                             Counted(AtscText("G")) + Counted(AtscText("General")) + Hex("FC00"))) +
            timeIs("00001010") + otherChannel + eit + timeIs("000010FF") + eit + timeIs("00001100") + eit);
    const auto pRecorder = Make<AdvisoryRecorder>();
    rig.pDemux->put_ContentAdvisoryCallback(pRecorder);
    rig.Play();

    EXPECT_THAT(pRecorder->advisories, ElementsAre(std::tuple(L"TV-G", 0, 1), std::tuple(L"R", 7, 5)));

    const CComQIPtr<IRatingRegionTable> pTable(rig.pDemux);
    CComPtr<IRatingRegionTableDimension> pDimension;
    EXPECT_EQ(L"US", ValueOf(pTable, &IRatingRegionTable::get_RatingRegionName));
    EXPECT_HR(E_INVALIDARG, pTable->get_Dimension(1, &pDimension));
    ASSERT_OK(pTable->get_Dimension(0, &pDimension));
    EXPECT_EQ(L"General", ValueOf(ValueOf(pDimension, &IRatingRegionTableDimension::get_Value, 0),
                                  &IRatingRegionTableDimensionValue::get_RatingValueText));

    const auto pService = ValueOf(CComQIPtr<ICaptionService>(rig.pDemux), &ICaptionService::get_Service, 0);
    EXPECT_EQ(L"spa", ValueOf(pService, &ICaptionServiceData::get_Language));
    EXPECT_EQ(2, ValueOf(pService, &ICaptionServiceData::get_ServiceNumber));
    EXPECT_TRUE(ValueOf(pService, &ICaptionServiceData::get_EasyReader));
}

TEST(Demultiplexer, ReleasedOnAnotherThreadLeavesNoWindowAndIgnoresLateMessages)
{
    CComPtr<IBaseFilter> pFilter = NewDemultiplexer();
    HWND hWnd = nullptr;
    while ((hWnd = FindWindowExW(HWND_MESSAGE, hWnd, nullptr, L"KyDemultiplexer Window")) &&
           GetWindowThreadProcessId(hWnd, nullptr) != GetCurrentThreadId())
    {
    }
    ASSERT_TRUE(PostMessageW(hWnd, WM_USER + 123, 0, 0));
    std::thread([&] { pFilter.Release(); }).join();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(hWnd); }));
}

TEST(Demultiplexer, OutputsOfferTheirOneTypeAndRefuseANegativePosition)
{
    CComPtr<IBaseFilter> pFilter;
    ASSERT_OK(Demultiplexer::CFilter::CreateInstance(&pFilter));
    for (int index = 1; index <= 3; ++index)
    {
        CBasePin* pPin = static_cast<CBaseFilter*>(pFilter.p)->GetPin(index);
        CMediaType type;
        EXPECT_HR(S_OK, pPin->GetMediaType(0, &type));
        EXPECT_HR(VFW_S_NO_MORE_ITEMS, pPin->GetMediaType(1, &type));
        EXPECT_HR(E_INVALIDARG, pPin->GetMediaType(-1, &type));
    }
}

TEST(StreamTypes, DescriptorsOverruleTheStreamType)
{
    const std::tuple<uint8_t, const char*, MediaStreamType> cases[] = {
        {0x01, "", MediaStreamType_Mpeg1Video},         {0x02, "2800", MediaStreamType_H264Video},
        {0x02, "2800 1B00", MediaStreamType_Mpeg4Video}, {0x03, "1C00", MediaStreamType_AacAudio},
        {0x04, "1C00 6A00", MediaStreamType_Ac3Audio},  {0x1B, "1B00", MediaStreamType_H264Video},
        {0x06, "5600", MediaStreamType_Teletext},       {0x06, "6A00 0300", MediaStreamType_Mpeg2Audio},
        {0x0F, "", MediaStreamType_Unknown}};
    for (const auto& [streamType, descriptors, expected] : cases)
    {
        const Bytes bytes = Hex(descriptors);
        ByteReader reader(bytes);
        CPmtStream stream{streamType};
        stream.descriptors.ReadLoop(reader, bytes.size());
        EXPECT_EQ(expected, Demultiplexer::Classify(stream)) << int{streamType} << ' ' << descriptors;
    }
}

TEST(DemultiplexerLog, WritesTheLevelsUpToItsThreshold)
{
    const auto path = TempDir() / L"demultiplexer.log";
    const UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, 0, nullptr));
    Demultiplexer::CLogFile log({.threshold = 5, .hFile = file.get()});
    log.Log(4, L"kept");
    log.Log(6, L"dropped");

    const Bytes written = ReadFileBytes(path);
    EXPECT_THAT(std::string(ByteReader(written).Chars(written.size())),
                testing::MatchesRegex("\\d\\d:\\d\\d:\\d\\d \\[0x\\w+ 0x\\w+\\] \\[Level 4\\]: kept\r\n"));
}
