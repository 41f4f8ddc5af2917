// Real files from end to end, through the registered DLL and the system's renderers.
#include "Platform/Com/Event.h"
#include "Platform/Com/UniqueHandle.h"
#include "Platform/Filters/BaseFilter.h"
#include "Public/Ids/SourceTypes.h"
#include "Public/SettingsAccessors.h"
#include "Public/StreamSelection.h"
#include "Support/FakeChapterSplitter.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/ScopedClass.h"
#include "Support/Sound.h"
#include "Support/TestStream.h"
#include "Support/TestWindow.h"
#include "Support/TransportStreamBuilder.h"
#include "Support/Wait.h"

#include <shlwapi.h>

#include <map>
#include <random>
#include <sstream>

using namespace Support;
using namespace std::chrono_literals;
namespace Signal = QVPC::Signal;

namespace
{
constexpr LONGLONG kSecond = 10'000'000;

enum class Route
{
    StringsWithPath,
    StringsWithUri,
    ObjectsWithPath,
    ObjectsWithUri,
    ObjectsWithStream,
};

void PrintTo(Route route, std::ostream* pOut)
{
    constexpr const char* kNames[] = {"StringsWithPath", "StringsWithUri", "ObjectsWithPath", "ObjectsWithUri",
                                      "ObjectsWithStream"};
    *pOut << kNames[static_cast<int>(route)];
}

std::wstring Widen(const std::string& text)
{
    return {text.begin(), text.end()};
}

bool IsVideo(const std::string& name)
{
    return name.starts_with("clip");
}

// Whether the tone of the file is heard: an H.264 elementary stream holds pictures alone, and Wine's splitter turns
// narrow-band AMR's tone into one of twice its pitch, in a bare graph of its own too, where ffmpeg and GStreamer outside
// Wine decode it right.
bool HasTone(const std::string& name)
{
    return !name.ends_with(".h264") && !name.ends_with(".amr");
}

class FilePlayback : public testing::TestWithParam<std::tuple<std::string, Route>>
{
protected:
    void PlayThroughStrings(const std::wstring& location)
    {
        CComPtr<IQVPCMediaPlayback> pPlayback;
        ASSERT_OK(pPlayback.CoCreateInstance(CLSID_QVPCMediaPlayback));
        const ScopeExit shutdown([&] { pPlayback->Shutdown(); });

        CComPtr<IQVPCSAVideoRendererSelection> pRendererSettings;
        ASSERT_OK(pPlayback->RequestSettingsInterface(IID_PPV_ARGS(&pRendererSettings)));
        ShowPictureOnAnyWine(pRendererSettings);

        const auto pEvents = Make<RecordingEventQueue>();
        CComPtr<IQVPCSetupEventQueue> pQueueSetup;
        CComPtr<IQVPCSetupVideoWindow> pWindowSetup;
        ASSERT_OK(pPlayback->RequestSetupInterface(IID_PPV_ARGS(&pQueueSetup)));
        ASSERT_OK(pPlayback->RequestSetupInterface(IID_PPV_ARGS(&pWindowSetup)));
        ASSERT_OK(pQueueSetup->SetEventQueue(pEvents, nullptr));
        ASSERT_OK(pWindowSetup->SetVideoWindow(m_window.Handle()));
        ASSERT_OK(
            pPlayback->CreateContentHandler(CComBSTR(location), nullptr, CComBSTR(QVPC::SourceType::File), nullptr));
        ASSERT_OK(pPlayback->EndSetup());

        CComPtr<IQVPCRTPlayback> pTransport;
        ASSERT_OK(pPlayback->RequestRuntimeControlInterface(IID_PPV_ARGS(&pTransport)));
        PlayAndWatch(pTransport, *pEvents);
    }

    void PlayThroughObjects(IQVPCMediaSource* pSource)
    {
        Player player;
        ShowPictureOnAnyWine(player.Settings<IQVPCSAVideoRendererSelection>());
        ASSERT_OK(player.Open(pSource, m_window.Handle()));
        PlayAndWatch(player.Control<IQVPCRTPlayback>(), player.Events());
    }

    void PlayAndWatch(const CComPtr<IQVPCRTPlayback>& pTransport, RecordingEventQueue& events)
    {
        const LONGLONG llDuration = ValueOf(CComQIPtr<IQVPCRTSeeking>(pTransport), &IQVPCRTSeeking::GetDuration);
        EXPECT_NEAR(llDuration, 2 * kSecond, kSecond / 5);

        const auto start = std::chrono::steady_clock::now();
        ASSERT_OK(pTransport->Play());
        if (IsVideo(std::get<std::string>(GetParam())))
        {
            EXPECT_TRUE(m_window.WaitForPixel(80, 120, kRed));
            EXPECT_TRUE(m_window.WaitForPixel(240, 120, kBlue));
        }
        ASSERT_TRUE(events.WaitFor(Signal::Complete));
        const auto elapsed = std::chrono::steady_clock::now() - start;

        EXPECT_GT(elapsed, 1500ms);
        EXPECT_LT(elapsed, 15s);
        EXPECT_THAT(events.Names(), testing::ElementsAre(Signal::Play, Signal::Stop, Signal::Complete));
        if (HasTone(std::get<std::string>(GetParam())))
        {
            EXPECT_GT(ToneLevel(RecordedSound(), 440), 0.1); // Recording drops samples under load.
        }
    }

    TestWindow m_window;
};

// As Wine's splitter is with a track that has no data.
class CStuckSplitter : public CBaseFilter
{
public:
    CStuckSplitter() : CBaseFilter(kWineSplitter) { AddPin<CInput>(*this); }

private:
    struct CInput : CBasePin
    {
        explicit CInput(CBaseFilter& filter) : CBasePin(filter, L"Input", PINDIR_INPUT) {}
        HRESULT CheckMediaType(const CMediaType*) override { return Sleep(INFINITE), E_FAIL; }
    };
};

// As Wine's parsers are, now and then, with a file that ends early: one that the graph has held stops reading as it
// connects, and does not answer until it is let go, long after anyone should have waited for it. Meanwhile it holds
// its lock, which every call to it takes, even the graph's question to its pins as it removes it. One that has never
// been in a graph takes nothing.
class CLateSplitter : public CBaseFilter
{
public:
    struct Control
    {
        CEvent letGo{CEvent::ManualReset};
        CEvent gone{CEvent::ManualReset};
        std::atomic<bool> bWaitedOut = false;
        UniqueHandle thread; // The one that the splitter holds.
    };

    CLateSplitter(const CLSID& classId, Control& control) : CBaseFilter(classId), m_control(control)
    {
        AddPin<CInput>(*this);
    }
    ~CLateSplitter() override
    {
        if (m_bHeld)
            m_control.gone.Set();
    }

    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR name) override
    {
        const std::scoped_lock lock(FilterLock());
        m_bWasInGraph = m_bWasInGraph || pGraph;
        return CBaseFilter::JoinFilterGraph(pGraph, name);
    }

private:
    struct CInput : CBasePin
    {
        explicit CInput(CLateSplitter& filter) : CBasePin(filter, L"Input", PINDIR_INPUT), m_splitter(filter) {}

        STDMETHODIMP ConnectedTo(IPin** ppPin) override
        {
            const std::scoped_lock lock(Filter().FilterLock());
            return CBasePin::ConnectedTo(ppPin);
        }

        HRESULT CheckMediaType(const CMediaType*) override // Under the filter lock.
        {
            if (!m_splitter.m_bWasInGraph)
                return S_FALSE;
            m_splitter.m_control.thread.reset(
                OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentThreadId()));
            m_splitter.m_bHeld = true;
            if (!m_splitter.m_control.letGo.Wait(2 * kTimeout.count()))
                m_splitter.m_control.bWaitedOut = true;
            return E_FAIL;
        }

        CLateSplitter& m_splitter;
    };

    Control& m_control;
    bool m_bWasInGraph = false;
    std::atomic<bool> m_bHeld = false;
};

// Wine's splitter refused, so that the MP4 splitter finds none, and a late one in the place of each of the system's
// splitters that the graph connects in turn.
class LateSystemSplitters
{
public:
    explicit LateSystemSplitters(CLateSplitter::Control& control)
    {
        for (const CLSID& classId : {CLSID_MPEG1Splitter, CLSID_AviSplitter, CLSID_WAVEParser})
        {
            m_splitters.push_back(std::make_unique<ScopedClass>(classId, [&control, classId] {
                return CComPtr<IUnknown>((new CLateSplitter(classId, control))->GetUnknown());
            }));
        }
    }

private:
    const ScopedClass m_noWineSplitter{kWineSplitter, [] { return CComPtr<IUnknown>(); }};
    std::vector<std::unique_ptr<ScopedClass>> m_splitters;
};

// As a splitter is whose first read, as it connects, never returns: the host's stream does not answer.
class CReadingSplitter : public CBaseFilter
{
public:
    explicit CReadingSplitter(TestStream& stream) : CBaseFilter(kWineSplitter), m_pStream(&stream)
    {
        AddPin<CInput>(*this);
    }

private:
    struct CInput : CBasePin
    {
        explicit CInput(CReadingSplitter& filter) : CBasePin(filter, L"Input", PINDIR_INPUT), m_splitter(filter) {}

        HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }

        HRESULT CompleteConnect(IPin* pPeer) override
        {
            CComPtr<IAsyncReader> pReader;
            RETURN_IF_FAILED(pPeer->QueryInterface(IID_PPV_ARGS(&pReader)));
            m_splitter.m_pStream->pReadGate->bShut = true;
            BYTE header[16] = {}; // From the end, where no one has read yet.
            LONGLONG length = 0;
            LONGLONG available = 0;
            RETURN_IF_FAILED(pReader->Length(&length, &available));
            pReader->SyncRead(length - sizeof(header), sizeof(header), header);
            return E_FAIL;
        }

        CReadingSplitter& m_splitter;
    };

    const CComPtr<TestStream> m_pStream;
};

// Unloads, in this apartment, every DLL that says it can go.
void FreeUnusedLibraries()
{
    CoFreeUnusedLibrariesEx(0, 0);
}

// Either outcome is right, as long as there is one.
void ExpectErrorOrEnd(const std::wstring& file, HWND hWnd)
{
    Player player;
    if (SUCCEEDED(player.Open(file, hWnd)) && SUCCEEDED(player.Control<IQVPCRTPlayback>()->Play()))
    {
        EXPECT_TRUE(player.Events().WaitFor(Signal::Complete));
    }
}
} // namespace

TEST_P(FilePlayback, PlaysToItsEndWithSoundAndPicture)
{
    const auto& [name, route] = GetParam();
    const std::vector<std::byte> bytes = ReadFileBytes(MediaFile(Widen(name)));
    const std::wstring path = WriteTempFile(L"Grüße aus 東京 " + Widen(name), bytes);

    switch (route)
    {
    case Route::StringsWithPath:
        return PlayThroughStrings(path);
    case Route::StringsWithUri:
        return PlayThroughStrings(FileUri(path));
    case Route::ObjectsWithPath:
        return PlayThroughObjects(FileSource(path));
    case Route::ObjectsWithUri:
        return PlayThroughObjects(FileSource(FileUri(path)));
    case Route::ObjectsWithStream:
        CComPtr<IStream> pStream;
        pStream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()));
        return PlayThroughObjects(ValueOf(SourceFactory(), &IQVPCMediaSourceFactory::CreateStreamSource, pStream));
    }
}

INSTANTIATE_TEST_SUITE_P(, FilePlayback,
                         testing::Combine(testing::Values("tone.wav", "tone.mp3", "clip.avi", "clip.mp4"),
                                          testing::Values(Route::StringsWithPath, Route::StringsWithUri,
                                                          Route::ObjectsWithPath, Route::ObjectsWithUri,
                                                          Route::ObjectsWithStream)),
                         [](const auto& info) {
                             const std::string& name = std::get<0>(info.param);
                             return name.substr(name.find('.') + 1) + testing::PrintToString(std::get<1>(info.param));
                         });

// The containers of the maker's Ogg, Matroska and FLV splitters, FLAC, AMR of both bands, 3GPP2 and H.264 elementary
// streams, by their names.
INSTANTIATE_TEST_SUITE_P(Containers, FilePlayback,
                         testing::Combine(testing::Values("tone.flac", "tone.ogg", "clip.ogv", "clip.mkv",
                                                          "clip-vp8.webm", "clip-h264.flv", "tone.amr", "tone.awb",
                                                          "clip.3g2", "clip.h264"),
                                          testing::Values(Route::StringsWithPath)),
                         [](const auto& info) {
                             const std::string& name = std::get<0>(info.param);
                             return name.substr(name.find('.') + 1);
                         });

// Transport streams, whose elementary streams the MPEG2 splitter hands to the system's splitters one by one: MPEG-2
// video with MP2, H.264 with AAC, and H.264 with AC-3 and with AAC in packets of 192 bytes.
INSTANTIATE_TEST_SUITE_P(TransportStreams, FilePlayback,
                         testing::Combine(testing::Values("clip.ts", "clip-aac.ts", "clip.m2ts", "clip-aac.m2ts"),
                                          testing::Values(Route::StringsWithPath)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             std::erase_if(name, ispunct);
                             return name;
                         });

// Program streams, whose elementary streams go to the system's splitters one by one too: MPEG-2 video with AC-3, DTS
// and linear PCM, and MPEG-1 video with MP2; and one with linear PCM of 24 bits, which is read whole.
INSTANTIATE_TEST_SUITE_P(ProgramStreams, FilePlayback,
                         testing::Combine(testing::Values("clip-ac3.vob", "clip-dts.vob", "clip-lpcm.vob",
                                                          "clip-lpcm24.vob", "clip.mpg"),
                                          testing::Values(Route::StringsWithPath)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             std::erase_if(name, ispunct);
                             return name;
                         });

// A standard MIDI file plays by its name through the system's synthesizer: two seconds of the A of 440 Hz on the
// ocarina of General MIDI, whose sound is nearly a sine, on four channels at once for a tone as loud as the other
// files'.
class MidiFile : public FilePlayback
{
};

TEST_P(MidiFile, PlaysToItsEndWithSound)
{
    const auto events = Hex("00C04F 00C14F 00C24F 00C34F 00B0077F 00B1077F 00B2077F 00B3077F " // Ocarina, loudest.
                            "0090457F 0091457F 0092457F 0093457F "                             // The A, loudest.
                            "8300 804500 00814500 00824500 00834500 "                          // Two seconds on, off.
                            "00FF2F00");                                                       // The end.
    ASSERT_EQ(events.size(), 0x41u);
    const auto file = Hex("'MThd' 00000006 0000 0001 0060 'MTrk' 00000041") + events; // 96 ticks a quarter note.
    PlayThroughStrings(WriteTempFile(L"tone.mid", file));
}

INSTANTIATE_TEST_SUITE_P(, MidiFile,
                         testing::Combine(testing::Values("tone.mid"), testing::Values(Route::StringsWithPath)),
                         [](const auto&) { return std::string("mid"); });

// Captures of MPEG audio that start within a frame, with no tag before them, play by their names.
class CutCapture : public FilePlayback
{
};

TEST_P(CutCapture, PlaysToItsEndWithSound)
{
    const std::string& name = std::get<0>(GetParam());
    const auto bytes = WithLead(Lead::Junk, ReadFileBytes(MediaFile(Widen(name))));
    PlayThroughStrings(WriteTempFile(L"cut " + Widen(name), bytes));
}

INSTANTIATE_TEST_SUITE_P(, CutCapture,
                         testing::Combine(testing::Values("tone-320.mp3", "tone-384.mp2"),
                                          testing::Values(Route::StringsWithPath)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param);
                             std::erase_if(name, ispunct);
                             return name;
                         });

TEST(AudioTracks, SelectingTheSecondChangesTheTone)
{
    using Audio = IQVPCRTAudioStreamSelect;
    const TestWindow window;
    Player player;
    ASSERT_OK(player.Open(MediaFile(L"two-tracks.mp4"), window.Handle()));
    const auto pAudio = player.Control<Audio>();
    ASSERT_EQ(ValueOf(pAudio, &Audio::GetAudioStreamCount), 2);
    EXPECT_EQ(ValueOf(pAudio, &Audio::GetCurrentAudioStream), 0);
    EXPECT_TRUE(ValueOf(pAudio, &Audio::CanSelectAudioStream, 1));

    ASSERT_TRUE(player.PlayToEnd());
    // Wine's splitter lists the tracks in a different order from run to run.
    const auto [first, second] = ToneLevel(RecordedSound(), 440) > ToneLevel(RecordedSound(), 1000)
                                     ? std::pair(440, 1000)
                                     : std::pair(1000, 440);
    EXPECT_GT(ToneLevel(RecordedSound(), first), 0.1);
    EXPECT_LT(ToneLevel(RecordedSound(), second), 0.1);

    ASSERT_OK(pAudio->SelectAudioStream(1));
    EXPECT_EQ(ValueOf(pAudio, &Audio::GetCurrentAudioStream), 1);
    ASSERT_TRUE(player.PlayToEnd());
    EXPECT_GT(ToneLevel(RecordedSound(), second), 0.1);
}

TEST(DamagedFile, ThatIsMissingEmptyOrRandomIsRefused)
{
    std::vector<std::byte> noise(200'000);
    std::ranges::generate(noise, [random = std::mt19937(1)]() mutable { return static_cast<std::byte>(random()); });

    for (const std::wstring extension : {L".wav", L".mp3", L".avi", L".mp4"})
    {
        for (const std::wstring& file :
             {(TempDir() / L"missing").wstring() + extension, WriteTempFile(L"empty" + extension, {}),
              WriteTempFile(L"random" + extension, noise)})
        {
            EXPECT_FAILS(Player().Open(file)) << file;
        }
    }
    EXPECT_HR(S_OK, CanComponentUnload());
}

// The open fails while the splitter still has not answered; when it answers at last, the graph is gone, and it is let
// go of. With Wine's splitter refused, the MP4 splitter finds none, and the graph connects the system's own in turn.
TEST(DamagedFile, ThatASplitterInTheGraphStopsReadingOnIsRefused)
{
    CLateSplitter::Control late;
    const LateSystemSplitters splitters(late);

    EXPECT_FAILS(Player().Open(MediaFile(L"clip.mp4")));
    late.letGo.Set();
    EXPECT_TRUE(late.gone.Wait(kTimeout.count()));
    EXPECT_FALSE(late.bWaitedOut);
    EXPECT_HR(S_OK, CanComponentUnload());
}

// When the splitter answers at last, its call's thread holds the last reference to the companion. The host frees
// unused libraries all the while: the companion stays loaded, and answers that it cannot unload, until that thread no
// longer needs it.
TEST(DamagedFile, ThatASplitterAnswersLateOnKeepsTheCompanionLoadedForIt)
{
    constexpr wchar_t kCompanion[] = L"PlaybackCompanion.dll";
    CLateSplitter::Control late;
    const LateSystemSplitters splitters(late);

    EXPECT_FAILS(Player().Open(MediaFile(L"clip.mp4")));
    ASSERT_TRUE(late.thread);
    ASSERT_TRUE(GetModuleHandleW(kCompanion));
    EXPECT_HR(S_FALSE, CanUnload(kCompanion));
    FreeUnusedLibraries();
    ASSERT_TRUE(GetModuleHandleW(kCompanion));

    std::atomic<bool> bFreeing = true;
    std::thread freeing([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        while (bFreeing && GetModuleHandleW(kCompanion))
            FreeUnusedLibraries();
        CoUninitialize();
    });
    late.letGo.Set();
    EXPECT_TRUE(late.gone.Wait(kTimeout.count()));
    EXPECT_EQ(WaitForSingleObject(late.thread.get(), kTimeout.count()), WAIT_OBJECT_0);
    DWORD exitCode = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeThread(late.thread.get(), &exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(WaitUntil([&] { return !GetModuleHandleW(kCompanion); }));
    bFreeing = false;
    freeing.join();
    EXPECT_FALSE(late.bWaitedOut);
    EXPECT_HR(S_OK, CanComponentUnload());
}

// The host's stream never answers the first read of the splitter that the MP4 splitter hides: the open fails all the
// same, once that read has lasted longer than a splitter may go without reading.
TEST(DamagedFile, ThatAHostStreamNeverAnswersAReadOfIsRefused)
{
    // A long box of free space at its end, which the reads ahead have not reached when the splitter reads there.
    std::vector<std::byte> bytes = ReadFileBytes(MediaFile(L"clip.mp4"));
    constexpr std::uint32_t kFreeSpace = 8 << 20;
    for (const int shift : {24, 16, 8, 0})
        bytes.push_back(static_cast<std::byte>(kFreeSpace >> shift));
    for (const char letter : {'f', 'r', 'e', 'e'})
        bytes.push_back(static_cast<std::byte>(letter));
    bytes.resize(bytes.size() + kFreeSpace - 8);
    const auto pStream = Make<TestStream>(std::move(bytes));
    const ScopedClass splitter(kWineSplitter,
                               [&] { return CComPtr<IUnknown>((new CReadingSplitter(*pStream))->GetUnknown()); });

    HRESULT hr = S_OK;
    const CEvent opened(CEvent::ManualReset);
    std::thread opening([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        hr = Player().Open(ValueOf(SourceFactory(), &IQVPCMediaSourceFactory::CreateStreamSource, pStream.Get()));
        opened.Set();
        CoUninitialize();
    });
    const bool bAnswered = opened.Wait(static_cast<DWORD>(2 * kTimeout.count()));
    pStream->pReadGate->opened.Set();
    opening.join();

    EXPECT_TRUE(bAnswered);
    EXPECT_FAILS(hr);
    EXPECT_TRUE(pStream->pReadGate->bShut);
    EXPECT_TRUE(WaitUntil([] { return CanComponentUnload() == S_OK; }));
}

TEST(DamagedFile, ThatTheSplitterNeverReturnsFromIsRefused)
{
    bool bFirst = true;
    const ScopedClass splitter(kWineSplitter, [&] {
        return CComPtr<IUnknown>(std::exchange(bFirst, false) ? (new CStuckSplitter)->GetUnknown() : nullptr);
    });

    EXPECT_FAILS(Player().Open(MediaFile(L"clip.mp4")));
    EXPECT_FALSE(bFirst);
    EXPECT_HR(S_OK, CanComponentUnload());
}

class TruncatedFile : public testing::TestWithParam<std::string>
{
};

TEST_P(TruncatedFile, IsRefusedOrPlaysWhatIsThere)
{
    const TestWindow window;
    const std::vector<std::byte> bytes = ReadFileBytes(MediaFile(Widen(GetParam())));
    for (const size_t size : {size_t(16), size_t(100), bytes.size() / 10, bytes.size() / 2, bytes.size() - 1})
    {
        SCOPED_TRACE(size);
        const std::wstring name = std::to_wstring(size) + Widen(GetParam());
        ExpectErrorOrEnd(WriteTempFile(name, std::span(bytes).first(size)), window.Handle());
    }
    EXPECT_HR(S_OK, CanComponentUnload());
}

INSTANTIATE_TEST_SUITE_P(, TruncatedFile,
                         testing::Values("tone.wav", "tone.aiff", "tone-24bit.aiff", "tone.aifc", "tone.mp3",
                                         "clip.avi", "clip.mp4", "index-first.mp4", "clip.ts", "clip.mkv",
                                         "clip-h264.flv"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase_if(name, ispunct);
                             return name;
                         });

// A file whose head is that of a clip, and whose body is noise.
class NoisyFile : public testing::TestWithParam<std::string>
{
};

TEST_P(NoisyFile, IsRefusedOrPlaysWhatIsThere)
{
    const TestWindow window;
    const std::vector<std::byte> clip = ReadFileBytes(MediaFile(Widen(GetParam())));
    std::vector<std::byte> file(clip.size());
    std::ranges::generate(file, [random = std::mt19937(2)]() mutable { return static_cast<std::byte>(random()); });
    for (const size_t head : {size_t(64), size_t(1024), size_t(4096)})
    {
        SCOPED_TRACE(head);
        std::ranges::copy(std::span(clip).first(std::min(head, clip.size())), file.begin());
        ExpectErrorOrEnd(WriteTempFile(std::to_wstring(head) + Widen(GetParam()), file), window.Handle());
    }
    EXPECT_HR(S_OK, CanComponentUnload());
}

// Matroska and WebM among them: a parser handed a noisy body may never answer, so such a file is refused before.
INSTANTIATE_TEST_SUITE_P(, NoisyFile,
                         testing::Values("tone.flac", "tone.ogg", "clip.ogv", "clip.mkv", "clip-vp8.webm",
                                         "clip-h264.flv", "clip.ts", "clip.m2ts", "clip.vob", "clip.h264"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase_if(name, ispunct);
                             return name;
                         });

namespace
{
// The end of the last packet of any stream that ffmpeg copies out of a file, in seconds.
double EndOfPackets(const std::wstring& file)
{
    const auto listing = RunFfmpeg(file, "-copyts -map 0 -c copy -f framecrc");
    std::istringstream lines(std::string(reinterpret_cast<const char*>(listing.data()), listing.size()));
    std::map<int, std::pair<long long, long long>> timeBases;
    double end = 0;
    for (std::string line; std::getline(lines, line);)
    {
        int stream = 0;
        long long numerator = 0, denominator = 0, pts = 0, duration = 0;
        if (std::sscanf(line.c_str(), "#tb %d: %lld/%lld", &stream, &numerator, &denominator) == 3)
            timeBases[stream] = {numerator, denominator};
        else if (std::sscanf(line.c_str(), "%d, %*d, %lld, %lld,", &stream, &pts, &duration) == 3 &&
                 timeBases[stream].second > 0)
            end = std::max(end, static_cast<double>((pts + duration) * timeBases[stream].first) /
                                    static_cast<double>(timeBases[stream].second));
    }
    return end;
}

enum class Damage
{
    NoiseOverTheMiddle,   // From the middle to three quarters of the file.
    NoiseFromTheMiddleOn, // To the end.
    CutInTheMiddle,
};

class BrokenOffFile : public testing::TestWithParam<std::tuple<std::string, Damage>>
{
};

std::string NameOfDamage(const testing::TestParamInfo<BrokenOffFile::ParamType>& info)
{
    constexpr const char* kDamages[] = {"Noise", "NoiseOn", "Cut"};
    const auto& [file, damage] = info.param;
    std::string name = file + kDamages[static_cast<int>(damage)];
    std::erase_if(name, ispunct);
    return name;
}
} // namespace

// The splitters of the system may wait for ever where the file's structure breaks off, and then crash as the program
// ends. What comes before the damage plays, with sound and picture, to the end of that part.
TEST_P(BrokenOffFile, PlaysThePartBeforeTheDamageToItsEnd)
{
    const auto& [name, damage] = GetParam();
    const TestWindow window;
    std::vector<std::byte> file = ReadFileBytes(MediaFile(Widen(name)));
    const size_t middle = file.size() / 2;
    const double goodSeconds = EndOfPackets(WriteTempFile(L"good " + Widen(name), std::span(file).first(middle)));
    if (damage == Damage::CutInTheMiddle)
        file.resize(middle);
    else
        std::generate(file.begin() + static_cast<ptrdiff_t>(middle),
                      damage == Damage::NoiseOverTheMiddle ? file.begin() + static_cast<ptrdiff_t>(file.size() * 3 / 4)
                                                           : file.end(),
                      [random = std::mt19937(2)]() mutable { return static_cast<std::byte>(random()); });
    ASSERT_GT(goodSeconds, 2.0);

    Player player;
    ShowPictureOnAnyWine(player.Settings<IQVPCSAVideoRendererSelection>());
    ASSERT_OK(player.Open(WriteTempFile(L"damaged " + Widen(name), file), window.Handle()));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_OK(player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_TRUE(window.WaitForPixel(80, 120, kRed));
    EXPECT_TRUE(window.WaitForPixel(240, 120, kBlue));
    ASSERT_TRUE(player.Events().WaitFor(Signal::Complete));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_GT(elapsed, goodSeconds - 0.25);
    EXPECT_LT(elapsed, goodSeconds + 1.5);
    EXPECT_THAT(player.Events().Names(), testing::ElementsAre(Signal::Play, Signal::Stop, Signal::Complete));
    EXPECT_GT(ToneLevel(RecordedSound(), 440), 0.1);
}

INSTANTIATE_TEST_SUITE_P(, BrokenOffFile,
                         testing::Combine(testing::Values("long-clip.mkv", "long-clip.flv"),
                                          testing::Values(Damage::NoiseOverTheMiddle, Damage::NoiseFromTheMiddleOn,
                                                          Damage::CutInTheMiddle)),
                         NameOfDamage);
