// The packagers and the file writer together, with ffmpeg as the judge of what they write.

#include "DirectShowFilter/WriterGraph.h"
#include "Foundation/Bytes/ByteReader.h"
#include "Public/AudioPackagers.h"

using namespace Support;

namespace
{
using Factory = IQVPCCustomFilterFactory;

// One row of the parameter table. The format describes both the samples that go in and those that
// ffmpeg is asked to give back.
struct PcmCase
{
    const char* name;
    CustomFilterGraph::Creator create;
    WAVEFORMATEX format;
    const char* rawFormat; // What ffmpeg calls the samples that go in.
};

// GoogleTest finds this overload by argument lookup. PrintToStringParamName builds the test name
// from it, so each case needs a unique name of letters, digits or underscores.
void PrintTo(const PcmCase& pcm, std::ostream* pStream)
{
    *pStream << pcm.name;
}

// Three channels of 24 bits make a frame of 9 bytes, which is no power of two. The AIFF row names
// big-endian samples, so its noise can be compared byte for byte without swapping.
const PcmCase kPcmCases[] = {
    {"Wav", &Factory::CreatePcmWavPackagerFilter, MakePcmFormat(44100, 2, 16), "s16le"},
    {"WavWithOddFrames", &Factory::CreatePcmWavPackagerFilter, MakePcmFormat(48000, 3, 24), "s24le"},
    {"Aiff", &Factory::CreateAIFFPackagerFilter, MakePcmFormat(44100, 2, 16), "s16be"},
};

// One second of noise on its way into a file.
class PcmPackager : public testing::TestWithParam<PcmCase>
{
protected:
    void Announce(LONGLONG duration)
    {
        // The query leaves the pointer null when the packager lacks the WAV interface, and that
        // selects the AIFF branch.
        if (const CComQIPtr<IKyPcmWavPackagerSetDuration> pWav(graph.pPackager); pWav)
            ASSERT_OK(pWav->SetDuration(duration));
        else
            ASSERT_OK(CComQIPtr<IKyAIFFPackagerSetDuration>(graph.pPackager)->SetDuration(duration));
    }

    // Converting to the rate and channels that went in changes the samples unless the header says the same.
    void ExpectFileHoldsTheNoise()
    {
        // For the first case this gives "-f s16le -ar 44100 -ac 2".
        const std::string arguments = std::string("-f ") + GetParam().rawFormat + " -ar " +
                                      std::to_string(format.nSamplesPerSec) + " -ac " +
                                      std::to_string(format.nChannels);
        EXPECT_TRUE(SameBytes(noise, RunFfmpeg(graph.file, arguments)));

        // ffmpeg would also read on past a size of 0. Both kinds of file count all but their first 8 bytes.
        const auto file = ReadFileBytes(graph.file);
        // Reading the tag moves the reader on by four bytes, so the size comes next. The tag must
        // be read in its own statement, because it decides the byte order of that size: little
        // endian after RIFF, big endian otherwise.
        ByteReader header(file);
        const bool isRiff = header.Chars(4) == "RIFF";
        EXPECT_EQ(file.size() - 8, isRiff ? header.U32LE() : header.U32BE());
    }

    // Members are initialised in the order of declaration. The noise needs the format, and the
    // graph needs both, so these three must stay in this order.
    const WAVEFORMATEX format = GetParam().format;
    // The average bytes per second give exactly one second, for example 44100 * 2 channels * 2
    // bytes = 176400 bytes.
    const std::vector<BYTE> noise = NoiseBytes(format.nAvgBytesPerSec);
    WriterGraph graph{MakeAudioType(format), AudioSamples(format, noise, 4000), GetParam().create};
};
} // namespace

TEST_P(PcmPackager, CompletesTheHeaderAtTheEndOfEachRun)
{
    graph.WriteToFile();
    // The second run writes over the first one's file from the start, so nothing counted in the
    // first run may leak into the second header.
    for (int run = 0; run < 2; ++run)
    {
        ASSERT_OK(graph.Seek(0));
        ASSERT_OK(graph.RunAndStop());
        ExpectFileHoldsTheNoise();
    }

    // Two runs of one second still give a position of one second, because the count starts again
    // with each run.
    LONGLONG position = 0;
    ASSERT_OK(CComQIPtr<IMediaSeeking>(graph.pPackager)->GetCurrentPosition(&position));
    EXPECT_EQ(kUnitsPerSecond, position);
}

TEST_P(PcmPackager, WritesAWholeFileWithoutSeekingWhenTheDurationIsAnnounced)
{
    // A sequential reader cannot go back to a header it has already passed, so the duration has to
    // be known before the run.
    Announce(kUnitsPerSecond);
    const auto pReader = graph.CreateReader();
    ASSERT_OK(graph.RunAndStop());

    // The limit lies well above the largest case, 48000 * 9 = 432000 bytes and a header, so the
    // read takes in the whole file.
    const auto bytes = ReadUpTo(pReader, 1'000'000);
    // The bytes go to the path that the graph's own file would have, which is where the check
    // looks.
    WriteTempFile(graph.file.filename(), std::as_bytes(std::span(bytes)));
    ExpectFileHoldsTheNoise();
}

TEST_P(PcmPackager, CompletesTheHeaderWhenTheAnnouncementChangesDuringTheRun)
{
    // Five seconds is wrong for one second of noise. The first pair starts with the wrong length
    // and takes it back, and the second brings it in late. The finished header must give the true
    // size in both.
    for (const auto& [before, during] : {std::pair(5, 0), std::pair(0, 5)})
    {
        graph.WriteToFile();
        Announce(before * kUnitsPerSecond);
        ASSERT_OK(graph.Seek(0));
        ASSERT_OK(graph.RunToEnd());
        // RunToEnd leaves the graph running, so this change falls after the last sample but before
        // the stop.
        Announce(during * kUnitsPerSecond);
        ASSERT_OK(graph.Control()->Stop());
        ExpectFileHoldsTheNoise();
    }
}

TEST_P(PcmPackager, ReportsAHeaderThatCannotBeWrittenAndCountsNothing)
{
    graph.WriteToFile(STGM_READ);
    EXPECT_HR(STG_E_ACCESSDENIED, graph.RunAndStop());

    // Starting from -1 shows that the 0 below was really written by the call.
    LONGLONG position = -1;
    ASSERT_OK(CComQIPtr<IMediaSeeking>(graph.pPackager)->GetCurrentPosition(&position));
    EXPECT_EQ(0, position);
}

TEST_P(PcmPackager, RefusesAShortFormatBlockAndASinkWithoutAStream)
{
    CMediaType shortFormat = MakeAudioType(format);
    // This is one byte short of the 16 bytes of a PCMWAVEFORMAT, so the bits per sample are no
    // longer fully covered.
    shortFormat.cbFormat = 15;
    // The fixture's own packager is already connected, so the refusals need a fresh one.
    IBaseFilter* pPackager = graph.AddCustom(GetParam().create);
    EXPECT_FAILS(graph.Connect({graph.Add<CTestSource>(shortFormat), pPackager}));
    // The same packager must still accept a good format after it has refused the bad one.
    ASSERT_OK(graph.Connect({graph.Add<CTestSource>(MakeAudioType(format)), pPackager}));
    EXPECT_HR(E_NOINTERFACE, graph.Connect({pPackager, graph.Add<CRecordingSink>()}));
}

INSTANTIATE_TEST_SUITE_P(, PcmPackager, testing::ValuesIn(kPcmCases), testing::PrintToStringParamName());

namespace
{
// A sample from an allocator that no pin has agreed to.
struct ForeignSample
{
    // The order matters: an allocator takes its properties before it is committed, and hands out
    // buffers only afterwards. The sample's whole buffer then counts as data.
    explicit ForeignSample(LONG length)
    {
        ALLOCATOR_PROPERTIES request{.cBuffers = 1, .cbBuffer = length, .cbAlign = 1, .cbPrefix = 0};
        ALLOCATOR_PROPERTIES granted{};
        EXPECT_OK(pAllocator.CoCreateInstance(CLSID_MemoryAllocator));
        EXPECT_OK(pAllocator->SetProperties(&request, &granted));
        EXPECT_OK(pAllocator->Commit());
        EXPECT_OK(pAllocator->GetBuffer(&pSample, nullptr, nullptr, 0));
        EXPECT_OK(pSample->SetActualDataLength(length));
    }

    // Declared before the sample and so destroyed after it, which lets the buffer go back while
    // the allocator is still held.
    CComPtr<IMemAllocator> pAllocator;
    CComPtr<IMediaSample> pSample;
};
} // namespace

TEST(WavPackager, RefusesASampleLargerThanItsBufferAndKeepsACountBeyond4GiB)
{
    // One second is 1 MiB: 262144 frames of 4 bytes. 4100 of them make 4299161600 bytes, just
    // above the 4294967296 at which a 32-bit count would wrap.
    constexpr LONG kSecond = 1 << 20;
    constexpr LONGLONG kSeconds = 4100;
    WriterGraph graph(MakeAudioType(MakePcmFormat(kSecond / 4, 2, 16)), {{NoiseBytes(kSecond)}},
                      &Factory::CreatePcmWavPackagerFilter);
    ASSERT_OK(graph.Control()->Pause());
    graph.CreateReader(); // Its release makes the writer drop all that arrives.
    ASSERT_OK(graph.RunToEnd());

    const CComQIPtr<IMemInputPin> pInput(PinsOf(graph.pPackager, PINDIR_INPUT).at(0));
    const ForeignSample oneSecond(kSecond);
    // Starts at 1 because the graph's own source has already delivered the first second. Handing
    // over the same sample again and again avoids holding gigabytes of noise.
    for (LONGLONG second = 1; second < kSeconds; ++second)
        ASSERT_OK(pInput->Receive(oneSecond.pSample));
    // The refused sample must not count: the position below is still exactly 4100 seconds.
    EXPECT_HR(E_FAIL, pInput->Receive(ForeignSample(2 * kSecond).pSample));

    LONGLONG position = 0;
    ASSERT_OK(CComQIPtr<IMediaSeeking>(graph.pPackager)->GetCurrentPosition(&position));
    EXPECT_EQ(kSeconds * kUnitsPerSecond, position);
}

namespace
{
// The PCM format only serves to carry the rate and the channels. The subtype is what marks the
// samples as AAC.
CMediaType AacType(DWORD samplesPerSecond, WORD channels)
{
    CMediaType type = MakeAudioType(MakePcmFormat(samplesPerSecond, channels, 16));
    type.subtype = FourCCSubtype(MAKEFOURCC('m', 'p', '4', 'a'));
    return type;
}

// Splits an ADTS stream into its bare AAC frames, assuming headers of 7 bytes, that is, without a
// checksum.
std::vector<TestSample> WithoutAdtsHeaders(ByteSpan stream)
{
    std::vector<TestSample> frames;
    // An overrun empties the reader, so a stream that is cut short ends the loop as well.
    for (ByteReader reader(stream); !reader.Empty();)
    {
        // The 13-bit frame length ends 5 bits before the end of the header's sixth byte, and it
        // includes the header. A length of 207 appears as 207 << 5 = 0x19E0 and leaves 207 - 7 =
        // 200 bytes of payload.
        const size_t length = reader.Skip(3).U24BE() >> 5 & 0x1FFF;
        const ByteSpan payload = reader.Skip(1).Bytes(length - 7);
        const auto* pPayload = reinterpret_cast<const BYTE*>(payload.data());
        frames.push_back({{pPayload, pPayload + payload.size()}});
    }
    return frames;
}
} // namespace

TEST(AdtsPackager, RebuildsTheStreamThatFfmpegMade)
{
    const auto original = RunFfmpeg(MediaFile(L"tone.wav"), "-ar 32000 -ac 1 -c:a aac -f adts");
    WriterGraph graph(AacType(32000, 1), WithoutAdtsHeaders(original), &Factory::CreateAacAdtsPackagerFilter);
    graph.WriteToFile();
    ASSERT_OK(graph.RunAndStop());

    EXPECT_TRUE(original == ReadFileBytes(graph.file));
    // At least two seconds of mono at 16 bits: 2 * 32000 * 2 = 128000 bytes. This shows that
    // ffmpeg can decode the file as well.
    EXPECT_GE(RunFfmpeg(graph.file, "-f s16le").size(), 2u * 32000 * 2);
}

TEST(AdtsPackager, StampsByteOffsetsFollowsFormatChangesAndRefusesAnOverlongFrame)
{
    // With 7 bytes of header the frames become 207, 5007 and 8192 bytes long. The last is one more
    // than the 8191 that 13 bits can hold.
    const std::vector<TestSample> frames = {
        {NoiseBytes(200)}, {.data = NoiseBytes(5000), .newType = AacType(96000, 2)}, {NoiseBytes(8185)}};
    CustomFilterGraph graph;
    auto* pSink = graph.Add<CRecordingSink>();
    ASSERT_OK(graph.Connect({graph.Add<CTestSource>(AacType(48000, 2), frames),
                             graph.AddCustom(&Factory::CreateAacAdtsPackagerFilter), pSink}));
    EXPECT_HR(E_FAIL, graph.RunToEnd());

    const auto samples = pSink->Samples();
    ASSERT_EQ(2u, samples.size());
    // The third header byte holds two bits of profile, four of rate index, a private bit and the
    // top channel bit. AAC LC at 48000 Hz, index 3, gives 01 0011 0 0. At 96000 Hz the index is 0,
    // which leaves 0x40.
    EXPECT_EQ(0x4C, samples[0].data[2]);
    EXPECT_EQ(0x40, samples[1].data[2]);
    // The times are byte offsets, so the second sample starts where the 207 bytes of the first one
    // end.
    EXPECT_EQ(207, samples[1].start);
    EXPECT_EQ(207 + 5007, samples[1].stop);
}
