// The MPEG2 splitter on transport and program streams, whose elementary streams it hands to the system's splitters one
// by one.
#include "Companion/Filters/SplitterGraph.h"
#include "Outside/AudioFilters.h"
#include "Support/Wait.h"

#include <sstream>
#include <thread>

using namespace Support;

namespace
{
struct TransportClip
{
    const char* name;
    const wchar_t* file;
    GUID subtype = MEDIASUBTYPE_MPEG2_TRANSPORT;
};

void PrintTo(const TransportClip& clip, std::ostream* pStream)
{
    *pStream << clip.name;
}

// H.264 with MP2 whose sound begins half a second after its picture, and H.264 with AAC.
const TransportClip kH264Clips[] = {
    {"LateSound", L"late-sound.ts"},
    {"H264Aac", L"clip-aac.ts"},
};
const TransportClip kMpeg2Clip = {"Mpeg2Mp2", L"clip.ts"};
// Program streams: a VOB of MPEG-2 video, and MPEG-1 video in MPEG-1's own.
const TransportClip kProgramClips[] = {
    {"VobMpeg2Mp2", L"clip.vob", MEDIASUBTYPE_MPEG2_PROGRAM},
    {"Mpeg1Mp2", L"clip.mpg", MEDIASUBTYPE_MPEG1System},
};
const TransportClip kProgramH264Clip = {"VobH264Mp2", L"clip-h264.vob", MEDIASUBTYPE_MPEG2_PROGRAM};

// Ample for the seeks of the system's splitter in a stream without an index, which find their place from its rate.
constexpr double kSeekSlack = 0.5;
// A picture at 25 a second.
constexpr double kFrame = 0.04;

double Seconds(REFERENCE_TIME time)
{
    return static_cast<double>(time) / kUnitsPerSecond;
}

// ffmpeg's presentation time of the first packet of the file's first stream of a kind ("a" or "v"), in seconds.
double FirstPacketTime(const wchar_t* file, const std::string& kind)
{
    const auto listing = RunFfmpeg(MediaFile(file), "-copyts -map 0:" + kind + ":0 -c copy -f framecrc");
    std::istringstream lines(std::string(reinterpret_cast<const char*>(listing.data()), listing.size()));
    long long numerator = 0;
    long long denominator = 0;
    for (std::string line; std::getline(lines, line);)
    {
        long long pts = 0;
        if (std::sscanf(line.c_str(), "#tb 0: %lld/%lld", &numerator, &denominator) == 2)
            continue;
        if (denominator > 0 && std::sscanf(line.c_str(), "0, %*d, %lld,", &pts) == 1)
            return static_cast<double>(pts * numerator) / static_cast<double>(denominator);
    }
    ADD_FAILURE() << "ffmpeg lists no packet of " << kind;
    return 0;
}

// Where the programme's picture and sound begin, from the earliest of the two.
struct Starts
{
    double video;
    double sound;
};

Starts StartsOf(const wchar_t* file)
{
    const double video = FirstPacketTime(file, "v");
    const double sound = FirstPacketTime(file, "a");
    return {video - std::min(video, sound), sound - std::min(video, sound)};
}

// The programme's time of the first sample that the sink has rendered since it was last flushed.
double FirstSampleTime(CRecordingSink& sink)
{
    const auto samples = sink.Samples();
    if (samples.empty() || !samples.front().start)
    {
        ADD_FAILURE() << "No timed sample";
        return -1;
    }
    return Seconds(sink.Input().CurrentStartTime() + *samples.front().start);
}

// Where the last sample that the sink has rendered ends, in the programme's time.
double LastSampleEnd(CRecordingSink& sink)
{
    const auto samples = sink.Samples();
    return samples.empty() ? -1 : Seconds(sink.Input().CurrentStartTime() + samples.back().stop);
}

double SoundSeconds(const CRecordingSink& sink)
{
    return LeftChannel(sink.Bytes()).size() / 44100.0;
}

class TransportStreamSplitter : public testing::TestWithParam<TransportClip>
{
protected:
    explicit TransportStreamSplitter(TestGraph::Timing timing = TestGraph::Unclocked) : m_graph(timing) {}

    void SetUp() override
    {
        ASSERT_OK(m_graph.Open(GetParam().file, CLSID_KyMpeg2Splitter, GetParam().subtype));
        ASSERT_OK(m_graph.Connect({m_graph.pSplitter, m_graph.AddClass(CLSID_KySoundProc), m_pSound}));
        ASSERT_OK(m_graph.Connect({m_graph.pSplitter, m_pVideo}));
        m_starts = StartsOf(GetParam().file);
    }

    SplitterGraph m_graph;
    CRecordingSink* const m_pSound = m_graph.Add<CRecordingSink>(kCdAudio);
    CRecordingSink* const m_pVideo = m_graph.Add<CRecordingSink>(CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32));
    Starts m_starts{};
};

class SeekingTransportStreamSplitter : public TransportStreamSplitter
{
protected:
    SeekingTransportStreamSplitter() : TransportStreamSplitter(TestGraph::Clocked) {}

    // Each stream goes on from the target, or from its start where it begins later; the two seconds of sound play on.
    void ExpectToGoOnFrom(double target)
    {
        SCOPED_TRACE(target);
        EXPECT_NEAR(std::max(target, m_starts.video), FirstSampleTime(*m_pVideo), kSeekSlack);
        EXPECT_NEAR(std::max(target, m_starts.sound), FirstSampleTime(*m_pSound), kSeekSlack);
        EXPECT_NEAR(m_starts.sound + 2 - std::max(target, m_starts.sound), SoundSeconds(*m_pSound), kSeekSlack);
        EXPECT_NEAR(m_starts.video + 2, LastSampleEnd(*m_pVideo), 0.1);
    }

    double Position() const
    {
        LONGLONG position = -1;
        EXPECT_OK(m_graph.Seeking()->GetCurrentPosition(&position));
        return Seconds(position);
    }

    double Duration() const
    {
        LONGLONG duration = -1;
        EXPECT_OK(m_graph.Seeking()->GetDuration(&duration));
        return Seconds(duration);
    }

    // Runs, once a few pictures have been shown since the last flush.
    void RunAWhile()
    {
        const size_t rendered = m_pVideo->SampleCount();
        ASSERT_OK(m_graph.Control()->Run());
        ASSERT_TRUE(WaitUntil([&] { return m_pVideo->SampleCount() >= rendered + 5; }));
    }
};
} // namespace

TEST_P(TransportStreamSplitter, PlaysEachStreamFromWhereItBeginsInTheProgramme)
{
    LONGLONG duration = 0;
    ASSERT_OK(m_graph.Seeking()->GetDuration(&duration));
    EXPECT_NEAR(2 + std::max(m_starts.video, m_starts.sound), Seconds(duration), 0.1);

    ASSERT_OK(m_graph.RunToEnd());
    EXPECT_NEAR(m_starts.video, FirstSampleTime(*m_pVideo), kFrame);
    EXPECT_NEAR(m_starts.sound, FirstSampleTime(*m_pSound), kFrame);
    EXPECT_NEAR(2.0, SoundSeconds(*m_pSound), 0.1);
    EXPECT_NEAR(m_starts.video + 2, LastSampleEnd(*m_pVideo), 0.1);
}

INSTANTIATE_TEST_SUITE_P(, TransportStreamSplitter, testing::Values(kH264Clips[0], kH264Clips[1], kMpeg2Clip),
                         testing::PrintToStringParamName());

TEST_P(SeekingTransportStreamSplitter, GoesOnFromTheTargetWhilePausedOrRunningAndFromTheEndBackToTheStart)
{
    LONGLONG duration = 0;
    ASSERT_OK(m_graph.Seeking()->GetDuration(&duration));

    // Once the pause is complete, as a host seeks.
    ASSERT_OK(m_graph.Control()->Pause());
    OAFilterState state = State_Stopped;
    ASSERT_OK(m_graph.Control()->GetState(static_cast<LONG>(kTimeout.count()), &state));
    ASSERT_OK(m_graph.Seek(kUnitsPerSecond));
    ASSERT_OK(m_graph.Control()->GetState(static_cast<LONG>(kTimeout.count()), &state));
    EXPECT_NEAR(1.0, Position(), 0.1);
    ASSERT_OK(m_graph.RunToEnd());
    ExpectToGoOnFrom(1.0);

    // While it plays from the start, back to a place before the sound's start, where there is one. Wine's graph reports
    // the end as its position after it has ended, until it runs again.
    ASSERT_OK(m_graph.Control()->Stop());
    ASSERT_OK(m_graph.Seek(0));
    const size_t rendered = m_pVideo->SampleCount(); // A seek while stopped flushes nothing.
    ASSERT_OK(m_graph.Control()->Run());
    ASSERT_TRUE(WaitUntil([&] { return m_pVideo->SampleCount() >= rendered + 5; }));
    ASSERT_OK(m_graph.Seek(2 * kUnitsPerSecond / 10));
    EXPECT_NEAR(0.2, Position(), kSeekSlack);
    ASSERT_OK(m_graph.RunToEnd());
    ExpectToGoOnFrom(0.2);

    ASSERT_OK(m_graph.Seek(duration));
    ASSERT_OK(m_graph.RunToEnd());
    ASSERT_OK(m_graph.Seek(0));
    ASSERT_OK(m_graph.RunToEnd());
    ExpectToGoOnFrom(0);
    EXPECT_NEAR(Duration(), Position(), kFrame);
}

// A host may seek again at once, or from another thread while the graph is still flushing for the first seek. Each
// case ends where its last seek went. Of H.264 clips only: under Wine 8, GStreamer's parser of MPEG-1 and MPEG-2 video,
// stopped for a seek as it begins again after another seek or a pause, now and then finishes a frame of no bytes and
// shows no more pictures.
class SeekingOneUponAnother : public SeekingTransportStreamSplitter
{
};

// The graph seeks each of its streams in turn, the picture's and the sound's, and each seek of the splitter moves all
// of them: one seek of the graph flushes the picture as often as one seek of the splitter's output of it. The seek of
// the graph comes straight after that of the output.
TEST_P(SeekingOneUponAnother, FlushesEachStreamOnceForASeekOfTheGraph)
{
    ASSERT_OK(m_graph.Control()->Pause());
    OAFilterState state = State_Stopped;
    ASSERT_OK(m_graph.Control()->GetState(static_cast<LONG>(kTimeout.count()), &state));

    const CComQIPtr<IMediaSeeking> pVideoOutput(m_pVideo->Input().GetConnected());
    ASSERT_TRUE(pVideoOutput);
    LONGLONG target = kUnitsPerSecond / 2;
    int flushes = m_pVideo->BeginFlushCount();
    ASSERT_OK(pVideoOutput->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning));
    const int ofTheOutput = m_pVideo->BeginFlushCount() - std::exchange(flushes, m_pVideo->BeginFlushCount());
    EXPECT_GT(ofTheOutput, 0);

    ASSERT_OK(m_graph.Seek(kUnitsPerSecond));
    EXPECT_EQ(ofTheOutput, m_pVideo->BeginFlushCount() - flushes);
    ASSERT_OK(m_graph.RunToEnd());
    ExpectToGoOnFrom(1.0);
}

TEST_P(SeekingOneUponAnother, GoesOnFromTheLastOfSeeksMadeOneUponAnother)
{
    enum class State
    {
        Running,
        Pausing, // The pause not yet complete.
        Paused,
    };
    const struct
    {
        const char* name;
        State state;
        double first;
        double last;
        bool bLastWhileFlushing; // Made from another thread once the first seek's flush has begun.
    } kCases[] = {
        {"straight after another, running", State::Running, 1.2, 0.4, false},
        {"straight after another to the same place, paused", State::Paused, 0.8, 0.8, false},
        {"straight after another, as the pause begins", State::Pausing, 0.4, 1.0, false},
        {"while the first flushes, running", State::Running, 0.4, 1.2, true},
        {"while the first flushes, paused", State::Paused, 1.2, 0.6, true},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.name);
        ASSERT_OK(m_graph.Control()->Stop());
        ASSERT_OK(m_graph.Seek(0));
        RunAWhile();
        if (test.state != State::Running)
        {
            ASSERT_OK(m_graph.Control()->Pause());
        }
        OAFilterState state = State_Stopped;
        if (test.state == State::Paused)
        {
            ASSERT_OK(m_graph.Control()->GetState(static_cast<LONG>(kTimeout.count()), &state));
        }

        const auto seconds = [](double time) { return static_cast<REFERENCE_TIME>(time * kUnitsPerSecond); };
        // The first flush comes on this thread, within the first seek; the last seek waits for the graph.
        std::thread lastSeek;
        std::atomic<bool> bStarted = false;
        std::atomic<HRESULT> lastResult = E_PENDING;
        if (test.bLastWhileFlushing)
        {
            m_pVideo->OnBeginFlush([&] {
                if (!bStarted.exchange(true))
                    lastSeek = std::thread([&] { lastResult = m_graph.Seek(seconds(test.last)); });
                return S_OK;
            });
        }
        const HRESULT firstResult = m_graph.Seek(seconds(test.first));
        if (lastSeek.joinable())
            lastSeek.join();
        m_pVideo->OnBeginFlush({});
        ASSERT_OK(firstResult);
        EXPECT_EQ(test.bLastWhileFlushing, bStarted.load());
        if (!test.bLastWhileFlushing)
            lastResult = m_graph.Seek(seconds(test.last));
        ASSERT_OK(lastResult.load());
        ASSERT_OK(m_graph.RunToEnd());
        ExpectToGoOnFrom(test.last);
        EXPECT_NEAR(Duration(), Position(), kFrame);
    }
}

INSTANTIATE_TEST_SUITE_P(, SeekingTransportStreamSplitter, testing::Values(kH264Clips[0], kH264Clips[1], kMpeg2Clip),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(ProgramStreams, SeekingTransportStreamSplitter, testing::ValuesIn(kProgramClips),
                         testing::PrintToStringParamName());
INSTANTIATE_TEST_SUITE_P(, SeekingOneUponAnother, testing::Values(kH264Clips[0], kH264Clips[1], kProgramH264Clip),
                         testing::PrintToStringParamName());
