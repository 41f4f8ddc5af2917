/*
 * Runs the sound processor and the sound switcher in filter graphs, between a source of generated
 * sound or a media file and a sink that records or holds what reaches it. Tones of known frequency
 * stand for the tracks, so the level of a frequency in the recorded bytes tells which track came
 * through and how loud. That measurement takes 44,100 Hz for granted, which is why the recorded
 * output is CD audio in these graphs. Buffer waits and stops are tested with a sink that gives no
 * buffer back.
 */
#include "Companion/Filters/SplitterGraph.h"
#include "Outside/AudioFilters.h"
#include "Outside/AudioProcessing.h"
#include "Support/HoldingSink.h"
#include "Support/Sound.h"
#include "Support/Wait.h"

#include <future>
#include <numbers>

using namespace Support;

namespace
{
// A tone at half of full scale on every channel.
std::vector<TestSample> Tone(const WAVEFORMATEX& format, double frequency, unsigned seconds)
{
    std::vector<BYTE> bytes;
    for (unsigned frame = 0; frame < format.nSamplesPerSec * seconds; ++frame)
    {
        const auto value =
            static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * frame / format.nSamplesPerSec));
        // The value becomes a signed 32-bit number whose top bits are the sample at any width: 0.5
        // gives 0x40000000, hence 0x4000 in 16 bits. PCM of 8 bits is unsigned, so its top bit is
        // flipped: 0.5 becomes 0xC0 and silence 0x80.
        uint32_t bits = static_cast<int32_t>(value * 0x1p31) ^ (format.wBitsPerSample == 8 ? INT32_MIN : 0);
        if (format.wFormatTag == WAVE_FORMAT_IEEE_FLOAT)
            bits = std::bit_cast<uint32_t>(value);
        for (int channel = 0; channel < format.nChannels; ++channel)
        {
            // Takes the top bytes, lowest first. For 16 bits the shifts are 16 and 24, so
            // 0x40000000 is written as 00 40; for 32 bits, float included, they start at 0.
            for (int shift = 32 - format.wBitsPerSample; shift < 32; shift += 8)
                bytes.push_back(static_cast<BYTE>(bits >> shift));
        }
    }
    return AudioSamples(format, bytes, format.nSamplesPerSec / 10);
}

WAVEFORMATEX FloatFormat(DWORD samplesPerSecond, WORD channels)
{
    WAVEFORMATEX format = MakePcmFormat(samplesPerSecond, channels, 32);
    // A 32-bit float has the frame size and byte rate of 32-bit PCM, so the tag alone has to
    // change.
    format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    return format;
}

double LevelOf(const std::vector<BYTE>& bytes, double frequency)
{
    return ToneLevel(LeftChannel(bytes), frequency, 44100);
}

struct ProcessorGraph : TestGraph
{
    ProcessorGraph(const WAVEFORMATEX& input, std::vector<TestSample> samples)
    {
        IBaseFilter* pProcessor = AddClass(CLSID_KySoundProc);
        pConfig = pProcessor;
        EXPECT_OK(Connect({Add<CTestSource>(MakeAudioType(input), std::move(samples)), pProcessor}));
        // Set and fixed before the sink is connected, because that connection settles the media
        // type of the output.
        EXPECT_OK(pConfig->SetOutputFormat(kCdAudio.pbFormat));
        EXPECT_OK(pConfig->FixOutputFormat(TRUE));
        EXPECT_OK(Connect({pProcessor, pSink}));
    }

    // Made before the constructor's body runs, which connects it last. The configuration interface
    // stays empty until the body has added the processor.
    CRecordingSink* pSink = Add<CRecordingSink>();
    CComQIPtr<IKySoundProcConfig> pConfig;
};
} // namespace

TEST(SoundProcessor, GivesTheFixedFormatForAnyPcmWithoutLosingAFrame)
{
    for (const WAVEFORMATEX& input :
         {MakePcmFormat(8000, 1, 8), MakePcmFormat(44100, 1, 16), MakePcmFormat(48000, 2, 16),
          MakePcmFormat(96000, 2, 24), FloatFormat(44100, 2), FloatFormat(48000, 6)})
    {
        SCOPED_TRACE(testing::Message() << input.nSamplesPerSec << " Hz, " << input.nChannels << " channels");
        ProcessorGraph graph(input, Tone(input, 440, 1));
        ASSERT_OK(graph.RunToEnd());
        EXPECT_TRUE(kCdAudio == graph.pSink->Input().CurrentMediaType());
        // One second of any input must come out as 44,100 frames of 4 bytes, 176,400 in all. A
        // converter that kept its last frames at the end of the stream would fall short.
        EXPECT_EQ(44100u * 4, graph.pSink->Bytes().size());
        // The same level is expected from one, two and six channels, so mixing down must neither
        // add up nor thin out the tone.
        EXPECT_NEAR(0.5, LevelOf(graph.pSink->Bytes(), 440), 0.1);
    }
}

TEST(SoundProcessor, PassesMatchingAudioBitForBit)
{
    // In noise, unlike in a plain tone, hardly any resampling, scaling or rounding could go
    // unnoticed.
    const auto noise = NoiseBytes(100'000);
    ProcessorGraph graph(*GetWaveFormat(kCdAudio), AudioSamples(*GetWaveFormat(kCdAudio), noise, 20'000));
    ASSERT_OK(graph.RunToEnd());
    EXPECT_EQ(noise, graph.pSink->Bytes());
}

TEST(SoundProcessor, AmplifiesUpToFullScale)
{
    // 0x0100, -0x0100, 0x5000 and -0x5000.
    ProcessorGraph graph(*GetWaveFormat(kCdAudio), {{{0x00, 0x01, 0x00, 0xFF, 0x00, 0x50, 0x00, 0xB0}}});
    EXPECT_HR(E_INVALIDARG, graph.pConfig->SetAmpFactor(-1));
    ASSERT_OK(graph.pConfig->SetAmpFactor(2));
    ASSERT_OK(graph.RunToEnd());
    // Doubling gives 0x0200 and -0x0200, written as 00 02 and 00 FE. 0x5000 would become 0xA000,
    // which wraps to a negative value in 16 bits, so it must stop at 0x7FFF, and its negative at
    // -0x8000.
    EXPECT_THAT(graph.pSink->Bytes(), testing::ElementsAre(0x00, 0x02, 0x00, 0xFE, 0xFF, 0x7F, 0x00, 0x80));
}

// The renderer keeps every buffer, so the filter's thread waits for one with the filter's locks held; a stop that the
// renderer's allocator would not pass on to that wait still ends it.
TEST(SoundFilters, StopWhileTheyWaitForABufferThatTheRendererHolds)
{
    enum class Before
    {
        Nothing,
        Pause,
        Seek,
    };
    for (const CLSID& filter : {CLSID_KySoundProc, CLSID_KySoundSwitch})
    {
        for (const Before before : {Before::Nothing, Before::Pause, Before::Seek})
        {
            SCOPED_TRACE(testing::Message() << (filter == CLSID_KySoundProc ? "processor" : "switcher") << ", "
                                            << static_cast<int>(before));
            TestGraph graph;
            // Twenty seconds of sound, so that the source does not run dry before the sink holds
            // every buffer.
            auto* pSource = graph.Add<CTestSource>(kCdAudio, Tone(*GetWaveFormat(kCdAudio), 440, 20));
            IBaseFilter* pFilter = graph.AddClass(filter);
            auto* pSink = graph.Add<CHoldingSink>();
            ASSERT_OK(graph.Connect({pSource, pFilter, pSink}));
            // With the sink's own allocator the waiting thread itself can be seen; with another
            // one, the number of buffers held has to do.
            const auto waitsForABuffer = [&] {
                return pSink->HeldCount() >= static_cast<size_t>(pSink->BufferCount()) &&
                       (!pSink->UsesOwnAllocator() || pSink->ThreadWaitsInOwnAllocator());
            };

            ASSERT_OK(graph.Control()->Run());
            ASSERT_TRUE(WaitUntil(waitsForABuffer));
            if (before == Before::Pause)
            {
                ASSERT_OK(graph.Control()->Pause());
            }
            if (before == Before::Seek)
            {
                ASSERT_OK(graph.Seek(kUnitsPerSecond));
                // The seek may free the thread for a while. Stopping before it waits again would
                // test nothing new.
                ASSERT_TRUE(WaitUntil(waitsForABuffer));
            }

            // On a thread of its own, so that a stop that hangs shows as a timeout here.
            auto stop = std::async(std::launch::async, [&] { return graph.Control()->Stop(); });
            // Noted before LetGo, or a stop that LetGo set free would pass for one that ended by
            // itself.
            const bool stopped = stop.wait_for(kTimeout) == std::future_status::ready;
            pSink->LetGo(); // Ends a stop that hangs, so that the test can go on.
            EXPECT_TRUE(stopped);
            EXPECT_OK(stop.get());
            EXPECT_OK(graph.Control()->Stop());
        }
    }
}

TEST(SoundSwitcher, PlaysEachTrackOfAFileAndSeeksThemAll)
{
    SplitterGraph graph;
    ASSERT_OK(graph.Open(L"two-tracks.mp4", CLSID_KyMp4Splitter));
    IBaseFilter* pSwitcher = graph.AddClass(CLSID_KySoundSwitch);
    auto* pSink = graph.Add<CRecordingSink>(kCdAudio);
    ASSERT_OK(graph.Connect({graph.pSplitter, pSwitcher}));
    // The same call again takes another output of the splitter to another input of the switcher,
    // and goes on to the sink.
    ASSERT_OK(graph.Connect({graph.pSplitter, pSwitcher, pSink}));

    const CComQIPtr<IKyStreamSwitch> pSwitch(pSwitcher);
    LONG count = 0;
    ASSERT_OK(pSwitch->GetInputCount(&count));
    // Two connected inputs and a spare one. Inputs count from zero, so 2 is the spare and cannot
    // be selected.
    EXPECT_EQ(3, count);
    EXPECT_HR(E_INVALIDARG, pSwitch->SelectInput(2));

    ASSERT_OK(graph.RunToEnd());
    const bool lowIsFirst = LevelOf(pSink->Bytes(), 440) > 0.25; // The system's splitter keeps no order among tracks.
    const auto [first, second] = lowIsFirst ? std::pair(440, 1000) : std::pair(1000, 440);
    EXPECT_NEAR(0.5, LevelOf(pSink->Bytes(), first), 0.05);
    EXPECT_LT(LevelOf(pSink->Bytes(), second), 0.05);

    ASSERT_OK(graph.Control()->Pause());
    ASSERT_OK(graph.Seek(1200 * kUnitsPerMillisecond));
    ASSERT_OK(pSwitch->SelectInput(1));
    ASSERT_OK(graph.RunToEnd());
    EXPECT_NEAR(0.5, LevelOf(pSink->Bytes(), second), 0.05);
    // Times count from the place sought. Had they counted from the start of the file, the last
    // would be 1.2 s or more.
    EXPECT_LT(pSink->Samples().back().start.value_or(0), kUnitsPerSecond);
}

TEST(SoundSwitcher, GoesOnFromTheSamePlaceInAnotherFormatAndStopsWhileATrackWaits)
{
    const WAVEFORMATEX other = MakePcmFormat(8000, 1, 16);
    TestGraph graph(TestGraph::Clocked);
    auto* pSource = graph.Add<CTestSource>(kCdAudio, Tone(*GetWaveFormat(kCdAudio), 440, 20));
    pSource->AddOutput({MakeAudioType(other)}, Tone(other, 1000, 20));
    IBaseFilter* pSwitcher = graph.AddClass(CLSID_KySoundSwitch);
    auto* pSink = graph.Add<CRecordingSink>(kCdAudio);
    ASSERT_OK(graph.Connect({pSource, pSwitcher}));
    ASSERT_OK(graph.Connect({pSource, pSwitcher, pSink}));

    ASSERT_OK(graph.Control()->Run());
    // Sound from the first track has to arrive before the switch, or there would be no place to go
    // on from.
    ASSERT_TRUE(WaitUntil([&] { return pSink->SampleCount() >= 2; }));
    ASSERT_OK(CComQIPtr<IKyStreamSwitch>(pSwitcher)->SelectInput(1));
    ASSERT_TRUE(WaitUntil([&] { return LevelOf(pSink->Bytes(), 1000) > 0.4; }));
    ASSERT_OK(graph.Control()->Stop());

    REFERENCE_TIME expectedStart = 0;
    for (const TestSample& sample : pSink->Samples())
        EXPECT_EQ(std::exchange(expectedStart, sample.stop), sample.start);
}
