/*
 * Plays short sample files through the companion's source and splitters into recording sinks, and
 * judges the result by the length of the sound, the level of its tone and the number of pictures.
 * The parameterized test takes its cases from kMedia, while the others build a SplitterGraph for
 * input that is led by junk, refused, left to a registered splitter or replaced by another file.
 * The last test renders nothing and drives the source's output pin by hand through IAsyncReader.
 */
#include "Companion/Filters/SplitterGraph.h"
#include "Outside/AudioFilters.h"
#include "Platform/Filters/PinQueries.h"
#include "Support/RecordingFilter.h"
#include "Support/ScopedClass.h"
#include "Support/Sound.h"

using namespace Support;

namespace
{
// The splitter and subtype are references, so a case has to name objects that live as long as the
// table, as the constants in kMedia do.
struct MediaCase
{
    const char* name;
    const wchar_t* file;
    const CLSID& splitter;
    const GUID& subtype;
    // Zero marks a file without pictures, for which connecting the video sink has to fail.
    size_t frames;
    double seekSlack = 0.2; // Seconds.
};

// PrintToStringParamName makes the test's name from what this prints, so each name in kMedia must
// be unique and hold only letters, digits and underscores.
void PrintTo(const MediaCase& media, std::ostream* pStream)
{
    *pStream << media.name;
}

// The subtype by which the source is opened for an Ogg file.
constexpr GUID kOggStream = {0xD2855FA9, 0x61A7, 0x4DB0, {0xB9, 0x79, 0x71, 0xF2, 0x97, 0xC1, 0x7A, 0x04}};

const MediaCase kMedia[] = {
    {"Wav", L"tone.wav", CLSID_KyEsParser, MEDIASUBTYPE_WAVE, 0},
    {"Aiff", L"tone.aiff", CLSID_KyEsParser, MEDIASUBTYPE_AIFF, 0},
    {"Mp3", L"tone.mp3", CLSID_KyEsParser, MEDIASUBTYPE_MPEG1Audio, 0},
    {"Avi", L"clip.avi", CLSID_KyMp4Splitter, MEDIASUBTYPE_Avi, 50},
    {"Mp4", L"clip.mp4", CLSID_KyMp4Splitter, GUID_NULL, 50},
    {"Adts", L"tone.aac", CLSID_KyEsParser, GUID_NULL, 0},
    {"WavPack", L"tone.wv", CLSID_KyEsParser, GUID_NULL, 0},
    // Wine's splitter gives the interlaced pictures of 25 a second as 50 a second, one for each field.
    {"Dv", L"clip.dv", CLSID_KyEsParser, GUID_NULL, 100},
    {"Flac", L"tone.flac", CLSID_KyEsParser, GUID_NULL, 0},
    // Wine's splitter reads no transport stream, and ends program streams early under Wine 8.
    {"MpegAudio", L"tone.mp3", CLSID_KyMpeg2Splitter, MEDIASUBTYPE_MPEG1Audio, 0},
    {"OggVorbis", L"tone.ogg", CLSID_KyOggSplitter, kOggStream, 0},
    // The last picture of 25 a second begins at 1.96 s, where ffprobe ends the stream.
    {"OggTheora", L"clip.ogv", CLSID_KyOggSplitter, kOggStream, 49},
    // Wine 10's splitter seeks a file without an index to the key picture before the position.
    {"Flv", L"clip-h264.flv", CLSID_KyFlvSplitter, GUID_NULL, 50, 0.5},
    {"Matroska", L"clip.mkv", CLSID_KyMkvSplitter, GUID_NULL, 50},
};

using SplitterOnMedia = testing::TestWithParam<MediaCase>;
} // namespace

TEST_P(SplitterOnMedia, GivesDecodedStreamsFromTheStartAndAfterASeek)
{
    const MediaCase& media = GetParam();
    SplitterGraph graph;
    ASSERT_OK(graph.Open(media.file, media.splitter, media.subtype));
    // The sums below, with 44100 frames a second and four bytes a frame, hold only for this type.
    auto* pAudio = graph.Add<CRecordingSink>(kCdAudio);
    auto* pVideo = graph.Add<CRecordingSink>(CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32));
    ASSERT_OK(graph.Connect({graph.pSplitter, graph.AddClass(CLSID_KySoundProc), pAudio}));
    // Compares two truths, so it also fails if a file listed without pictures does offer video
    // that connects.
    ASSERT_EQ(media.frames > 0, SUCCEEDED(graph.Connect({graph.pSplitter, pVideo})));

    LONGLONG duration = 0;
    ASSERT_OK(graph.Seeking()->GetDuration(&duration));
    EXPECT_NEAR(2.0, static_cast<double>(duration) / kUnitsPerSecond, 0.1);

    ASSERT_OK(graph.RunToEnd());
    const auto sound = LeftChannel(pAudio->Bytes());
    EXPECT_NEAR(2.0, sound.size() / 44100.0, 0.1);
    EXPECT_NEAR(0.5, ToneLevel(sound, 440, 44100), 0.05);
    // For a file of sound alone the video sink stays unconnected, and its count of 0 equals the
    // frames of the case.
    EXPECT_EQ(media.frames, pVideo->SampleCount());

    ASSERT_OK(graph.Control()->Pause());
    ASSERT_OK(graph.Seek(1200 * kUnitsPerMillisecond));
    ASSERT_OK(graph.RunToEnd());
    // Of two seconds, a seek to 1.2 s leaves 0.8 s. This holds only if the seek clears what the
    // sink kept from the first run, which would otherwise bring the sum to about 2.8 s. A slack of
    // 0.5 accepts 0.3 to 1.3 s.
    EXPECT_NEAR(0.8, LeftChannel(pAudio->Bytes()).size() / 44100.0, media.seekSlack);
}

INSTANTIATE_TEST_SUITE_P(, SplitterOnMedia, testing::ValuesIn(kMedia), testing::PrintToStringParamName());

TEST(Splitter, KeepsAllStreamsGoingThroughSeeksOnTheSystemRenderers)
{
    SplitterGraph graph(TestGraph::Clocked);
    ASSERT_OK(graph.Open(L"clip.mp4", CLSID_KyMp4Splitter));
    // Render lets the graph choose the filters after each output, down to a renderer, where the
    // other tests name theirs.
    for (IPin* pOutput : PinsOf(graph.pSplitter, PINDIR_OUTPUT))
        ASSERT_OK(graph.Get()->Render(pOutput));

    ASSERT_OK(graph.Control()->Run());
    // Targets in tenths of a second, forward and back, with no wait between them. Multiplying
    // before dividing keeps the fraction: 2 gives 0.2 s, where 2 / 10 first would give 0.
    for (const int tenths : {10, 2, 12, 0, 5, 16})
        ASSERT_OK(graph.Seek(tenths * kUnitsPerSecond / 10));
    EXPECT_OK(graph.RunToEnd());
}

// MPEG audio, ADTS and MPEG video with other bytes before their first frame, as some writers and cutters leave them.
TEST(Splitter, PlaysMpegFramesAfterBytesThatAreNone)
{
    const struct
    {
        const wchar_t* file;
        Lead lead;
        size_t frames;
    } kCases[] = {
        {L"tone.mp3", Lead::Zeros, 0}, {L"tone.mp3", Lead::Junk, 0},   {L"tone.mp3", Lead::ApeTag, 0},
        {L"tone.aac", Lead::Zeros, 0}, {L"clip.m2v", Lead::Zeros, 50},
    };
    for (const auto& test : kCases)
    {
        // The index of the case. It needs the loop variable to be a reference, as the address of a
        // copy would not lie in kCases.
        SCOPED_TRACE(&test - kCases);
        SplitterGraph graph;
        ASSERT_OK(graph.Open(WithLead(test.lead, ReadFileBytes(MediaFile(test.file))), CLSID_KyEsParser));
        auto* pAudio = graph.Add<CRecordingSink>(kCdAudio);
        auto* pVideo = graph.Add<CRecordingSink>(CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32));
        // The number of frames also tells the kind of file: nonzero goes straight to the video
        // sink, zero through the sound filter to the audio sink.
        ASSERT_OK(test.frames ? graph.Connect({graph.pSplitter, pVideo})
                              : graph.Connect({graph.pSplitter, graph.AddClass(CLSID_KySoundProc), pAudio}));
        ASSERT_OK(graph.RunToEnd());
        // Both sinks are checked in every case, since the one left unconnected must end up empty:
        // no pictures for the sound files, and 0 s of sound for the video.
        EXPECT_EQ(test.frames, pVideo->SampleCount());
        EXPECT_NEAR(test.frames ? 0.0 : 2.0, LeftChannel(pAudio->Bytes()).size() / 44100.0, 0.1);
    }
}

TEST(Splitter, RefusesFilesThatAreNoMedia)
{
    const auto noise = NoiseBytes(20'000);
    const auto clip = ReadFileBytes(MediaFile(L"clip.mp4"));
    // No bytes at all, bytes without a structure, and an MP4 that breaks off after 100 bytes. The
    // spans only point into noise and clip, which therefore stand outside the loop.
    for (const auto file : {std::span<const std::byte>(), std::as_bytes(std::span(noise)), std::span(clip).first(100)})
    {
        SplitterGraph graph;
        EXPECT_FAILS(graph.Open(file, CLSID_KyMp4Splitter)) << file.size();
        EXPECT_TRUE(PinsOf(graph.pSplitter, PINDIR_OUTPUT).empty());
    }
}

// Each of the splitters of one family of containers takes no file of another, so that the splitter choice goes on to the
// one that it names for that.
TEST(Splitter, OfOneFamilyOfContainersRefusesAnother)
{
    const struct
    {
        const CLSID& splitter;
        const wchar_t* file;
    } kCases[] = {
        {CLSID_KyMpeg2Splitter, L"clip.mp4"},
        {CLSID_KyOggSplitter, L"clip.mkv"},
        {CLSID_KyFlvSplitter, L"clip.ts"},
        {CLSID_KyMkvSplitter, L"tone.ogg"},
    };
    for (const auto& test : kCases)
    {
        SplitterGraph graph;
        EXPECT_FAILS(graph.Open(test.file, test.splitter)) << &test - kCases;
        EXPECT_TRUE(PinsOf(graph.pSplitter, PINDIR_OUTPUT).empty());
    }
}

namespace
{
// Runs alone because it registers a splitter with the system.
class SplitterExclusive : public testing::Test
{
protected:
    // The registration is kept by the system and would outlast the process, so it is undone here,
    // which GoogleTest reaches even after a fatal failure in the test. The mapper is null if it
    // was never created.
    void TearDown() override
    {
        if (m_pMapper)
            m_pMapper->UnregisterFilter(nullptr, nullptr, kUsersSplitter);
    }

    // A splitter that a user installed, for any stream: it takes the stream and offers sound.
    void RegisterUsersSplitter()
    {
        // The companion asks for exact types, in which a null subtype of the registration matches none.
        const REGPINTYPES types[] = {{&MEDIATYPE_Stream, &kUsersSplitter}, {&MEDIATYPE_Audio, &MEDIASUBTYPE_PCM}};
        // A pin without REG_PINFLAG_B_OUTPUT is an input. These arrays are linked by pointers
        // alone, so all of them must last until RegisterFilter returns.
        const REGFILTERPINS2 pins[] = {{0, 1, 1, &types[0], 0, nullptr, nullptr},
                                       {REG_PINFLAG_B_OUTPUT, 1, 1, &types[1], 0, nullptr, nullptr}};
        REGFILTER2 filter{};
        // Version 2 selects the cPins2 and rgPins2 members of the structure's union.
        filter.dwVersion = 2;
        filter.dwMerit = MERIT_NORMAL;
        filter.cPins2 = std::size(pins);
        filter.rgPins2 = pins;
        ASSERT_OK(m_pMapper.CoCreateInstance(CLSID_FilterMapper2));
        ASSERT_OK(m_pMapper->RegisterFilter(kUsersSplitter, L"A User's Splitter", nullptr, nullptr, nullptr, &filter));
    }

    static constexpr CLSID kUsersSplitter = {0x5C3B0E51, 0x2F0A, 0x4C61, {0x9E, 0x3D, 0x71, 0x0B, 0x5A, 0x84, 0x2E, 0x16}};
    CComPtr<IFilterMapper2> m_pMapper;
};
} // namespace

// Wine's splitters are spared a stream of no known kind, but another that is registered is asked for it, as before.
TEST_F(SplitterExclusive, HandsAStreamOfNoKnownKindToARegisteredSplitterThatIsNotWines)
{
    RegisterUsersSplitter();
    int creations = 0;
    const ScopedClass users(kUsersSplitter, [&]() -> CComPtr<IUnknown> {
        ++creations;
        auto* pSplitter = new CRecordingFilter(kUsersSplitter);
        // Holds a reference while the pins are added, which the raw pointer does not.
        const CComPtr<IUnknown> pUnknown = pSplitter->GetUnknown();
        pSplitter->AddInput();
        pSplitter->AddOutput(kCdAudio);
        return pUnknown;
    });

    const auto noise = NoiseBytes(20'000);
    SplitterGraph graph;
    ASSERT_OK(graph.Open(std::as_bytes(std::span(noise)), CLSID_KyEsParser));
    // One creation shows that the stream was offered to the registered splitter, and that a single
    // instance served both for the trial and for the connection.
    EXPECT_EQ(1, creations);
    EXPECT_EQ(1u, PinsOf(graph.pSplitter, PINDIR_OUTPUT).size());
}

TEST(Splitter, LosesItsOutputsWithItsInputAndCanBeUsedAgain)
{
    SplitterGraph graph;
    ASSERT_OK(graph.Open(L"clip.mp4", CLSID_KyMp4Splitter));
    // Made without a type, because it takes a stream of the MP4 first and the sound of the WAV
    // later.
    auto* pSink = graph.Add<CRecordingSink>();
    ASSERT_OK(graph.Connect({graph.pSplitter, pSink}));

    // The graph disconnects a filter's pins before it removes it, so the splitter loses its input
    // but stays in the graph. From here on graph.pSource is not used again; the new source has a
    // local pointer.
    ASSERT_OK(graph.Get()->RemoveFilter(graph.pSource));
    EXPECT_TRUE(PinsOf(graph.pSplitter, PINDIR_OUTPUT).empty());
    EXPECT_FALSE(pSink->Input().IsConnected());

    IBaseFilter* pSource = graph.AddClass(CLSID_KyAsyncFileSource);
    const CComQIPtr<IFileSourceFilter> pFile(pSource);
    // A failed Load must leave the source able to load another file, as the next line does.
    EXPECT_FAILS(pFile->Load(MediaFile(L"missing.wav").c_str(), nullptr));
    ASSERT_OK(pFile->Load(MediaFile(L"tone.wav").c_str(), nullptr));
    ASSERT_OK(graph.Connect({pSource, graph.pSplitter, pSink}));
    ASSERT_OK(graph.RunToEnd());
    // Two seconds of 44100 frames of four bytes are 352,800 bytes. The count can be exact because
    // no sound filter stands between the splitter and the sink.
    EXPECT_EQ(2u * 44100 * 4, pSink->Bytes().size());
}

TEST(FileSource, AnswersQueuedRequestsAndHandsThemBackOnAFlush)
{
    SplitterGraph graph;
    const auto file = NoiseBytes(100);
    // The result is not checked, as the test needs only the source's output pin, whatever the
    // parser makes of noise.
    graph.Open(std::as_bytes(std::span(file)), CLSID_KyEsParser);
    const CComQIPtr<IAsyncReader> pReader(PinsOf(graph.pSource, PINDIR_OUTPUT).at(0));

    CComPtr<IMemAllocator> pAllocator;
    CComPtr<IMediaSample> pSample;
    ALLOCATOR_PROPERTIES properties{1, 64};
    ASSERT_OK(pReader->RequestAllocator(nullptr, &properties, &pAllocator));
    ASSERT_OK(pAllocator->Commit());
    ASSERT_OK(pAllocator->GetBuffer(&pSample, nullptr, nullptr, 0));
    // IAsyncReader gives byte positions as times, one second for each byte, so this asks for bytes
    // 64 to 127 of a file of 100.
    REFERENCE_TIME start = 64 * kUnitsPerSecond;
    REFERENCE_TIME stop = 128 * kUnitsPerSecond;
    ASSERT_OK(pSample->SetTime(&start, &stop));

    IMediaSample* pDone = nullptr;
    DWORD_PTR user = 0;
    // Nothing is queued yet, so a wait of zero returns at once.
    EXPECT_HR(VFW_E_TIMEOUT, pReader->WaitForNext(0, &pDone, &user));
    ASSERT_OK(pReader->Request(pSample, 7));
    ASSERT_OK(pReader->WaitForNext(INFINITE, &pDone, &user));
    EXPECT_EQ(7u, user);
    // The request runs past the end, so only the 36 bytes from 64 to 99 come back.
    EXPECT_TRUE(std::ranges::equal(std::span(file).subspan(64), SampleData(pDone)));

    ASSERT_OK(pReader->Request(pSample, 8));
    ASSERT_OK(pReader->BeginFlush());
    // Even an endless wait returns during a flush: it hands back the queued sample with an error,
    // so that the caller regains its buffer. New requests are refused meanwhile.
    EXPECT_HR(VFW_E_WRONG_STATE, pReader->WaitForNext(INFINITE, &pDone, &user));
    EXPECT_EQ(pSample.Get(), pDone);
    EXPECT_HR(VFW_E_WRONG_STATE, pReader->Request(pSample, 9));
}
