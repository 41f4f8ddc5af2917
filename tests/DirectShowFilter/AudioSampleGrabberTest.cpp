/*
 * Tests the audio sample grabber on two levels: the cutter, which turns samples of varying length
 * into buffers of a fixed number of frames, and the whole filter between a test source and a
 * recording sink. The filter passes the stream on and hands copies to a registered callback when
 * the clock says they are due. On the system clock the tests wait for results; on the manual clock
 * the whole stream goes through first, and the test then moves time on and counts the frames
 * delivered.
 */
#include "DirectShowFilter/CustomFilterGraph.h"
#include "DirectShowFilter/KyAudioSampleGrabber/AudioBufferCutter.h"
#include "Public/AudioSampleGrabber.h"

using namespace Support;

namespace
{
const WAVEFORMATEX kFormat = MakePcmFormat(1000, 1, 16); // One frame is one millisecond.
const CMediaType kType = MakeAudioType(kFormat);

struct Cutter
{
    explicit Cutter(LONG framesPerBuffer) { cutter.SetFramesPerBuffer(framesPerBuffer); }

    void Append(const CMediaType& type, std::span<const BYTE> data, std::optional<REFERENCE_TIME> time = {})
    {
        cutter.Append(type, data, time, [this](GrabbedBuffer buffer) {
            milliseconds.push_back(buffer.time / kUnitsPerMillisecond);
            bytes.insert(bytes.end(), buffer.data.begin(), buffer.data.end());
        });
    }

    CAudioBufferCutter cutter;
    std::vector<LONGLONG> milliseconds;
    std::vector<BYTE> bytes;
};

// A clock that the test moves, and that ticks only then.
class CManualClock : public WithInterfaces<CUnknown, IReferenceClock>
{
public:
    CManualClock() = default;

    STDMETHODIMP GetTime(REFERENCE_TIME* pTime) override
    {
        *pTime = m_now;
        ++m_readings;
        return S_OK;
    }
    STDMETHODIMP AdviseTime(REFERENCE_TIME, REFERENCE_TIME, HEVENT, DWORD_PTR*) override { return E_NOTIMPL; }
    // A tick is one release of this semaphore. The handle from the latest call replaces the one
    // before, so the clock serves one periodic advise at a time.
    STDMETHODIMP AdvisePeriodic(REFERENCE_TIME, REFERENCE_TIME, HSEMAPHORE semaphore, DWORD_PTR* pCookie) override
    {
        m_semaphore = reinterpret_cast<HANDLE>(semaphore);
        return ReturnValue(pCookie, 1u);
    }
    STDMETHODIMP Unadvise(DWORD_PTR) override { return S_OK; }

    // Ticks twice: the second reading shows that the first tick has been dealt with.
    void MoveTo(REFERENCE_TIME now)
    {
        // The time is set before the semaphore is released, so a thread woken by it reads the new
        // value.
        m_now = now;
        const int readings = m_readings + 2;
        ReleaseSemaphore(m_semaphore, 2, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return m_readings >= readings; }));
    }

private:
    std::atomic<REFERENCE_TIME> m_now = 0;
    std::atomic<int> m_readings = 0;
    std::atomic<HANDLE> m_semaphore = nullptr;
};

class CCallback : public WithInterfaces<CUnknown, IZoltAudioSampleGrabberCallback>
{
public:
    explicit CCallback(ULONG latencyMs) : m_latencyMs(latencyMs) {}

    STDMETHODIMP ReceiveSamples(const WAVEFORMATEX* pFormat, ULONG frames, const BYTE* pData) override
    {
        {
            // Held for the copy alone. The action below may block or register another callback,
            // and Bytes() has to stay available to the test thread meanwhile.
            const std::scoped_lock lock(m_lock);
            m_bytes.insert(m_bytes.end(), pData, pData + frames * pFormat->nBlockAlign);
        }
        // The action has to be set before the graph runs, since no lock guards it. The exchange
        // lets it run for the first buffer alone.
        if (m_onFirstBuffer && !m_received.exchange(true))
            m_onFirstBuffer();
        return S_OK;
    }
    STDMETHODIMP GetLatency(ULONG* pMilliseconds) override { return ReturnValue(pMilliseconds, m_latencyMs); }

    std::vector<BYTE> Bytes()
    {
        const std::scoped_lock lock(m_lock);
        return m_bytes;
    }

    // Runs on the advise thread, within the call that brings the first buffer.
    void OnFirstBuffer(std::function<void()> action) { m_onFirstBuffer = std::move(action); }

private:
    const ULONG m_latencyMs;
    std::function<void()> m_onFirstBuffer;
    std::atomic<bool> m_received = false;
    std::mutex m_lock;
    std::vector<BYTE> m_bytes;
};

struct GrabberGraph : CustomFilterGraph
{
    GrabberGraph(Timing timing, const CMediaType& type, std::vector<TestSample> samples, ULONG latencyMs = 0)
        : CustomFilterGraph(timing), pSource(Add<CTestSource>(type, std::move(samples))),
          pCallback(new CCallback(latencyMs))
    {
        EXPECT_OK(Connect({pSource, pFilter, pSink}));
        EXPECT_OK(pGrabber->RegisterCallback(pCallback, 100));
    }

    // Lets all samples through at once. Only the grabber has a clock, on which the stream starts at kStart.
    void RunOnManualClock()
    {
        EXPECT_OK(pFilter->SetSyncSource(pClock));
        EXPECT_OK(pSink->Run(0));
        EXPECT_OK(pFilter->Run(kStart));
        EXPECT_OK(pSource->Run(0));
        // End of stream at the sink means that the samples have passed the grabber and only the
        // clock still holds the copies back.
        EXPECT_TRUE(WaitUntil([&] { return pSink->Input().IsAtEndOfStream(); }));
    }

    ~GrabberGraph()
    {
        // This runs before the members are released, so the callback and the clock are still there
        // until the filters have stopped.
        for (IBaseFilter* pMember : std::initializer_list<IBaseFilter*>{pSink, pFilter, pSource})
            pMember->Stop();
    }

    // Returns all frames delivered so far, not just those that the move has brought.
    size_t FramesGrabbedAt(LONGLONG milliseconds)
    {
        pClock->MoveTo(kStart + milliseconds * kUnitsPerMillisecond);
        return pCallback->Bytes().size() / kFormat.nBlockAlign;
    }

    // Far from zero, so that stream times before the start are still positive on the clock: -201
    // ms is 999.799 s.
    static constexpr REFERENCE_TIME kStart = 1000 * kUnitsPerSecond;
    CTestSource* pSource;
    IBaseFilter* pFilter = AddCustom(&Factory::CreateAudioSampleGrabberFilter);
    CComQIPtr<IZoltAudioSampleGrabber> pGrabber{pFilter};
    CRecordingSink* pSink = Add<CRecordingSink>();
    CComPtr<CCallback> pCallback;
    CComPtr<CManualClock> pClock = new CManualClock;
};
} // namespace

TEST(AudioBufferCutter, StampsEachBufferWithTheTimeOfItsFirstFrame)
{
    const auto noise = NoiseBytes(2 * 45);
    Cutter cutter(10);
    // Four frames at 100 ms and 28 more make three buffers, at 100, 110 and 120, with 2 frames
    // left over. The last 13 frames carry 500 ms, and as the 2 waiting frames go before them, that
    // buffer begins at 498. Five frames stay behind, which is why 40 of the 45 are compared.
    cutter.Append(kType, std::span(noise).first(2 * 4), 100 * kUnitsPerMillisecond);
    cutter.Append(kType, std::span(noise).subspan(2 * 4, 2 * 28)); // No time of its own, and more than two buffers.
    cutter.Append(kType, std::span(noise).subspan(2 * 32), 500 * kUnitsPerMillisecond);

    EXPECT_THAT(cutter.milliseconds, testing::ElementsAre(100, 110, 120, 498));
    EXPECT_EQ(std::vector(noise.begin(), noise.begin() + 2 * 40), cutter.bytes);
}

TEST(AudioBufferCutter, StartsAfreshWhenTheFrameSizeOrTheCountChanges)
{
    const auto wide = NoiseBytes(8 * 10);
    const CMediaType wideType = MakeAudioType(MakePcmFormat(1000, 2, 32));
    Cutter cutter(10);
    // Nine frames, one short of a buffer. They must be dropped when the frame size goes from 2 to
    // 8 bytes, or the next buffer would begin with them.
    cutter.Append(kType, NoiseBytes(2 * 9));
    cutter.Append(wideType, wide);
    EXPECT_EQ(wide, cutter.bytes);

    cutter.Append(wideType, NoiseBytes(8 * 9));
    // Nine frames are waiting, enough for a buffer of 5, so the change of count has to drop them;
    // four new ones are too few. Counts of 0 and -1 deliver nothing at all.
    for (const LONG frames : {5, 0, -1})
    {
        cutter.cutter.SetFramesPerBuffer(frames);
        cutter.Append(wideType, NoiseBytes(8 * 4));
    }
    cutter.cutter.SetFramesPerBuffer(1);
    // No channels means a frame of 0 bytes, by which no length can be divided.
    cutter.Append(MakeAudioType(MakePcmFormat(1000, 0, 16)), wide);
    EXPECT_EQ(wide, cutter.bytes);
}

TEST(AudioSampleGrabber, PassesAudioOnAndCopiesItToTheCallbackOnTheSystemClock)
{
    const auto noise = NoiseBytes(2 * 400);
    GrabberGraph graph(TestGraph::Clocked, kType, AudioSamples(kFormat, noise, 30));
    ASSERT_OK(graph.RunToEnd());
    EXPECT_EQ(noise, graph.pSink->Bytes());
    EXPECT_TRUE(WaitUntil([&] { return graph.pCallback->Bytes() == noise; }));
}

// The source announces its segment after the grabber has begun to run, which must not move the start of the stream.
TEST(AudioSampleGrabber, DeliversEachBufferItsLatencyBeforeItsTime)
{
    GrabberGraph graph(TestGraph::Unclocked, kType, AudioSamples(kFormat, NoiseBytes(2 * 1000), 30), 200);
    graph.RunOnManualClock();
    EXPECT_EQ(0u, graph.FramesGrabbedAt(-201));
    // Buffers at 0, 100 and 200 are due 200 ms early, at -200, -100 and 0, which makes 300 frames.
    // The one at 300 is due at 100 and has not come at 99.
    EXPECT_EQ(300u, graph.FramesGrabbedAt(0));
    EXPECT_EQ(300u, graph.FramesGrabbedAt(99));
    EXPECT_EQ(400u, graph.FramesGrabbedAt(100));

    ASSERT_OK(graph.pGrabber->RegisterCallback(nullptr, 100));
    EXPECT_EQ(400u, graph.FramesGrabbedAt(2000));
}

TEST(AudioSampleGrabber, DropsQueuedBuffersAtADiscontinuityAndAtASeek)
{
    const auto noise = NoiseBytes(2 * 500);
    auto samples = AudioSamples(kFormat, noise, 50);
    // Sample 5 begins at frame 250. The two full buffers queued by then are dropped, but the 50
    // frames of the unfinished one stay and are completed, so the first buffer to arrive holds
    // frames 200 to 299.
    samples[5].discontinuity = true;
    GrabberGraph graph(TestGraph::Unclocked, kType, samples);
    graph.RunOnManualClock();
    EXPECT_EQ(100u, graph.FramesGrabbedAt(200));
    EXPECT_EQ(std::vector(noise.begin() + 2 * 200, noise.begin() + 2 * 300), graph.pCallback->Bytes());

    LONGLONG position = 400 * kUnitsPerMillisecond;
    ASSERT_OK(graph.pSource->Output().SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, 0));
    ASSERT_TRUE(WaitUntil([&] { return graph.pSink->Input().IsAtEndOfStream(); }));
    // The seek drops the queued buffers at 300 and 400 and sends the last 100 frames anew. Had the
    // queue been kept, the count would be 400.
    EXPECT_EQ(200u, graph.FramesGrabbedAt(1000));
}

TEST(AudioSampleGrabber, LetsThroughWhatItCannotInterpret)
{
    CMediaType spdif = kType;
    spdif.subtype = MEDIASUBTYPE_DOLBY_AC3_SPDIF;
    CMediaType shortFormat = kType;
    // Four bytes are less than a WAVEFORMATEX, so the frame size must not be read from it.
    shortFormat.cbFormat = 4;
    const auto noise = NoiseBytes(1000);
    for (const CMediaType& type : {spdif, shortFormat})
    {
        GrabberGraph graph(TestGraph::Unclocked, type, AudioSamples(kFormat, noise, 100));
        graph.RunOnManualClock();
        EXPECT_EQ(noise, graph.pSink->Bytes());
        EXPECT_EQ(0u, graph.FramesGrabbedAt(1000));
    }
}

TEST(AudioSampleGrabber, ACallbackCanHandOverToAnotherFromWithinItsCall)
{
    GrabberGraph graph(TestGraph::Clocked, kType, AudioSamples(kFormat, NoiseBytes(2 * 3000), 30));
    const CComPtr<CCallback> pNext = new CCallback(0);
    // A registration waits for a call under way, but from within that call it would wait for
    // itself. The old callback must end with exactly one buffer of 100 frames.
    graph.pCallback->OnFirstBuffer([&] { EXPECT_OK(graph.pGrabber->RegisterCallback(pNext, 50)); });
    ASSERT_OK(graph.Control()->Run());

    ASSERT_TRUE(WaitUntil([&] { return pNext->Bytes().size() >= 2 * 100; }));
    EXPECT_EQ(2 * 100u, graph.pCallback->Bytes().size());
    EXPECT_EQ(0u, pNext->Bytes().size() % (2 * 50));
}

// The callback under way waits for two more samples to pass the grabber, as one that waits for the stream would. The
// stream plays in real time, and for longer than the test's waits, however late its thread gets to them.
TEST(AudioSampleGrabber, ARegistrationWaitsForTheCallbackUnderWayWithoutHoldingUpTheStream)
{
    const auto frames = static_cast<size_t>(3 * kTimeout.count()); // One a millisecond.
    GrabberGraph graph(TestGraph::Clocked, kType, AudioSamples(kFormat, NoiseBytes(2 * frames), 30));
    const auto sent = [&] { return graph.pSource->Output().SentCount(); };
    std::atomic<bool> entered = false;
    std::atomic<bool> registering = false;
    std::atomic<bool> streamMoved = false;
    graph.pCallback->OnFirstBuffer([&] {
        entered = true;
        EXPECT_TRUE(WaitUntil([&] { return registering.load(); }));
        const size_t before = sent();
        streamMoved = WaitUntil([&] { return sent() >= before + 2; });
    });
    ASSERT_OK(graph.Control()->Run());
    ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));

    // Set while the callback is still waiting for it, so that the registration surely meets a call
    // under way.
    registering = true;
    EXPECT_OK(graph.pGrabber->RegisterCallback(nullptr, 100));
    // This fails in both cases: if the registration returned too early, the flag is not set yet,
    // and if it held up the stream, the two samples never came.
    EXPECT_TRUE(streamMoved);

    // Some 300 ms of stream later, nothing more has reached the callback.
    const size_t received = graph.pCallback->Bytes().size();
    const size_t sentAfter = sent();
    EXPECT_TRUE(WaitUntil([&] { return sent() >= sentAfter + 10; }));
    EXPECT_EQ(received, graph.pCallback->Bytes().size());
}
