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
#include "TransportStream/Demultiplexer/SampleAllocator.h"
#include "TransportStream/Demultiplexer/StreamTypes.h"
#include "TransportStream/Psi/TsPacketHeader.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <ranges>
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

// What the TV source's buffers hold: several of the slices in which the demultiplexer takes its input.
constexpr size_t kSourcePiece = 94'000;
static_assert(kSourcePiece > 3 * Demultiplexer::CTsDemultiplexer::kInputSlice);

// The stream in pieces of the given size, or by default in odd pieces, each smaller than a slice.
std::vector<TestSample> Pieces(const Bytes& stream, size_t size = 0)
{
    std::vector<TestSample> pieces;
    for (ByteReader reader(stream); !reader.Empty();)
    {
        const size_t wanted = size ? size : 997 + pieces.size() % 7 * 1301;
        const std::string_view piece = reader.Chars(std::min(wanted, reader.Remaining()));
        pieces.push_back({{piece.begin(), piece.end()}, 0, 1});
    }
    return pieces;
}

// Stops before the piece of the given index until it is opened, so that whatever the test does meanwhile comes before
// the rest of the stream. Without an index it never stops.
class CGatedSource : public CSource
{
public:
    static constexpr size_t kNoGate = SIZE_MAX;

    explicit CGatedSource(std::vector<TestSample> pieces, size_t gateAt = kNoGate) : CSource(CLSID_NULL)
    {
        AddPin<CPin>(*this, std::move(pieces), gateAt);
    }

    void Open() { static_cast<CPin*>(GetPin(0))->Open(); }
    CTestSourcePin& Output() const { return *static_cast<CPin*>(GetPin(0)); }

private:
    class CPin : public CTestSourcePin
    {
    public:
        CPin(CSource& filter, std::vector<TestSample> pieces, size_t gateAt)
            : CTestSourcePin(filter, {CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT)}, std::move(pieces)),
              m_gateAt(gateAt)
        {
        }

        void Open()
        {
            const std::scoped_lock lock(m_gateLock);
            m_bOpen = true;
            m_opened.notify_all();
        }

    protected:
        HRESULT FillBuffer(IMediaSample* pSample) override
        {
            if (SentCount() == m_gateAt)
            {
                std::unique_lock lock(m_gateLock);
                m_opened.wait_for(lock, kTimeout, [this] { return m_bOpen; });
            }
            return CTestSourcePin::FillBuffer(pSample);
        }

    private:
        const size_t m_gateAt;
        std::mutex m_gateLock;
        std::condition_variable m_opened;
        bool m_bOpen = false;
    };
};

// The demultiplexer between a source that gives the stream in pieces and a sink for each output.
struct Rig
{
    explicit Rig(const Bytes& stream, size_t pieceSize = 0, TestGraph::Timing timing = TestGraph::Unclocked)
        : Rig(Pieces(stream, pieceSize), timing)
    {
    }

    // The source stops before the piece of the index given, until it is opened.
    explicit Rig(const std::vector<TestSample>& pieces, TestGraph::Timing timing = TestGraph::Unclocked,
                 size_t gateAt = CGatedSource::kNoGate)
        : graph(timing)
    {
        pSource = graph.Add<CGatedSource>(pieces, gateAt);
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

    // Until the input's thread waits in its hold, however long the source takes to get there. Gives the number of
    // pieces sent by then.
    size_t WaitUntilInputIsHeld() const
    {
        const auto* pFilter = dynamic_cast<const Demultiplexer::CFilter*>(Filter().p);
        EXPECT_TRUE(pFilter && WaitUntil([&] { return pFilter->IsInputWaiting(); }));
        return pSource->Output().SentCount();
    }

    TestGraph graph;
    CGatedSource* pSource;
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

using TimeAndSize = std::pair<std::optional<REFERENCE_TIME>, size_t>;

// ffmpeg's video packets: their presentation times, in 100 ns units, and sizes.
std::vector<TimeAndSize> VideoPackets(const wchar_t* name)
{
    const Bytes listing = RunFfmpeg(MediaFile(name), "-copyts -map 0:v -c copy -f framecrc");
    std::istringstream lines(std::string(ByteReader(listing).Chars(listing.size())));
    std::vector<TimeAndSize> packets;
    for (std::string line; std::getline(lines, line);)
    {
        long long pts = 0;
        long long size = 0;
        if (std::sscanf(line.c_str(), "0, %*d, %lld, %*d, %lld", &pts, &size) == 2)
            packets.emplace_back(pts * 1000 / 9, static_cast<size_t>(size));
    }
    return packets;
}

std::vector<TimeAndSize> TimesAndSizes(const std::vector<TestSample>& samples)
{
    std::vector<TimeAndSize> result;
    for (const TestSample& sample : samples)
        result.emplace_back(sample.start, sample.data.size());
    return result;
}

// What a sample carries beside its bytes.
using Shape = std::tuple<size_t, std::optional<REFERENCE_TIME>, bool, bool>;

std::vector<Shape> Shapes(const std::vector<TestSample>& samples)
{
    std::vector<Shape> shapes;
    for (const TestSample& sample : samples)
        shapes.emplace_back(sample.data.size(), sample.start, sample.syncPoint, sample.discontinuity);
    return shapes;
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

// Makes a call of its own at the first change, on the thread and under the locks that the change comes with.
class CCallingCallback : public CComObjectRootEx<CComMultiThreadModel>, public IContentAdvisoryCallback
{
public:
    BEGIN_COM_MAP(CCallingCallback)
        COM_INTERFACE_ENTRY(IContentAdvisoryCallback)
    END_COM_MAP()

    STDMETHODIMP ValueChanged(IContentAdvisory*) override
    {
        if (!std::exchange(m_bCalled, true))
            result = call();
        return S_OK;
    }

    std::function<HRESULT()> call;
    std::optional<HRESULT> result;

private:
    bool m_bCalled = false;
};

// Holds on to the last buffers it was given, as a decoder that works ahead does, and checks that what they show has not
// changed by the time it lets them go.
class CHoldingSink : public WithInterfaces<CBaseFilter, IAMFilterMiscFlags>
{
public:
    struct Received
    {
        Bytes bytes; // End to end.
        bool bChanged = false;
        size_t buffers = 0;
        size_t lent = 0; // Buffers of the demultiplexer's own allocator that showed a sample, of just its size.
    };

    CHoldingSink() : WithInterfaces(CLSID_NULL) { AddPin<CPin>(*this); }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // The last buffers are let go here.
    Received Take() { return static_cast<CPin*>(GetPin(0))->Take(); }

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
            const bool bLent = dynamic_cast<Demultiplexer::CSampleAllocator*>(Allocator()) &&
                               pSample->GetSize() == pSample->GetActualDataLength() &&
                               pSample->GetSize() < static_cast<LONG>(kLargestSampleSize);
            const std::scoped_lock lock(m_lock);
            m_held.emplace_back(pSample, Bytes(std::as_bytes(data).begin(), std::as_bytes(data).end()));
            m_received.bytes = std::move(m_received.bytes) + m_held.back().second;
            ++m_received.buffers;
            m_received.lent += bLent;
            if (m_held.size() > kHeld)
                LetGo();
            return S_OK;
        }

        Received Take()
        {
            const std::scoped_lock lock(m_lock);
            while (!m_held.empty())
                LetGo();
            return std::exchange(m_received, {});
        }

    private:
        // Fewer than the demultiplexer's pin has buffers.
        static constexpr size_t kHeld = 6;

        void LetGo()
        {
            const std::span<const BYTE> data = SampleData(m_held.front().first);
            m_received.bChanged |= !std::ranges::equal(std::as_bytes(data), m_held.front().second);
            m_held.pop_front();
        }

        std::mutex m_lock;
        std::deque<std::pair<CComPtr<IMediaSample>, Bytes>> m_held;
        Received m_received;
    };
};

// Stops the first sample or end that comes after Hold() at its door: the pin that gives it has done all it does before
// the call, which has yet to arrive. Opened, the door lets the call arrive, and it finds the sink flushing or not.
class CDoorSink : public WithInterfaces<CBaseFilter, IAMFilterMiscFlags>
{
public:
    enum class Held
    {
        Nothing,
        Sample,
        End
    };

    class CPin : public CRenderedInputPin
    {
    public:
        explicit CPin(CBaseFilter& filter) : CRenderedInputPin(filter, L"Input") {}
        HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }

        void Hold(Held what) { m_held = what; }
        bool IsHolding() const { return m_bHolding; }
        int FlushesWhileHolding() const { return m_flushesWhileHolding; } // Begun.
        bool TookTheHeld() const { return m_bTookTheHeld; }
        int EndCount() const { return m_endCount; }

        void Open()
        {
            const std::scoped_lock lock(m_doorLock);
            m_bOpen = true;
            m_opened.notify_all();
        }

        STDMETHODIMP Receive(IMediaSample* pSample) override
        {
            const bool bHeld = PassDoor(Held::Sample);
            if (const HRESULT hr = CRenderedInputPin::Receive(pSample); hr != S_OK)
                return hr;
            if (bHeld)
                m_bTookTheHeld = true;
            return S_OK;
        }

        STDMETHODIMP EndOfStream() override
        {
            const bool bHeld = PassDoor(Held::End);
            if (const HRESULT hr = CRenderedInputPin::EndOfStream(); hr != S_OK)
                return hr;
            if (bHeld)
                m_bTookTheHeld = true;
            ++m_endCount;
            return S_OK;
        }

        STDMETHODIMP BeginFlush() override
        {
            if (m_bHolding)
                ++m_flushesWhileHolding;
            return CRenderedInputPin::BeginFlush();
        }

    private:
        // True for the call that was held.
        bool PassDoor(Held what)
        {
            Held expected = what;
            if (!m_held.compare_exchange_strong(expected, Held::Nothing))
                return false;
            std::unique_lock lock(m_doorLock);
            m_bHolding = true;
            m_opened.wait_for(lock, kTimeout, [this] { return m_bOpen; });
            return true;
        }

        std::atomic<Held> m_held = Held::Nothing;
        std::atomic<bool> m_bHolding = false;
        std::atomic<int> m_flushesWhileHolding = 0;
        std::atomic<bool> m_bTookTheHeld = false;
        std::atomic<int> m_endCount = 0;
        std::mutex m_doorLock;
        std::condition_variable m_opened;
        bool m_bOpen = false;
    };

    CDoorSink() : WithInterfaces(CLSID_NULL) { AddPin<CPin>(*this); }
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    CPin& Input() { return *static_cast<CPin*>(GetPin(0)); }
};

// The message in which the filter's window gets the automatic choice.
constexpr UINT kChoiceMessage = WM_USER + 123;

// Takes the window's message from this thread's queue before it is dispatched. False on time-out.
bool TakeChoiceMessage(MSG& message)
{
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!PeekMessageW(&message, nullptr, kChoiceMessage, kChoiceMessage, PM_REMOVE))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_POSTMESSAGE);
    }
    return true;
}

const Bytes kPat = SectionPackets(0, {Section(0x00, 1, Hex("0000 E010 0005 F000"))});

constexpr long kTeletextPid = 0x102;
constexpr long kOtherAudioPid = 0x104;

Bytes Pmt(const char* streams, bool bGoodCrc = true, uint8_t version = 0)
{
    Bytes section = Section(0x02, 5, Hex("E100 F000") + Hex(streams), 0, 0, version);
    if (!bGoodCrc)
        section.back() ^= std::byte{1};
    return SectionPackets(0x1000, {section});
}

// Pictures of MPEG-2 video, each with a frame of audio on two PIDs and a teletext packet. Before each picture comes
// what `before` gives for its index and the length of the stream so far.
struct MadeChannel
{
    MadeChannel(int count, const std::function<Bytes(int index, size_t offset)>& before)
    {
        uint8_t videoCounter = 0;
        uint8_t audioCounter = 0;
        uint8_t otherCounter = 0;
        for (int index = 0; index < count; ++index)
        {
            stream = std::move(stream) + before(index, stream.size());
            const Bytes picture = Hex("000001B3") + Bytes(400 + index % 50, std::byte(index));
            const Bytes frame(200 + index % 50, std::byte(0x80 | index));
            const Bytes otherFrame(150 + index % 50, std::byte(0x40 | index));
            const Bytes page = Packet(kTeletextPid, false, Hex("'page'"), index);
            const auto pts = static_cast<uint32_t>(9000 + index * 3600);
            videoAt.emplace_back(stream.size(), picture);
            stream = std::move(stream) + PesPackets(kVideoPid, 0xE0, pts, picture, videoCounter) +
                     PesPackets(kAudioPid, 0xC0, pts, frame, audioCounter);
            otherAudio.emplace_back(stream.size(), otherFrame);
            stream = std::move(stream) + PesPackets(kOtherAudioPid, 0xC1, pts, otherFrame, otherCounter) + page;
            pictures.push_back(picture);
            frames.push_back(frame);
            video = std::move(video) + picture;
            audio = std::move(audio) + frame;
            teletext = std::move(teletext) + page;
        }
    }

    // Thirty pictures, with the tables before the picture of the given index.
    explicit MadeChannel(const Bytes& tables, int tablesAt = 0, int count = 30)
        : MadeChannel(count, [&](int index, size_t) { return index == tablesAt ? tables : Bytes(); })
    {
    }

    // The pictures, or the frames of the other audio, whose packets begin at or after the offset, end to end.
    Bytes VideoFrom(size_t offset) const { return From(videoAt, offset); }
    Bytes OtherAudioFrom(size_t offset) const { return From(otherAudio, offset); }

    // The presentation time of each picture, in 100 ns units, as the demultiplexer gives it from the first.
    static REFERENCE_TIME TimeOf(size_t index) { return (9000 + index * 3600) * 1000 / 9; }

    Bytes stream;
    std::vector<Bytes> pictures;
    std::vector<Bytes> frames; // Of the audio.
    Bytes video;
    Bytes audio;
    std::vector<std::pair<size_t, Bytes>> videoAt;    // Each picture with the offset of its first packet.
    std::vector<std::pair<size_t, Bytes>> otherAudio; // Each frame with the offset of its first packet.
    Bytes teletext;

private:
    static Bytes From(const std::vector<std::pair<size_t, Bytes>>& units, size_t offset)
    {
        Bytes joined;
        for (const auto& [start, unit] : units)
        {
            if (start >= offset)
                joined = std::move(joined) + unit;
        }
        return joined;
    }
};

// The index of the first piece that begins at or after the given picture, and the number of pictures, each with its
// frame of audio, that begin at or after that piece.
std::pair<size_t, size_t> GateBefore(const std::vector<TestSample>& pieces, const MadeChannel& channel, size_t picture)
{
    size_t gateAt = 0;
    size_t gateOffset = 0;
    while (gateOffset < channel.videoAt[picture].first)
        gateOffset += pieces[gateAt++].data.size();
    const auto after =
        std::ranges::count_if(channel.videoAt, [&](const auto& unit) { return unit.first >= gateOffset; });
    return {gateAt, static_cast<size_t>(after)};
}

Bytes OnAtscBase(const Bytes& section)
{
    return SectionPackets(0x1FFB, {section});
}

Bytes SystemTime(const char* seconds)
{
    return OnAtscBase(Section(0xCD, 0, Hex("00") + Hex(seconds) + Hex("12 6000")));
}

// An event of 0xFF seconds rated in one dimension of region 1.
Bytes RatedEvent(const char* start, const char* rating, const char* description, const Bytes& more = {})
{
    const Bytes advisory = Hex("87") + Counted(Hex("C1 01 01") + Hex(rating) + Counted(AtscText(description)));
    return Hex("C001") + Hex(start) + Hex("C000FF 00 F0") + Counted(advisory + more);
}

// The events of one source, on the PID that the guide names.
Bytes Events(uint16_t sourceId, uint8_t count, const Bytes& events)
{
    return SectionPackets(0x1D00, {Section(0xCB, sourceId, Hex("00") + Bytes(1, std::byte(count)) + events)});
}

// The guide, which names the events' PID, and a channel table that gives the program 5 the source 9.
const Bytes kGuide =
    OnAtscBase(Section(0xC7, 0, Hex("00 0001  0100 FD00 E0 00000010 F000  F000"))) +
    OnAtscBase(Section(0xC8, 1, Hex("00 01") + Bytes(14) + Hex("F02C02 04 00000000 0001 0005 0DC2 0009 FC00 FC00")));

// In the second slice of the first of the TV source's pieces.
constexpr size_t kEventAt = 30'000;

// Two hundred pictures with their tables and an event whose rating the content-advisory callback gets: the event comes
// with the first picture at or after kEventAt.
MadeChannel ChannelWithAnEvent()
{
    const Bytes tables = kPat + Pmt("02 E100 F000  04 E101 F000  04 E104 F000") + kGuide + SystemTime("00001010");
    bool bEventPlaced = false;
    return MadeChannel(200, [&](int index, size_t offset) {
        if (index == 0)
            return tables;
        if (offset < kEventAt || std::exchange(bEventPlaced, true))
            return Bytes();
        return Events(9, 1, RatedEvent("00001000", "00 F1", "TV-G"));
    });
}
} // namespace

// In the TV source's pieces a piece spans several of the slices in which the input is taken, and a piece of the larger
// file ends within a picture.
TEST(Demultiplexer, DeliversWhatFfmpegExtractsInPiecesOfAnySize)
{
    const std::tuple<const wchar_t*, GUID, GUID> channels[] = {
        {L"channel-mpeg2.ts", MEDIASUBTYPE_MPEG2_VIDEO, MEDIASUBTYPE_MPEG1Payload},
        {L"channel-h264.ts", FourCCSubtype(MAKEFOURCC('H', '2', '6', '4')), MEDIASUBTYPE_DOLBY_AC3}};
    for (const auto& [name, videoSubtype, audioSubtype] : channels)
    {
        std::vector<std::vector<Shape>> shapes;
        for (const size_t pieceSize : {size_t{0}, kSourcePiece})
        {
            Rig rig(Channel(name), pieceSize);
            rig.Play();
            EXPECT_TRUE(Extracted(name, "v") == Received(rig.pVideo)) << pieceSize;
            EXPECT_TRUE(Extracted(name, "a") == Received(rig.pAudio)) << pieceSize;

            const std::vector<TestSample> video = rig.pVideo->Samples();
            const std::vector<TestSample> audio = rig.pAudio->Samples();
            EXPECT_EQ(VideoPackets(name), TimesAndSizes(video)) << pieceSize;
            EXPECT_EQ(1, std::ranges::count(video, true, &TestSample::discontinuity)) << pieceSize;
            EXPECT_EQ(videoSubtype, video.at(0).newType.value().subtype);
            EXPECT_EQ(audioSubtype, audio.at(0).newType.value().subtype);
            shapes.push_back(Shapes(video));
            shapes.push_back(Shapes(audio));
        }
        EXPECT_EQ(shapes[0], shapes[2]);
        EXPECT_EQ(shapes[1], shapes[3]);
    }
}

// Captures of broadcasts, which stay out of the repository, where QV_CAPTURES names them: "VIDEO,AUDIO@FILE" for each,
// separated by semicolons, the PIDs in hexadecimal and 0 for a stream that is not delivered. What comes before a
// capture's first tables is not delivered, and what ffmpeg extracts may lack first pieces that the demultiplexer
// rightly delivers; their ends are the same.
TEST(Demultiplexer, CapturesEndWithEveryStreamsBytes)
{
    const wchar_t* captures = _wgetenv(L"QV_CAPTURES");
    if (!captures)
        GTEST_SKIP() << "No captures named";
    std::wistringstream list(captures);
    for (std::wstring entry; std::getline(list, entry, L';');)
    {
        const size_t at = entry.find(L'@');
        ASSERT_NE(std::wstring::npos, at) << "VIDEO,AUDIO@FILE";
        const std::wstring file = entry.substr(at + 1);
        long lVideoPid = 0;
        long lAudioPid = 0;
        ASSERT_EQ(2, swscanf(entry.c_str(), L"%lx,%lx", &lVideoPid, &lAudioPid)) << "VIDEO,AUDIO@FILE";

        Rig rig(ReadFileBytes(file), kSourcePiece);
        rig.pDemux->put_VideoAudioTeletextPids(lVideoPid, lAudioPid, 0);
        ASSERT_OK(rig.RunAtOnce());
        ASSERT_OK(rig.graph.RunToEnd());
        for (const auto& [pSink, lPid] : {std::pair(rig.pVideo, lVideoPid), std::pair(rig.pAudio, lAudioPid)})
        {
            if (lPid == 0)
                continue;
            const Bytes received = Received(pSink);
            const Bytes extracted = RunFfmpeg(file, "-map 0:i:" + std::to_string(lPid) + " -c copy -f data");
            const size_t common = std::min(received.size(), extracted.size());
            EXPECT_GT(common, extracted.size() / 2) << lPid;
            EXPECT_TRUE(std::equal(received.end() - common, received.end(), extracted.end() - common))
                << lPid << ": " << received.size() << " bytes, ffmpeg " << extracted.size();
        }
    }
}

// After a lead without a sync byte every packet lies across two pieces, and across two slices within a piece.
TEST(Demultiplexer, PacketsCutAcrossPiecesAndSlicesArriveWhole)
{
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"), 0, 600);
    const Bytes stream = Bytes(100) + channel.stream;
    ASSERT_GT(stream.size(), 4 * kSourcePiece);

    std::vector<std::vector<Shape>> shapes;
    for (const size_t pieceSize : {size_t{0}, kSourcePiece})
    {
        Rig rig(stream, pieceSize);
        CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
        ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext}));
        rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, kTeletextPid);
        EXPECT_OK(rig.RunAtOnce());
        ASSERT_OK(rig.graph.RunToEnd());

        EXPECT_TRUE(Received(rig.pVideo) == channel.video) << pieceSize;
        EXPECT_TRUE(Received(rig.pAudio) == channel.audio) << pieceSize;
        EXPECT_TRUE(Received(pTeletext) == channel.teletext) << pieceSize;
        const std::vector<TestSample> video = rig.pVideo->Samples();
        ASSERT_EQ(channel.pictures.size(), video.size()) << pieceSize;
        for (size_t index = 0; index < video.size(); ++index)
        {
            EXPECT_EQ(channel.pictures[index].size(), video[index].data.size()) << index;
            EXPECT_EQ(MadeChannel::TimeOf(index), video[index].start) << index;
            EXPECT_TRUE(video[index].syncPoint) << index;
        }
        shapes.push_back(Shapes(video));
        shapes.push_back(Shapes(rig.pAudio->Samples()));
    }
    EXPECT_EQ(shapes[0], shapes[2]);
    EXPECT_EQ(shapes[1], shapes[3]);
}

// The host's callback runs between two slices of a piece, so that its change takes effect with the next slice: the new
// audio begins with the first frame whose packets all come after the slice in which the callback's event arrived.
TEST(Demultiplexer, ChangeBetweenSlicesOfAPieceTakesEffectWithTheNextSlice)
{
    const MadeChannel channel = ChannelWithAnEvent();
    constexpr size_t kSlice = Demultiplexer::CTsDemultiplexer::kInputSlice;
    const size_t changedAt = (kEventAt / kSlice + 1) * kSlice;

    class CSwitchingCallback : public CComObjectRootEx<CComMultiThreadModel>, public IContentAdvisoryCallback
    {
    public:
        BEGIN_COM_MAP(CSwitchingCallback)
            COM_INTERFACE_ENTRY(IContentAdvisoryCallback)
        END_COM_MAP()

        STDMETHODIMP ValueChanged(IContentAdvisory*) override { return pDemux->put_AudioPid(kOtherAudioPid); }

        IKyDemultiplexer* pDemux = nullptr; // Which holds this.
    };

    Rig rig(channel.stream, kSourcePiece);
    const auto pCallback = Make<CSwitchingCallback>();
    pCallback->pDemux = rig.pDemux;
    rig.pDemux->put_ContentAdvisoryCallback(pCallback);
    rig.Play();

    EXPECT_EQ(kOtherAudioPid, ValueOf(rig.pDemux, &IKyDemultiplexer::get_AudioPid));
    EXPECT_EQ(2, rig.pAudio->FlushCount()) << "One for the first choice, one for the change";
    EXPECT_TRUE(Received(rig.pVideo) == channel.video);

    // Nothing of the first audio, not even a frame that was on its way downstream as the flush came.
    EXPECT_TRUE(Received(rig.pAudio) == channel.OtherAudioFrom(changedAt));
}

// The callback may also flush the input, as a seek upstream does on the thread that asks for it: the rest of the piece
// then belongs before the flush, and the outputs go on with the next. A stop would wait for the pins' threads, which
// wait for the locks that the callback's thread holds: it fails at once, and the stream plays on.
TEST(Demultiplexer, CallbackThatFlushesTheInputDropsTheRestOfThePieceAndOneThatStopsFails)
{
    const MadeChannel channel = ChannelWithAnEvent();
    const auto flushInput = [](IBaseFilter* pFilter) {
        CComPtr<IPin> pInput;
        RETURN_IF_FAILED(pFilter->FindPin(L"Input", &pInput));
        RETURN_IF_FAILED(pInput->BeginFlush());
        return pInput->EndFlush();
    };

    // A lead that has the slice after which the callback flushes end in a picture's first packet, and the next piece
    // begin within another packet: the two parts, which fill a packet, would make one of old and new bytes.
    constexpr size_t kSlice = Demultiplexer::CTsDemultiplexer::kInputSlice;
    constexpr size_t kSliceEnd = (kEventAt / kSlice + 1) * kSlice;
    constexpr size_t kCutAfter = 100;
    const auto cut = std::ranges::find_if(channel.videoAt | std::views::reverse,
                                          [&](const auto& picture) { return picture.first + kCutAfter <= kSliceEnd; });
    const size_t cuttingLead = kSliceEnd - kCutAfter - cut->first;

    const struct
    {
        const char* name;
        std::function<HRESULT(IBaseFilter*)> call;
        HRESULT expected;
        size_t lead;      // Bytes before the stream.
        size_t videoFrom; // The offset in the stream from which the video arrives whole.
    } cases[] = {
        {"a flush of the input", flushInput, S_OK, 0, kSourcePiece},
        {"a flush of the input within a packet", flushInput, S_OK, cuttingLead, kSourcePiece - cuttingLead},
        {"a stop", [](IBaseFilter* pFilter) { return pFilter->Stop(); }, HRESULT_FROM_WIN32(ERROR_POSSIBLE_DEADLOCK), 0,
         0},
    };
    for (const auto& test : cases)
    {
        Rig rig(Bytes(test.lead) + channel.stream, kSourcePiece);
        const auto pCallback = Make<CCallingCallback>();
        pCallback->call = [&] { return test.call(rig.Filter()); };
        rig.pDemux->put_ContentAdvisoryCallback(pCallback);
        rig.Play();
        EXPECT_EQ(test.expected, pCallback->result) << test.name;
        EXPECT_TRUE(Received(rig.pVideo) == channel.VideoFrom(test.videoFrom)) << test.name;
        EXPECT_EQ(1, rig.pVideo->EndOfStreamCount()) << test.name;
        EXPECT_OK(rig.graph.Control()->Stop()) << test.name;
    }
}

// A host in a single-threaded apartment gets the callback through its proxy, on its own thread, while the input's
// thread waits for the call: a stop of the filter there returns at once, and the graph stops afterwards.
TEST(Demultiplexer, CallbackInAnotherApartmentMayStopTheFilter)
{
    const MadeChannel channel = ChannelWithAnEvent();
    Rig rig(channel.stream, kSourcePiece);
    std::promise<std::pair<DWORD, IStream*>> marshalled; // The stream is released as it is read.
    std::promise<HRESULT> stopped;
    std::thread apartment([&] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        {
            const auto pCallback = Make<CCallingCallback>();
            pCallback->call = [&] {
                const HRESULT hr = rig.Filter()->Stop();
                stopped.set_value(hr);
                return hr;
            };
            CComPtr<IStream> pStream;
            EXPECT_OK(CoMarshalInterThreadInterfaceInStream(__uuidof(IContentAdvisoryCallback), pCallback, &pStream));
            marshalled.set_value({GetCurrentThreadId(), pStream.Detach()});
            for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;)
                DispatchMessageW(&message);
        }
        CoUninitialize();
    });
    const auto [apartmentThread, pStream] = marshalled.get_future().get();
    const ScopeExit leave([&] {
        PostThreadMessageW(apartmentThread, WM_QUIT, 0, 0);
        apartment.join();
    });
    CComPtr<IContentAdvisoryCallback> pProxy;
    ASSERT_OK(CoGetInterfaceAndReleaseStream(pStream, IID_PPV_ARGS(&pProxy)));
    ASSERT_OK(rig.pDemux->put_ContentAdvisoryCallback(pProxy));

    rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0); // The programme whose rating counts.
    ASSERT_OK(rig.RunAtOnce());
    std::future<HRESULT> stop = stopped.get_future();
    ASSERT_EQ(std::future_status::ready, stop.wait_for(kTimeout));
    EXPECT_HR(S_OK, stop.get());
    EXPECT_OK(rig.graph.Control()->Stop());
    OAFilterState state = State_Running;
    EXPECT_HR(S_OK, rig.graph.Control()->GetState(static_cast<LONG>(kTimeout.count()), &state));
    EXPECT_EQ(State_Stopped, state);
    EXPECT_OK(rig.pDemux->put_ContentAdvisoryCallback(nullptr));
}

// The window applies the choice while the input works through a piece of many slices, or at the latest before the
// next piece, as the input, with every output connected, waits for it. Wherever it lands, the outputs carry whole
// pictures and frames from there on, to the end.
TEST(Demultiplexer, AutomaticChoiceDuringALargePieceDeliversWholeSamplesFromThen)
{
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"), 0, 1500);
    const size_t firstPiece = channel.stream.size() - 100 * kTsPacketSize;
    const auto pieces = Pieces(channel.stream, firstPiece);
    ASSERT_EQ(2u, pieces.size());
    ASSERT_GT(firstPiece, 50 * Demultiplexer::CTsDemultiplexer::kInputSlice);

    Rig rig(pieces);
    CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
    ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext}));
    CComQIPtr<IKyDemultiplexer3>(rig.pDemux)->put_AutoProgramMode(VARIANT_TRUE);
    ASSERT_OK(rig.RunAtOnce());
    ASSERT_OK(rig.graph.RunToEnd());

    const std::vector<TestSample> video = rig.pVideo->Samples();
    ASSERT_FALSE(video.empty());
    const size_t first = channel.pictures.size() - video.size();
    for (size_t index = 0; index < video.size(); ++index)
        EXPECT_TRUE(Bytes(std::as_bytes(std::span(video[index].data)).begin(),
                          std::as_bytes(std::span(video[index].data)).end()) == channel.pictures[first + index])
            << index;
    const Bytes audio = Received(rig.pAudio);
    ASSERT_FALSE(audio.empty());
    EXPECT_TRUE(std::equal(audio.rbegin(), audio.rend(), channel.audio.rbegin()));
    EXPECT_EQ(1, rig.pVideo->EndOfStreamCount());
    EXPECT_EQ(1, rig.pAudio->EndOfStreamCount());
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

    for (const auto& [pSink, kind] : {std::pair(pVideo, "v"), std::pair(pAudio, "a")})
    {
        const CHoldingSink::Received received = pSink->Take();
        EXPECT_FALSE(received.bChanged) << kind;
        EXPECT_TRUE(Extracted(name, kind) == received.bytes) << kind;
        EXPECT_GT(received.buffers, 0u) << kind;
        EXPECT_EQ(received.buffers, received.lent) << kind;
    }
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
    CComQIPtr<IKyDemultiplexer2>(rig.pDemux)
        ->put_VideoAudioTeletextPids2(kVideoPid, MediaStreamType_Mpeg2Video, kAudioPid, MediaStreamType_Ac3Audio, 0);
    EXPECT_OK(rig.RunAtOnce());
    ASSERT_OK(rig.graph.RunToEnd());
    EXPECT_TRUE(Received(rig.pVideo) == channel.video);

    // What came before the table may have gone out, and nothing after it.
    const Bytes audio = Received(rig.pAudio);
    EXPECT_LE(audio.size(), channel.audio.size() / 2);
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), channel.audio.begin()));
}

TEST(Demultiplexer, EveryOutputEndsAfterTheInputsEndAndAgainAfterEachFlush)
{
    using Action = std::function<void(IKyDemultiplexer*)>;
    const auto pids = [](long lVideo, long lAudio) -> Action {
        return [=](IKyDemultiplexer* pDemux) { pDemux->put_VideoAudioTeletextPids(lVideo, lAudio, 0); };
    };
    const Action automatic = [](IKyDemultiplexer* pDemux) {
        CComQIPtr<IKyDemultiplexer3>(pDemux)->put_AutoProgramMode(VARIANT_TRUE);
    };
    const Action newSpeed = [](IKyDemultiplexer* pDemux) { pDemux->put_PlaybackSpeed(1.0, VARIANT_FALSE); };
    const char* const delivered = "02 E100 F000  04 E101 F000";
    const char* const eac3 = "02 E100 F000  87 E101 F000";
    const struct
    {
        const char* name;
        const char* streams;
        Action select;
        Action change; // Flushes the outputs named, takes them out of their end, and brings them nothing more.
        bool bVideoFlushed;
        bool bAudioFlushed;
    } cases[] = {
        {"both streams, chosen again", delivered, pids(kVideoPid, kAudioPid), pids(kVideoPid, kAudioPid), true, true},
        {"both streams, the audio chosen again as a type that is not delivered", delivered, pids(kVideoPid, kAudioPid),
         [](IKyDemultiplexer* pDemux) { CComQIPtr<IKyDemultiplexer2>(pDemux)->put_AudioPid2(kAudioPid, 0); }, false,
         true},
        {"both streams, at a new speed", delivered, pids(kVideoPid, kAudioPid), newSpeed, true, true},
        {"a radio channel, at a new speed", delivered, pids(0, kAudioPid), newSpeed, true, true},
        {"a radio channel, chosen again", delivered, pids(0, kAudioPid), pids(0, kAudioPid), true, true},
        {"a radio channel, whose video is chosen to stay none", delivered, pids(0, kAudioPid),
         [](IKyDemultiplexer* pDemux) { pDemux->put_VideoPid(0); }, true, false},
        {"an audio type that is not delivered, at a new speed", eac3, pids(kVideoPid, kAudioPid), newSpeed, true, true},
        {"an automatic choice, at a new speed", delivered, automatic, newSpeed, true, true},
        {"an automatic choice that the tables cannot give, at a new speed", eac3, automatic, newSpeed, true, true},
    };
    for (const auto& test : cases)
    {
        // With every output connected, the input waits for an automatic choice, which thus comes before its end.
        const MadeChannel channel(kPat + Pmt(test.streams));
        Rig rig(channel.stream);
        CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
        ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext}));
        test.select(rig.pDemux);
        EXPECT_OK(rig.RunAtOnce()) << test.name;
        ASSERT_OK(rig.graph.RunToEnd()) << test.name;
        ASSERT_EQ(1, rig.pVideo->EndOfStreamCount()) << test.name;
        ASSERT_EQ(1, rig.pAudio->EndOfStreamCount()) << test.name;

        for (int flushes = 1; flushes <= 2; ++flushes)
        {
            const size_t videoSamples = rig.pVideo->SampleCount();
            const size_t audioSamples = rig.pAudio->SampleCount();
            test.change(rig.pDemux);
            const int videoEnds = 1 + (test.bVideoFlushed ? flushes : 0);
            const int audioEnds = 1 + (test.bAudioFlushed ? flushes : 0);
            EXPECT_TRUE(WaitUntil([&] {
                return rig.pVideo->EndOfStreamCount() == videoEnds && rig.pAudio->EndOfStreamCount() == audioEnds;
            })) << test.name;
            EXPECT_EQ(test.bVideoFlushed ? 0 : videoSamples, rig.pVideo->SampleCount()) << test.name;
            EXPECT_EQ(test.bAudioFlushed ? 0 : audioSamples, rig.pAudio->SampleCount()) << test.name;
        }
        EXPECT_EQ(1, pTeletext->EndOfStreamCount()) << test.name << ": a PID change does not flush it";
        EXPECT_OK(rig.graph.Control()->Stop()) << test.name;
    }
}

// A picture or an end on its way downstream as a flush begins arrives before the flush ends, and so is dropped:
// arriving after it, the picture would show after a seek or a change of stream, and the end would end the stream after
// its flush. The door holds the call where the output's thread has made it, but the connected pin has yet to see it.
TEST(Demultiplexer, WhatIsOnItsWayDownstreamAsAFlushBeginsArrivesBeforeItEnds)
{
    for (const CDoorSink::Held held : {CDoorSink::Held::Sample, CDoorSink::Held::End})
    {
        const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"));
        TestGraph graph;
        IBaseFilter* pSource =
            graph.Add<CTestSource>(CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT), Pieces(channel.stream));
        const CComQIPtr<IKyDemultiplexer> pDemux = graph.AddFilter(NewDemultiplexer());
        CDoorSink* pSink = graph.Add<CDoorSink>();
        ASSERT_OK(graph.Connect({pSource, CComQIPtr<IBaseFilter>(pDemux), pSink}));
        CDoorSink::CPin& door = pSink->Input();
        door.Hold(held);
        pDemux->put_VideoPid(kVideoPid);
        ASSERT_OK(CComQIPtr<IMediaFilter>(graph.Get())->Run(0));
        ASSERT_TRUE(WaitUntil([&] { return door.IsHolding(); }));

        // The change before the run has flushed the sink too, but before it held anything.
        auto flush = std::async(std::launch::async, [&] { return pDemux->put_VideoPid(kVideoPid); });
        ASSERT_TRUE(WaitUntil([&] { return door.FlushesWhileHolding() == 1; }));
        // Time for a flush that does not wait to end while the call is held. Nothing depends on it where it waits.
        flush.wait_for(std::chrono::milliseconds(500));
        door.Open();
        ASSERT_EQ(std::future_status::ready, flush.wait_for(kTimeout));
        EXPECT_HR(S_OK, flush.get());
        EXPECT_FALSE(door.TookTheHeld()) << int(held);

        // The end comes once after the flush; stopped, the thread has sent all it would.
        EXPECT_TRUE(WaitUntil([&] { return door.EndCount() > 0; })) << int(held);
        ASSERT_OK(graph.Control()->Stop());
        EXPECT_EQ(1, door.EndCount()) << int(held);
    }
}

// A flush that has begun on an output ends there, whatever becomes of it on the other: the connected pin would
// otherwise drop all that comes after it. Paused, the renderers hold a sample each and the input is held as it comes.
TEST(Demultiplexer, EveryOutputOnWhichAFlushBeganEndsItAndDeliversAgain)
{
    using Action = std::function<void(Rig&)>;
    const Action newPids = [](Rig& rig) {
        EXPECT_HR(S_OK, rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0));
    };
    const Action seek = [](Rig& rig) {
        LONGLONG start = 0;
        EXPECT_OK(rig.pSource->Output().SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, 0));
    };
    const struct
    {
        const char* name;
        Action flush;
        bool bAudioRefuses; // Else the mode is switched off as the video's pin begins to flush.
    } cases[] = {
        {"a change of PIDs that the audio's pin refuses", newPids, true},
        {"a change of PIDs as the mode is switched off", newPids, false},
        {"a seek that the audio's pin refuses", seek, true},
        {"a seek as the mode is switched off", seek, false},
    };
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"), 0, 100);
    for (const auto& test : cases)
    {
        Rig rig(channel.stream);
        rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
        if (test.bAudioRefuses)
            rig.pAudio->OnBeginFlush([] { return E_FAIL; });
        else
            rig.pVideo->OnBeginFlush(
                [&] { return CComQIPtr<IKyDemultiplexerFlushingMode>(rig.pDemux)->put_FlushingMode(VARIANT_FALSE); });
        ASSERT_OK(rig.graph.Control()->Pause());
        EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount) << test.name;
        const int videoFlushes = rig.pVideo->FlushCount();
        const int audioFlushes = rig.pAudio->FlushCount();

        test.flush(rig);
        EXPECT_OK(rig.graph.RunToEnd()) << test.name;
        EXPECT_EQ(videoFlushes + 1, rig.pVideo->FlushCount()) << test.name;
        EXPECT_EQ(audioFlushes + (test.bAudioRefuses ? 0 : 1), rig.pAudio->FlushCount())
            << test.name << ": the mode as the flush began holds for all of it";
        EXPECT_EQ(1, rig.pVideo->EndOfStreamCount()) << test.name;
        const Bytes video = Received(rig.pVideo);
        EXPECT_TRUE(std::ranges::any_of(channel.videoAt,
                                        [&](const auto& picture) { return video == channel.VideoFrom(picture.first); }))
            << test.name << ": whole pictures, to the end";
    }
}

// The input's own flush begins and ends whatever the outputs' connected pins answer: flushing on, it would refuse all
// that comes, and the graph would neither play nor complete until a stop. A flush that begins while the graph is
// stopped ends on the connected pins that took its begin, though a pause comes between. Each case ends with the whole
// stream.
TEST(Demultiplexer, InputsFlushEndsWhateverTheOutputsAnswer)
{
    const auto input = [](Rig& rig) {
        CComPtr<IPin> pInput;
        EXPECT_OK(rig.Filter()->FindPin(L"Input", &pInput));
        return pInput;
    };
    // Paused, the renderers hold a sample each and the input is held as it comes; the seek starts the stream again.
    const auto pauseAndSeek = [](Rig& rig, const std::function<void()>& before) {
        ASSERT_OK(rig.graph.Control()->Pause());
        EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount);
        before();
        LONGLONG start = 0;
        EXPECT_OK(rig.pSource->Output().SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, 0));
    };
    const struct
    {
        const char* name;
        std::function<void(Rig&)> flush; // In the stopped graph, before it runs.
    } cases[] = {
        {"an end-flush that the video's pin fails",
         [&](Rig& rig) {
             rig.pVideo->OnEndFlush([] { return E_FAIL; });
             pauseAndSeek(rig, [] {});
         }},
        {"a begin-flush that the audio's pin refuses",
         [&](Rig& rig) {
             pauseAndSeek(rig, [&] {
                 rig.pAudio->OnBeginFlush([] { return E_FAIL; });
                 EXPECT_HR(S_OK, input(rig)->BeginFlush());
                 EXPECT_HR(S_OK, input(rig)->EndFlush());
                 rig.pAudio->OnBeginFlush({});
             });
         }},
        {"stopped, a begin-flush, a pause and the end-flush",
         [&](Rig& rig) {
             ASSERT_OK(input(rig)->BeginFlush());
             // The source stays stopped, and delivers only once the graph runs.
             for (IBaseFilter* pFilter :
                  {rig.Filter().p, static_cast<IBaseFilter*>(rig.pVideo), static_cast<IBaseFilter*>(rig.pAudio)})
                 ASSERT_OK(pFilter->Pause());
             EXPECT_HR(S_OK, input(rig)->EndFlush());
         }},
    };
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"), 0, 100);
    for (const auto& test : cases)
    {
        Rig rig(channel.stream);
        rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
        test.flush(rig);
        EXPECT_OK(rig.graph.RunToEnd()) << test.name;
        EXPECT_TRUE(Received(rig.pVideo) == channel.video) << test.name;
        EXPECT_TRUE(Received(rig.pAudio) == channel.audio) << test.name;
        EXPECT_EQ(1, rig.pVideo->EndOfStreamCount()) << test.name;
        EXPECT_EQ(1, rig.pAudio->EndOfStreamCount()) << test.name;
        EXPECT_OK(rig.graph.Control()->Stop()) << test.name;
    }
}

// A change of PID within the input's flush, as a host may make while the graph seeks, neither ends the flush downstream
// before the input's own end-flush nor ends it a second time.
TEST(Demultiplexer, ChangeOfPidWithinTheInputsFlushEndsItDownstreamOnceWithIt)
{
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"), 0, 100);
    Rig rig(channel.stream);
    rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
    ASSERT_OK(rig.graph.Control()->Pause());
    EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount);
    CComPtr<IPin> pInput;
    ASSERT_OK(rig.Filter()->FindPin(L"Input", &pInput));
    const int begun = rig.pVideo->BeginFlushCount();
    const int ended = rig.pVideo->FlushCount();

    ASSERT_OK(pInput->BeginFlush());
    EXPECT_HR(S_OK, rig.pDemux->put_VideoPid(kVideoPid));
    EXPECT_EQ(ended, rig.pVideo->FlushCount()) << "The input's flush is still in progress";
    ASSERT_OK(pInput->EndFlush());
    EXPECT_EQ(begun + 1, rig.pVideo->BeginFlushCount());
    EXPECT_EQ(ended + 1, rig.pVideo->FlushCount());

    // The source may have stopped at the flush; from the start again, all arrives.
    LONGLONG start = 0;
    ASSERT_OK(rig.pSource->Output().SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, 0));
    ASSERT_OK(rig.graph.RunToEnd());
    EXPECT_TRUE(Received(rig.pVideo) == channel.video);
    EXPECT_EQ(1, rig.pVideo->EndOfStreamCount());
}

// Paused, the video renderer holds its first picture and the input is soon held back; the audio, which the tables leave
// untyped, has ended by then. A PID change to audio that is delivered takes it out of its end.
TEST(Demultiplexer, ChosenStreamThatTheTablesLeaveUntypedEndsWhileTheInputFlows)
{
    const MadeChannel channel(kPat + Pmt("02 E100 F000  87 E101 F000  04 E104 F000"), 0, 300);
    Rig rig(channel.stream);
    rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
    ASSERT_OK(rig.graph.Control()->Pause());
    EXPECT_TRUE(WaitUntil([&] { return rig.pAudio->EndOfStreamCount() == 1; }));
    EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount);
    EXPECT_EQ(1, rig.pAudio->EndOfStreamCount());
    EXPECT_EQ(0u, rig.pAudio->SampleCount());

    EXPECT_HR(S_OK, rig.pDemux->put_AudioPid(kOtherAudioPid));
    ASSERT_OK(rig.graph.RunToEnd());
    EXPECT_EQ(2, rig.pAudio->EndOfStreamCount());
    const Bytes audio = Received(rig.pAudio);
    EXPECT_GT(audio.size(), channel.OtherAudioFrom(0).size() / 2);
    EXPECT_TRUE(std::ranges::any_of(channel.otherAudio, [&](const auto& frame) {
        return audio == channel.OtherAudioFrom(frame.first);
    })) << "Whole frames, to the end";
    EXPECT_TRUE(Received(rig.pVideo) == channel.video);
}

// Audio that the tables leave untyped, or whose output is not connected, holds nothing back: the input runs as far
// ahead of a paused video renderer as with audio that is delivered, not until a queue reaches its limit.
TEST(Demultiplexer, UntypedAudioLetsTheInputLeadAsFarAsTypedAudio)
{
    constexpr size_t kPiece = 2 * kTsPacketSize;
    const struct
    {
        const char* streams;
        bool bAudioConnected;
    } cases[] = {
        {"02 E100 F000  04 E101 F000", true},
        {"02 E100 F000  87 E101 F000", true},
        {"02 E100 F000  04 E101 F000", false},
    };
    std::vector<long> leads; // In pictures.
    for (const auto& [streams, bAudioConnected] : cases)
    {
        std::vector<size_t> offsets; // Of the pictures.
        const MadeChannel channel(300, [&](int index, size_t offset) {
            offsets.push_back(offset);
            return index == 0 ? kPat + Pmt(streams) : Bytes();
        });
        Rig rig(channel.stream, kPiece);
        if (!bAudioConnected)
        {
            CComPtr<IPin> pAudioOutput;
            CComPtr<IPin> pSinkInput;
            ASSERT_OK(rig.Filter()->FindPin(L"Audio Output", &pAudioOutput));
            ASSERT_OK(pAudioOutput->ConnectedTo(&pSinkInput));
            ASSERT_OK(rig.graph.Get()->Disconnect(pAudioOutput));
            ASSERT_OK(rig.graph.Get()->Disconnect(pSinkInput));
        }
        rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
        ASSERT_HRESULT_SUCCEEDED(rig.graph.Control()->Pause());
        const size_t sent = rig.WaitUntilInputIsHeld() * kPiece;
        leads.push_back(std::ranges::count_if(offsets, [&](size_t offset) { return offset < sent; }));
        EXPECT_OK(rig.graph.Control()->Stop());
    }
    EXPECT_LT(leads[0], 30);
    EXPECT_NEAR(leads[0], leads[1], 3) << "Untyped audio";
    EXPECT_NEAR(leads[0], leads[2], 3) << "Audio whose output is not connected";
}

// A change of the video has the tables read again, where a new version of the program table types the audio that the
// first left untyped, and whose output has ended by then. The connected pin, which drops what comes after an end, is
// flushed out of it first, and so takes the audio from the new table on, and its end with the input's.
TEST(Demultiplexer, StreamThatALaterTableTypesDeliversAfterTheEndItHadForWantOfAType)
{
    constexpr int kTypedAt = 200;
    size_t typedOffset = 0;
    const MadeChannel channel(300, [&](int index, size_t offset) {
        if (index == 0)
            return kPat + Pmt("02 E100 F000  87 E101 F000");
        if (index != kTypedAt)
            return Bytes();
        typedOffset = offset;
        return kPat + Pmt("02 E100 F000  03 E101 F000", true, 1);
    });
    Rig rig(channel.stream);
    rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
    ASSERT_OK(rig.graph.Control()->Pause());
    ASSERT_TRUE(WaitUntil([&] { return rig.pAudio->EndOfStreamCount() == 1; }));
    const std::vector<TestSample> pieces = Pieces(channel.stream);
    size_t sentBytes = 0;
    for (const TestSample& piece : std::span(pieces).first(rig.WaitUntilInputIsHeld()))
        sentBytes += piece.data.size();
    ASSERT_LT(sentBytes, typedOffset) << "The input is held before the new table";
    const int audioFlushes = rig.pAudio->FlushCount();

    // Flushed out of the end it had in this run, the audio's renderer reports its completion twice; the graph, which
    // counts completions, completes only once both outputs have delivered all they had.
    EXPECT_HR(S_OK, rig.pDemux->put_VideoPid(kVideoPid));
    ASSERT_OK(rig.graph.RunToEnd());
    const std::vector<TestSample> audio = rig.pAudio->Samples();
    const size_t pictures = rig.pVideo->SampleCount();
    ASSERT_TRUE(WaitUntil([&] { return rig.pAudio->EndOfStreamCount() == 2 && rig.pVideo->EndOfStreamCount() == 1; }));
    EXPECT_EQ(pictures, rig.pVideo->SampleCount()) << "Pictures after the completion";
    EXPECT_EQ(audioFlushes + 1, rig.pAudio->FlushCount());

    ASSERT_EQ(channel.frames.size() - kTypedAt, audio.size());
    for (size_t index = 0; index < audio.size(); ++index)
    {
        const std::span<const std::byte> data = std::as_bytes(std::span(audio[index].data));
        EXPECT_TRUE(std::ranges::equal(data, channel.frames[kTypedAt + index])) << index;
    }
    EXPECT_TRUE(audio.front().discontinuity);
    ASSERT_TRUE(audio.front().newType);
    EXPECT_EQ(MEDIASUBTYPE_MPEG1Payload, audio.front().newType->subtype);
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

// Nothing comes to the audio at a speed other than 1, so its output ends, and the paused graph completes its change of
// state while the video holds the input; the next change of speed flushes it out of that end.
TEST(Demultiplexer, AudioEndsAtAnotherSpeedAndDeliversAgainAtTheNormalOne)
{
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"), 0, 300);
    Rig rig(channel.stream);
    rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
    ASSERT_OK(rig.pDemux->put_PlaybackSpeed(2, VARIANT_TRUE));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Control()->Pause());
    OAFilterState state = State_Stopped;
    EXPECT_HR(S_OK, rig.graph.Control()->GetState(static_cast<LONG>(kTimeout.count()), &state));
    EXPECT_EQ(State_Paused, state);
    EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount);
    EXPECT_EQ(1, rig.pAudio->EndOfStreamCount());
    EXPECT_EQ(0u, rig.pAudio->SampleCount());

    rig.pDemux->put_PlaybackSpeed(1, VARIANT_FALSE); // The sink takes no rate, which the result tells.
    ASSERT_OK(rig.graph.RunToEnd());
    EXPECT_EQ(2, rig.pAudio->EndOfStreamCount());
    const std::vector<TestSample> audio = rig.pAudio->Samples();
    ASSERT_GT(audio.size(), channel.frames.size() / 2);
    const size_t first = channel.frames.size() - audio.size();
    for (size_t index = 0; index < audio.size(); ++index)
        EXPECT_TRUE(std::ranges::equal(std::as_bytes(std::span(audio[index].data)), channel.frames[first + index]))
            << index;
}

// The graph counts completions, not renderers, and a renderer reports one for each end that follows a flush. Running at
// 2, the audio ends at once, and its renderer reports its completion; whatever comes to either output after that, the
// graph completes only once both have delivered all they had. A radio's last frames come after the last picture, as do
// those of the audio that a later table types, which ends for want of a type first. The graph plays in real time, and
// the source stops once it has sent the first twelve pictures, until the change has been made.
TEST(Demultiplexer, RunningGraphCompletesOnlyOnceEveryOutputHasDeliveredAll)
{
    constexpr int kPictures = 40;
    constexpr int kTypedAt = 25; // Beyond where the source stops until the change.
    using Action = std::function<void(IKyDemultiplexer*)>;
    const auto speed = [](double dblSpeed) -> Action {
        return [=](IKyDemultiplexer* pDemux) { pDemux->put_PlaybackSpeed(dblSpeed, VARIANT_TRUE); };
    };
    const struct
    {
        const char* name;
        bool bTypedLater; // Else the audio is typed from the start, and the graph goes to 2 before the change.
        Action change;
        bool bAudioToTheEnd;
        int audioEnds;
    } cases[] = {
        {"2 to 3", false, speed(3), false, 1},
        {"2 to 2", false, speed(2), false, 1},
        {"an audio PID change at 2", false, [](IKyDemultiplexer* pDemux) { pDemux->put_AudioPid(kAudioPid); }, false,
         1},
        {"a change of both PIDs at 2", false,
         [](IKyDemultiplexer* pDemux) { pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0); }, false, 1},
        {"2 to 1, on to the end", false, speed(1), true, 2},
        {"audio that a later table types", true, [](IKyDemultiplexer* pDemux) { pDemux->put_VideoPid(kVideoPid); },
         true, 2},
        // Not flushed out of its end, the typed audio's renderer refuses what follows, and the video's end completes.
        {"audio that a later table types, with the flushing mode off", true,
         [](IKyDemultiplexer* pDemux) {
             CComQIPtr<IKyDemultiplexerFlushingMode>(pDemux)->put_FlushingMode(VARIANT_FALSE);
             pDemux->put_VideoPid(kVideoPid);
         },
         false, 1},
    };
    for (const auto& test : cases)
    {
        MadeChannel channel(kPictures, [&](int index, size_t) {
            if (index == 0)
                return kPat + Pmt(test.bTypedLater ? "02 E100 F000  87 E101 F000" : "02 E100 F000  04 E101 F000");
            return index == kTypedAt && test.bTypedLater ? kPat + Pmt("02 E100 F000  03 E101 F000", true, 1) : Bytes();
        });
        uint8_t counter = 0;
        for (int index = kPictures; index < kPictures + 15; ++index)
        {
            channel.frames.emplace_back(200, std::byte(index));
            channel.stream = std::move(channel.stream) +
                             PesPackets(kAudioPid, 0xC0, 9000 + index * 3600, channel.frames.back(), counter);
        }

        const std::vector<TestSample> pieces = Pieces(channel.stream);
        Rig rig(pieces, TestGraph::Clocked, GateBefore(pieces, channel, 12).first);
        const ScopeExit open([&] { rig.pSource->Open(); });
        rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
        ASSERT_OK(rig.graph.Control()->Run()) << test.name;
        ASSERT_TRUE(WaitUntil([&] { return rig.pVideo->SampleCount() >= 3; })) << test.name;
        if (!test.bTypedLater)
        {
            ASSERT_OK(rig.pDemux->put_PlaybackSpeed(2, VARIANT_TRUE)) << test.name;
        }
        ASSERT_TRUE(WaitUntil([&] { return rig.pAudio->EndOfStreamCount() == 1; })) << test.name;
        test.change(rig.pDemux);
        rig.pSource->Open();

        const CComQIPtr<IMediaEvent> pEvents(rig.graph.Get());
        size_t videoSamples = 0;
        size_t audioSamples = 0;
        ASSERT_TRUE(WaitUntil([&] {
            long code = 0;
            LONG_PTR first = 0;
            LONG_PTR second = 0;
            while (SUCCEEDED(pEvents->GetEvent(&code, &first, &second, 0)) && code != EC_COMPLETE)
                pEvents->FreeEventParams(code, first, second);
            videoSamples = rig.pVideo->SampleCount();
            audioSamples = rig.pAudio->SampleCount();
            return code == EC_COMPLETE;
        })) << test.name;

        const auto lastIs = [](const CRecordingSink* pSink, const Bytes& unit) {
            const std::vector<TestSample> samples = pSink->Samples();
            return !samples.empty() && std::ranges::equal(std::as_bytes(std::span(samples.back().data)), unit);
        };
        EXPECT_TRUE(WaitUntil([&] {
            return rig.pVideo->EndOfStreamCount() == 1 && rig.pAudio->EndOfStreamCount() == test.audioEnds;
        })) << test.name;
        EXPECT_TRUE(lastIs(rig.pVideo, channel.pictures.back())) << test.name;
        EXPECT_EQ(test.bAudioToTheEnd, lastIs(rig.pAudio, channel.frames.back())) << test.name;
        EXPECT_EQ(videoSamples, rig.pVideo->SampleCount()) << test.name << ": pictures after the completion";
        EXPECT_EQ(audioSamples, rig.pAudio->SampleCount()) << test.name << ": frames after the completion";
        EXPECT_EQ(1, rig.pVideo->EndOfStreamCount()) << test.name;
        EXPECT_EQ(test.audioEnds, rig.pAudio->EndOfStreamCount()) << test.name;
    }
}

// The audio's end at another speed is the demultiplexer's own: the return to 1 takes it out of it whatever the flushing
// mode, and whether the video's pin takes the flush or not, or its renderer would refuse all that comes after it. At 2
// the paused graph completes its change of state, the audio having ended. The graph plays in real time, and the source
// stops once it has sent the first ten pictures, until the speed is back at 1, from where every frame arrives.
TEST(Demultiplexer, AudioPlaysAgainAfterTheReturnToTheNormalSpeedWhateverTheFlushingMode)
{
    const struct
    {
        const char* name;
        VARIANT_BOOL bFlushingMode;
        bool bVideoRefuses; // Its pin refuses to begin a flush.
    } cases[] = {
        {"the flushing mode off", VARIANT_FALSE, false},
        {"the video's pin refusing the flush", VARIANT_TRUE, true},
    };
    const MadeChannel channel(kPat + Pmt("02 E100 F000  04 E101 F000"), 0, 40);
    const std::vector<TestSample> pieces = Pieces(channel.stream);
    const auto [gateAt, framesAfter] = GateBefore(pieces, channel, 10);
    for (const auto& test : cases)
    {
        Rig rig(pieces, TestGraph::Clocked, gateAt);
        const ScopeExit open([&] { rig.pSource->Open(); });
        CComQIPtr<IKyDemultiplexerFlushingMode>(rig.pDemux)->put_FlushingMode(test.bFlushingMode);
        rig.pDemux->put_VideoAudioTeletextPids(kVideoPid, kAudioPid, 0);
        ASSERT_OK(rig.pDemux->put_PlaybackSpeed(2, VARIANT_TRUE)) << test.name;
        if (test.bVideoRefuses)
            rig.pVideo->OnBeginFlush([] { return E_FAIL; });
        ASSERT_HRESULT_SUCCEEDED(rig.graph.Control()->Pause()) << test.name;
        OAFilterState state = State_Stopped;
        EXPECT_HR(S_OK, rig.graph.Control()->GetState(static_cast<LONG>(kTimeout.count()), &state)) << test.name;
        EXPECT_EQ(State_Paused, state) << test.name;
        EXPECT_EQ(1, rig.pAudio->EndOfStreamCount()) << test.name;

        ASSERT_OK(rig.graph.Control()->Run()) << test.name;
        ASSERT_TRUE(WaitUntil([&] { return rig.pVideo->SampleCount() >= 3; })) << test.name;
        rig.pDemux->put_PlaybackSpeed(1, VARIANT_TRUE);
        rig.pSource->Open();
        ASSERT_OK(rig.graph.RunToEnd()) << test.name;
        const std::vector<TestSample> audio = rig.pAudio->Samples();
        EXPECT_GE(audio.size(), framesAfter) << test.name;
        const size_t first = channel.frames.size() - audio.size();
        for (size_t index = 0; index < audio.size(); ++index)
            EXPECT_TRUE(std::ranges::equal(std::as_bytes(std::span(audio[index].data)), channel.frames[first + index]))
                << test.name << ' ' << index;
    }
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

// Whatever comes between the tables and the window's handling of the choice, the choice is made once, or counts as
// made, and nothing waits for it: a host's change of teletext page, which has the tables read again; the mode switched
// off by a host that chooses for itself; the mode switched on once the tables, which do not come again, are complete;
// and a window whose thread has ended. The source stops three quarters in until the choice has been settled.
TEST(Demultiplexer, AutomaticChoiceIsSettledWhateverComesBeforeTheWindowHandlesIt)
{
    using Action = std::function<void(IKyDemultiplexer*, IMediaEvent*)>;
    const auto atChoice = [](const Action& action) -> Action {
        return [=](IKyDemultiplexer* pDemux, IMediaEvent* pEvents) {
            MSG message{};
            ASSERT_TRUE(TakeChoiceMessage(message));
            action(pDemux, pEvents);
            DispatchMessageW(&message);
        };
    };
    // The filter reports each program association table that it reads after a change of PID or a stop.
    const auto waitForTables = [](IMediaEvent* pEvents, int count) {
        EXPECT_TRUE(WaitUntil([&] {
            long code = 0;
            LONG_PTR first = 0, second = 0;
            while (count > 0 && SUCCEEDED(pEvents->GetEvent(&code, &first, &second, 0)))
                count -= code == EC_KY_NEW_TRANSPORT_STREAM;
            return count == 0;
        }));
    };
    const struct
    {
        const char* name;
        bool bAutomatic; // From the start.
        bool bTablesRepeat;
        bool bWindowGone;
        Action meanwhile;
        long lVideoPid; // Chosen in the end.
        long lAudioPid;
        int ends = 1; // Of the video and the audio.
    } cases[] = {
        {"a teletext page chosen as the choice is signalled", true, true, false,
         atChoice(
             [](IKyDemultiplexer* pDemux, IMediaEvent*) { EXPECT_HR(S_OK, pDemux->put_TeletextPid(kTeletextPid)); }),
         kVideoPid, kAudioPid},
        {"the mode switched off as the choice is signalled, the host choosing", true, true, false,
         atChoice([&](IKyDemultiplexer* pDemux, IMediaEvent* pEvents) {
             pDemux->put_VideoAudioTeletextPids(kVideoPid, kOtherAudioPid, 0);
             CComQIPtr<IKyDemultiplexer3>(pDemux)->put_AutoProgramMode(VARIANT_FALSE);
             // Read again before the window handles the choice, the tables make it whole again. The map of PIDs,
             // emptied as the program association table comes, gets the program's three streams at once.
             waitForTables(pEvents, 2);
             EXPECT_TRUE(WaitUntil([&] {
                 return ValueOf(ValueOf(pDemux, &IKyDemultiplexer::get_PidList), &IPidList::EnumPid)->Skip(2) == S_OK;
             }));
         }),
         kVideoPid, kOtherAudioPid},
        {"the mode switched on after the tables", false, false, false,
         [&](IKyDemultiplexer* pDemux, IMediaEvent* pEvents) {
             // Reported as the tables are read, which the input's piece completes before the call can come.
             waitForTables(pEvents, 1);
             CComQIPtr<IKyDemultiplexer3>(pDemux)->put_AutoProgramMode(VARIANT_TRUE);
         },
         kVideoPid, kAudioPid, 2}, // Once before the choice.
        {"the window's thread gone", true, true, true, [](IKyDemultiplexer*, IMediaEvent*) {}, 0, 0},
    };
    for (const auto& test : cases)
    {
        const Bytes tables = kPat + Pmt("02 E100 F000  04 E101 F000  04 E104 F000");
        const MadeChannel channel(300, [&](int index, size_t) {
            return index % 10 == 0 && (index == 0 || test.bTablesRepeat) ? tables : Bytes();
        });
        const std::vector<TestSample> pieces = Pieces(channel.stream);
        TestGraph graph;
        CGatedSource* pSource = graph.Add<CGatedSource>(pieces, pieces.size() * 3 / 4);
        const ScopeExit open([&] { pSource->Open(); });
        CComPtr<IBaseFilter> pFilter;
        if (test.bWindowGone)
            std::thread([&] {
                CoInitializeEx(nullptr, COINIT_MULTITHREADED);
                pFilter = NewDemultiplexer();
                CoUninitialize();
            }).join();
        else
            pFilter = NewDemultiplexer();
        const CComQIPtr<IKyDemultiplexer> pDemux(graph.AddFilter(pFilter));
        CRecordingSink* pVideo = graph.Add<CRecordingSink>();
        CRecordingSink* pAudio = graph.Add<CRecordingSink>();
        CRecordingSink* pTeletext = graph.Add<CRecordingSink>();
        ASSERT_OK(graph.Connect({pSource, pFilter, pVideo}));
        ASSERT_OK(graph.Connect({pFilter, pAudio}));
        ASSERT_OK(graph.Connect({pFilter, pTeletext})); // So that the input waits for a choice.
        CComQIPtr<IKyDemultiplexer3>(pDemux)->put_AutoProgramMode(test.bAutomatic ? VARIANT_TRUE : VARIANT_FALSE);
        ASSERT_OK(CComQIPtr<IMediaFilter>(graph.Get())->Run(0));
        if (!test.bAutomatic) // Without a PID or the mode, the outputs end at once.
        {
            EXPECT_TRUE(WaitUntil([&] { return pVideo->EndOfStreamCount() == 1 && pAudio->EndOfStreamCount() == 1; }));
        }

        test.meanwhile(pDemux, CComQIPtr<IMediaEvent>(graph.Get()));
        EXPECT_TRUE(WaitUntil([&] {
            return ValueOf(pDemux, &IKyDemultiplexer::get_VideoPid) == test.lVideoPid &&
                   ValueOf(pDemux, &IKyDemultiplexer::get_AudioPid) == test.lAudioPid;
        })) << test.name;
        pSource->Open();
        ASSERT_OK(graph.RunToEnd()) << test.name;
        // The graph counts completions, and may take an end that came before the choice for one of them.
        EXPECT_TRUE(WaitUntil([&] {
            return pVideo->EndOfStreamCount() == test.ends && pAudio->EndOfStreamCount() == test.ends &&
                   pTeletext->EndOfStreamCount() == 1;
        })) << test.name;

        const Bytes video = Received(pVideo);
        EXPECT_EQ(test.lVideoPid != 0, !video.empty()) << test.name;
        EXPECT_TRUE(video.empty() ||
                    std::ranges::any_of(channel.videoAt,
                                        [&](const auto& picture) { return video == channel.VideoFrom(picture.first); }))
            << test.name << ": whole pictures, to the end";
        const Bytes audio = Received(pAudio);
        EXPECT_EQ(test.lAudioPid != 0, !audio.empty()) << test.name;
        const Bytes& wholeAudio = test.lAudioPid == kOtherAudioPid ? channel.OtherAudioFrom(0) : channel.audio;
        EXPECT_TRUE(std::equal(audio.rbegin(), audio.rend(), wholeAudio.rbegin())) << test.name;
    }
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

// Once the automatic choice has been made none is to come before the next stop, so an output that the host deselects
// ends at once and holds the input back no more. Paused, the renderers hold their first sample, and what stays selected
// soon holds the input again, before its end; with nothing selected the input reaches its end while paused.
TEST(Demultiplexer, OutputsDeselectedAfterTheAutomaticChoiceEndAtOnce)
{
    using Action = std::function<void(IKyDemultiplexer*)>;
    const auto pids = [](long lVideo, long lAudio) -> Action {
        return [=](IKyDemultiplexer* pDemux) { pDemux->put_VideoAudioTeletextPids(lVideo, lAudio, 0); };
    };
    const struct
    {
        const char* name;
        Action deselect;
        bool bVideoStays;
        bool bAudioStays;
    } cases[] = {
        {"the audio", [](IKyDemultiplexer* pDemux) { pDemux->put_AudioPid(0); }, true, false},
        {"the video", [](IKyDemultiplexer* pDemux) { pDemux->put_VideoPid(0); }, false, true},
        {"the audio, the video chosen again", pids(kVideoPid, 0), true, false},
        {"both", pids(0, 0), false, false},
    };
    for (const auto& test : cases)
    {
        // The tables come again and again, as in a broadcast, and are read again after each change.
        const Bytes tables = kPat + Pmt("02 E100 F000  04 E101 F000");
        const MadeChannel channel(300, [&](int index, size_t) { return index % 10 == 0 ? tables : Bytes(); });
        Rig rig(channel.stream);
        CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
        ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext})); // So that the input waits for the choice.
        CComQIPtr<IKyDemultiplexer3>(rig.pDemux)->put_AutoProgramMode(VARIANT_TRUE);
        ASSERT_HRESULT_SUCCEEDED(rig.graph.Control()->Pause());
        ASSERT_TRUE(WaitUntil([&] {
            long lPid = 0;
            return rig.pDemux->get_AudioPid(&lPid) == S_OK && lPid == kAudioPid;
        }));
        ASSERT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount) << test.name;

        test.deselect(rig.pDemux);
        const bool bEither = test.bVideoStays || test.bAudioStays;
        EXPECT_TRUE(WaitUntil([&] {
            return rig.pVideo->EndOfStreamCount() == (test.bVideoStays ? 0 : 1) &&
                   rig.pAudio->EndOfStreamCount() == (test.bAudioStays ? 0 : 1) &&
                   pTeletext->EndOfStreamCount() == (bEither ? 0 : 1);
        })) << test.name;
        if (bEither)
        {
            EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount) << test.name;
        }

        ASSERT_OK(rig.graph.RunToEnd()) << test.name;
        for (const auto& [pSink, bStays, whole] : {std::tuple(rig.pVideo, test.bVideoStays, &channel.video),
                                                   std::tuple(rig.pAudio, test.bAudioStays, &channel.audio)})
        {
            const Bytes received = Received(pSink);
            EXPECT_EQ(1, pSink->EndOfStreamCount()) << test.name;
            EXPECT_EQ(bStays, received.size() > whole->size() / 2) << test.name;
            EXPECT_TRUE(std::equal(received.rbegin(), received.rend(), whole->rbegin())) << test.name;
        }
        EXPECT_EQ(1, pTeletext->EndOfStreamCount()) << test.name;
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

// Paused, the teletext renderer holds its first sample, and with teletext alone the input waits for it, as it does for
// a paused video or audio renderer; run, it delivers all.
TEST(Demultiplexer, TeletextAloneHoldsTheInputWhileItsRendererIsPaused)
{
    Bytes teletext;
    for (int count = 0; count < 3000; ++count)
        teletext = std::move(teletext) + Packet(kTeletextPid, false, Hex("'page'"), count);
    const Bytes pmt = SectionPackets(0x1000, {Section(0x02, 5, Hex("E100 F000  06 E102 F002 5600"))});

    Rig rig(kPat + pmt + teletext);
    CRecordingSink* pTeletext = rig.graph.Add<CRecordingSink>();
    ASSERT_OK(rig.graph.Connect({rig.Filter(), pTeletext}));
    EXPECT_HR(S_OK, rig.pDemux->put_TeletextPid(kTeletextPid));
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Control()->Pause());
    EXPECT_LT(rig.WaitUntilInputIsHeld(), rig.pieceCount);

    ASSERT_OK(rig.graph.RunToEnd());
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
    const Bytes eit = Events(9, 2,
                             RatedEvent("00001000", "00 F1", "TV-G") +
                                 RatedEvent("00001100", "07 F5", "R", Hex("86 07 E1 'spa' C2 BFFF")));
    const Bytes otherChannel = Events(8, 1, RatedEvent("00001000", "00 F6", "X"));

    Rig rig(kPat + SectionPackets(0x1000, {Section(0x02, 5, Hex("E100 F000  02 E100 F000  81 E101 F000"))}) + kGuide +
            OnAtscBase(Section(0xCA, 0xFF01,
                               Hex("00") + Counted(AtscText("US")) + Hex("01") + Counted(AtscText("MPAA")) + Hex("F1") +
                                   Counted(AtscText("G")) + Counted(AtscText("General")) + Hex("FC00"))) +
            SystemTime("00001010") + otherChannel + eit + SystemTime("000010FF") + eit + SystemTime("00001100") + eit);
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
    const std::tuple<uint8_t, const char*, MediaStreamType> cases[] = {{0x01, "", MediaStreamType_Mpeg1Video},
                                                                       {0x02, "2800", MediaStreamType_H264Video},
                                                                       {0x02, "2800 1B00", MediaStreamType_Mpeg4Video},
                                                                       {0x03, "1C00", MediaStreamType_AacAudio},
                                                                       {0x04, "1C00 6A00", MediaStreamType_Ac3Audio},
                                                                       {0x1B, "1B00", MediaStreamType_H264Video},
                                                                       {0x06, "5600", MediaStreamType_Teletext},
                                                                       {0x06, "6A00 0300", MediaStreamType_Mpeg2Audio},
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
