// What the audio-file and the video-file handler add to the engine, through the registered DLL.
#include "Outside/AudioFilters.h"
#include "Outside/SourceFilterClasses.h"
#include "Public/CodecInfo.h"
#include "Public/ElementSelection.h"
#include "Public/Ids/ElementSelections.h"
#include "Public/SettingsAccessors.h"
#include "Public/StreamSelection.h"
#include "Public/TimeEvents.h"
#include "Public/VideoWindow.h"
#include "Support/CountingVisualizer.h"
#include "Support/FakeChapterSplitter.h"
#include "Support/FakePhotoSource.h"
#include "Support/FrameCountingGraph.h"
#include "Support/LoggingHost.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/ScopedClass.h"
#include "Support/Sound.h"
#include "Support/TestWindow.h"
#include "Support/Wait.h"

#include <random>

using namespace Support;
using Provider = IQVPCRTElementSelectionProvider;
using Selection = IQVPCRTElementSelection;
namespace Names = QVPC::ElementSelection;
namespace Signal = QVPC::Signal;

namespace
{
// Media time counts in units of 100 ns, so 10'000 of them make a millisecond. The tests state
// times in milliseconds and convert where they meet the engine: 400 ms goes out as 4'000'000, and
// a position of 4'000'000 comes back as 400.
constexpr LONGLONG kMillisecond = 10'000;

// For the kinds of file that the companion's data service does not recognise.
CComPtr<IQVPCMediaSource> TypedSource(const std::wstring& path, const wchar_t* pszMediaType)
{
    const auto pSource = FileSource(path);
    // A failure here is recorded but does not stop the test: the source is returned all the same,
    // and the open that follows then runs without the stated type.
    EXPECT_OK(CComQIPtr<IQVPCGenericFileSource>(pSource)->SetFileMediaType(CComBSTR(pszMediaType)));
    return pSource;
}

CComPtr<IQVPCMediaSource> SourceOfType(const wchar_t* pszMedia, const wchar_t* pszMediaType)
{
    return TypedSource(MediaFile(pszMedia), pszMediaType);
}

// Gives each test a window and a player of its own. The helpers turn the player's runtime controls
// into plain values and milliseconds; those that use EXPECT_OK report a failure and let the test
// go on.
class FileHandlers : public testing::Test
{
protected:
    FileHandlers() { ShowPictureOnAnyWine(m_player.Settings<IQVPCSAVideoRendererSelection>()); }

    HRESULT Open(const wchar_t* pszMedia) { return m_player.Open(MediaFile(pszMedia), m_window.Handle()); }

    CComPtr<Selection> Fetch(const wchar_t* pszName) const
    {
        return ValueOf(m_player.Control<Provider>(), &Provider::GetElementSelection, CComBSTR(pszName));
    }

    // Builds a fresh container of marks, hands it over under the name of the custom chapters, and
    // fetches the selection that results. {0, 400, 800} becomes the times 0, 4'000'000 and
    // 8'000'000. A later call replaces the earlier marks.
    CComPtr<Selection> SetCustomChapters(const std::vector<LONGLONG>& milliseconds) const
    {
        const auto pProvider = m_player.Control<Provider>();
        const auto pMarks = ValueOf(pProvider, &Provider::CreateElementContainer);
        pMarks->SetElementCount(milliseconds.size());
        // The count is set first, because the marks are then written by index. The product is a
        // LONGLONG, so the variant carries a 64-bit integer.
        for (long i = 0; i < std::ssize(milliseconds); ++i)
            pMarks->SetProperty(i, QVPCElementProperty_ChapterTime, CComVariant(milliseconds[i] * kMillisecond));
        EXPECT_OK(pProvider->SetElementContainer(CComBSTR(Names::CustomChapters), pMarks));
        return Fetch(Names::CustomChapters);
    }

    void Seek(LONGLONG llMilliseconds) const
    {
        EXPECT_OK(m_player.Control<IQVPCRTSeeking>()->Seek(llMilliseconds * kMillisecond, nullptr));
    }

    LONGLONG PositionMs() const
    {
        // The division drops the part below a millisecond: 15'999'999 gives 1599. Tests that seek
        // by chapter therefore allow a tolerance.
        return ValueOf(m_player.Control<IQVPCRTSeeking>(), &IQVPCRTSeeking::GetCurrentPosition) / kMillisecond;
    }

    // Asks for the control and lets it go at once: the variant's destructor releases what it
    // received, so the question leaves no reference behind.
    bool Offers(REFIID iid) const
    {
        CComVariant varControl;
        return SUCCEEDED(m_player.Playback()->RequestRuntimeControlInterface(iid, &varControl));
    }

    // Declared before the player and so destroyed after it: the window exists for as long as the
    // player may draw in it.
    const TestWindow m_window;
    Player m_player;
};

// The parameter, "Audio" or "Video", chooses the source that is opened and also becomes the end of
// the test's name.
class FileChapters : public FileHandlers, public testing::WithParamInterface<std::string>
{
};
} // namespace

TEST_F(FileHandlers, OfferTheInterfacesOfTheirKind)
{
    ASSERT_OK(Open(L"tone.wav"));
    EXPECT_TRUE(Offers(IID_IQVPCRTVolumeRamping) && Offers(IID_IQVPCRTTimeEventNotify));
    EXPECT_TRUE(Offers(IID_IQVPCRTAudioCodecInfo) && Offers(IID_IQVPCRTGetCurrentItemAccessor));
    EXPECT_FALSE(Offers(IID_IQVPCRTVideoWindow) || Offers(IID_IQVPCRTFrameStep));

    // The same player opens the second file with no close between, so the volume ramping and time
    // events that the sound file offered have to be gone again.
    ASSERT_OK(Open(L"clip.mp4"));
    EXPECT_TRUE(Offers(IID_IQVPCRTVideoWindow) && Offers(IID_IQVPCRTFrameStep) && Offers(IID_IQVPCRTItemSelection));
    EXPECT_TRUE(Offers(IID_IQVPCRTAudioCodecInfo) && Offers(IID_IQVPCRTHandleExternalSubpictures));
    EXPECT_FALSE(Offers(IID_IQVPCRTVolumeRamping) || Offers(IID_IQVPCRTTimeEventNotify));
}

TEST_F(FileHandlers, PlayOnlyTheSoundWhenVideoRenderingIsOff)
{
    // Set before the open, since the interfaces are checked right after it, before anything plays.
    m_player.Settings<IQVPCSADisableVideoRendering>()->put_DisableVideoRendering(VARIANT_TRUE);
    ASSERT_OK(Open(L"clip.mp4"));
    EXPECT_FALSE(Offers(IID_IQVPCRTVideoWindow) || Offers(IID_IQVPCRTVideoWindow2));

    ASSERT_TRUE(m_player.PlayToEnd());
    EXPECT_GT(ToneLevel(RecordedSound(), 440), 0.1);
}

TEST_F(FileHandlers, PlayOnlyThePictureWhenAudioRenderingIsOff)
{
    m_player.Settings<IQVPCSADisableAudioRendering>()->put_DisableAudioRendering(VARIANT_TRUE);
    ASSERT_OK(Open(L"clip.mp4"));
    EXPECT_FALSE(Offers(IID_IQVPCRTAudioCodecInfo));

    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_TRUE(m_window.WaitForPixel(80, 120, kRed));
    // The sound is judged after the end, so that a tone anywhere in the file would count. Its
    // limit, 0.01, is a tenth of the level that other tests demand of a tone that is heard.
    ASSERT_TRUE(m_player.Events().WaitFor(Signal::Complete));
    EXPECT_LT(ToneLevel(RecordedSound(), 440), 0.01);
}

TEST_F(FileHandlers, PlayTheVideoButNoAudioFileWhenAudioCannotBeDecoded)
{
    // The factory hands out null, so for the length of this test no sound switch can be had. A
    // file with a picture still plays, without an error event.
    const ScopedClass noSwitcher(CLSID_KySoundSwitch, [] { return CComPtr<IUnknown>(); });
    ASSERT_OK(Open(L"two-tracks.mp4"));
    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_TRUE(m_window.WaitForPixel(80, 120, kRed));
    ASSERT_TRUE(m_player.Events().WaitFor(Signal::Complete));
    EXPECT_EQ(m_player.Events().Count(Signal::ErrorGeneric), 0U);

    // The same lack is fatal where there is no picture to fall back on.
    EXPECT_HR(E_FAIL, Open(L"two-tracks.m4a"));
}

TEST_F(FileHandlers, ShowAPictureForTheSinglePhotoDuration)
{
    // The file source comes first, and Wine's splitter would take the picture for a video without a duration.
    const ScopedClass noFileSource(CLSID_KyAsyncFileSource, [] { return CComPtr<IUnknown>(); });
    // The pointer holds a reference of its own, and the registration declared after it is undone
    // first. The fixture's player outlives both.
    const CComPtr<FakePhotoSource> pPhotoSource = new FakePhotoSource;
    const ScopedClass photoSource(CLSID_KyPhotoSource, static_cast<IBaseFilter*>(pPhotoSource));
    ASSERT_OK(m_player.Settings<IQVPCSADefaultSinglePhotoDuration>()->put_DefaultSinglePhotoDurationInMs(2000));
    ASSERT_OK(m_player.Open(SourceOfType(L"photo.jpg", L"CONTAINER.JPEG{IMAGE.JPEG}"), m_window.Handle()));
    // The setting is in milliseconds and the duration in media time: 2000 becomes 20'000'000.
    EXPECT_EQ(ValueOf(m_player.Control<IQVPCRTSeeking>(), &IQVPCRTSeeking::GetDuration), 2000 * kMillisecond);

    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_TRUE(m_window.WaitForPixel(160, 120, kGreen));
    EXPECT_TRUE(m_player.Events().WaitFor(Signal::Complete));
}

namespace
{
// The logging host is announced to the whole machine.
class FileHandlersExclusive : public FileHandlers, protected LogCapture
{
};
} // namespace

TEST_F(FileHandlersExclusive, ShowThePictureOfAFileWhoseMidiCannotBePlayedAndLogTheFailedRender)
{
    const ScopedClass noFileSource(CLSID_KyAsyncFileSource, [] { return CComPtr<IUnknown>(); });
    const CComPtr<FakePhotoSource> pPhotoSource = new FakePhotoSource;
    pPhotoSource->m_bWithMidi = true;
    const ScopedClass photoSource(CLSID_KyPhotoSource, static_cast<IBaseFilter*>(pPhotoSource));
    ASSERT_OK(m_player.Settings<IQVPCSADefaultSinglePhotoDuration>()->put_DefaultSinglePhotoDurationInMs(2000));

    const auto& log = MessagesOf([&] {
        // EXPECT rather than ASSERT, which would leave the lambda and not the test. The open has
        // to succeed although the sound fails to render.
        EXPECT_OK(m_player.Open(SourceOfType(L"photo.jpg", L"CONTAINER.JPEG{IMAGE.JPEG}"), m_window.Handle()));
    });
    // The log quotes the failing call as it is written in the source, so a change to that call's
    // spelling or arguments has to be carried over to this text.
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("), from call __super::RenderAudio(pGraph, pAudioPin, 0)")));
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("No audio pin found")));
    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_TRUE(m_window.WaitForPixel(160, 120, kGreen));
}

// The display adapter is asked as the building of a video file's graph begins. A building that fails after that, and a
// close that comes while the answer that no chain took is still under way, are reported as they are and leave no
// handler behind.
TEST(FileHandlersAfterTheAdapterWasAsked, ReportABuildThatFailedAndLeaveNothing)
{
    std::vector<std::byte> noise(200'000);
    // The fixed seed gives the same bytes in every run, so a failure can be repeated. The cast
    // keeps the low eight bits of each number.
    std::ranges::generate(noise, [random = std::mt19937(7)]() mutable { return static_cast<std::byte>(random()); });
    const std::wstring file = WriteTempFile(L"noise.mp4", noise);
    const TestWindow window;

    // The stated type has the noise treated as H.264 video with AAC. The player is a temporary
    // that is gone at the end of this statement, so that the next one finds just what the failed
    // build left behind.
    EXPECT_FAILS(Player().Open(TypedSource(file, L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}"), window.Handle()));
    EXPECT_HR(S_OK, CanComponentUnload());
}

TEST(FileHandlersAfterTheAdapterWasAsked, CloseRightAfterTheOpenAndLeaveNothing)
{
    const TestWindow window;
    // The first has no video pin, so its answer is never taken.
    for (const auto& [pszMedia, pszMediaType] :
         {std::pair(L"tone.wav", L"CONTAINER.WAV{VIDEO.MPEG4_H264,AUDIO.PCM}"),
          std::pair(L"clip.mp4", L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}")})
    {
        // Lives for one round of the loop, so both players are destroyed before the component is
        // asked whether it can unload.
        Player player;
        ASSERT_OK(player.Open(SourceOfType(pszMedia, pszMediaType), window.Handle())) << pszMedia;
        // Nothing plays or waits between the open and the close, which gives the adapter's answer
        // the chance to be still under way.
        EXPECT_OK(player.Close()) << pszMedia;
    }
    EXPECT_HR(S_OK, CanComponentUnload());
}

TEST_F(FileHandlers, FeedTheVisualizerInBuffersOfItsOwnSize)
{
    const auto pVisualizer = Make<CCountingVisualizer>();
    // Loading and ending the setup are separate calls here, because the visualizer has to be set
    // between them.
    ASSERT_OK(m_player.Load(FileSource(MediaFile(L"tone.mp3")), WindowTarget(nullptr)));
    ASSERT_OK(m_player.Setup<IQVPCSetupVisualizer>()->SetVisualizer(pVisualizer));
    ASSERT_OK(m_player.EndSetup());

    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    // Waits for a buffer of 2048 bytes. The latest size is what counts, so buffers of another size
    // before it do no harm.
    EXPECT_TRUE(WaitUntil([&] { return pVisualizer->lastByteCount == 512 * 4; }));
}

TEST_P(FileChapters, FollowTheSplitterAndSeekWhenSelected)
{
    const auto pSplitter = Make<FakeChapterSplitter>();
    const ScopedClass splitter(CLSID_KyMpeg2Splitter, pSplitter->GetUnknown());
    const auto pSource = GetParam() == "Audio"
                             ? SourceOfType(L"tone.vob", L"CONTAINER.MPEG2_PS{AUDIO.MP2}")
                             : SourceOfType(L"clip.vob", L"CONTAINER.MPEG2_PS{VIDEO.MPEG2,AUDIO.MP2}");
    // Has to come before the open: the splitter is expected to know the duration, 2000 ms as
    // 20'000'000, as soon as the open returns.
    ASSERT_OK(CComQIPtr<IQVPCGenericSourceMetadata>(pSource)->SetDuration(2000));
    ASSERT_OK(m_player.Open(pSource, m_window.Handle()));
    ASSERT_EQ(pSplitter->duration, 2000 * kMillisecond);
    EXPECT_EQ(pSplitter->option, std::pair(2L, 1L));

    // The splitter counts chapters from one and the selection from zero, so its chapter 2 is
    // element 1. The update event is awaited first, since the selection need not have changed when
    // the announcement returns.
    pSplitter->AnnounceChapter(2);
    ASSERT_TRUE(m_player.Events().WaitFor(Signal::Update));
    const auto pChapters = ValueOf(Fetch(Names::Titles), &Selection::GetElementSubSelection, 0);
    EXPECT_EQ(ValueOf(pChapters, &Selection::GetCurrentElement), 1);

    // Moves from element 1 to element 2 and seeks to the start of that chapter, at 1600 ms.
    ASSERT_OK(m_player.Control<IQVPCRTItemStep>()->SelectNextItem());
    EXPECT_EQ(ValueOf(pChapters, &Selection::GetCurrentElement), 2);
    EXPECT_NEAR(PositionMs(), 1600, 50);
    ASSERT_TRUE(m_player.PlayToEnd());

    ASSERT_OK(m_player.Close());
    // The test's reference keeps the selection alive past the close, but it is detached from the
    // player by then and has to refuse.
    EXPECT_HR(E_FAIL, pChapters->SelectElement(0));
}

INSTANTIATE_TEST_SUITE_P(, FileChapters, testing::Values("Audio", "Video"),
                         [](const auto& info) { return info.param; });

TEST_F(FileHandlers, CustomChaptersFollowSeeksInBothDirectionsAndPlayback)
{
    ASSERT_OK(Open(L"clip.mp4"));
    // These marks must leave no trace. If they still stood, the seek to 1600 below would find
    // element 0, the mark at 100, and not element 2.
    SetCustomChapters({100, 1900});
    const auto pChapters = SetCustomChapters({0, 400, 800});
    const auto current = [&] { return ValueOf(pChapters, &Selection::GetCurrentElement); };

    // The current chapter is the last one whose mark has been reached: 1600 lies past 800, which
    // is element 2, and 200 lies between 0 and 400, which is element 0.
    Seek(1600);
    EXPECT_EQ(current(), 2);
    Seek(200);
    EXPECT_EQ(current(), 0);
    ASSERT_OK(pChapters->SelectElement(1));
    EXPECT_EQ(current(), 1);
    EXPECT_NEAR(PositionMs(), 400, 50);

    // Playback goes on from about 400 ms and has to pass the mark at 800 without a seek.
    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_TRUE(WaitUntil([&] { return current() == 2; }));
}

TEST_F(FileHandlers, CustomChaptersCanBeSelectedAndReplacedFromManyThreadsUntilShutdown)
{
    ASSERT_OK(Open(L"clip.avi"));
    const auto pChapters = SetCustomChapters({0, 20, 40, 60});
    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());

    std::atomic<int> nSelected = 0;
    const auto selectUntilDetached = [&] {
        // The loop ends at the first selection that is refused, which the close brings about. Both
        // threads may pick the same mark, as reading the counter and raising it are separate
        // steps.
        while (SUCCEEDED(pChapters->SelectElement(nSelected % 4)))
            ++nSelected;
    };
    // The threads join as they are destroyed, before the counter and the selection that they use,
    // which are declared earlier.
    const std::jthread first(selectUntilDetached);
    const std::jthread second(selectUntilDetached);
    LONGLONG llLastMark = 60;
    // Each round moves the last mark, to 61, 62 and so on, so the marks differ every time and stay
    // in order. This must not be an ASSERT: leaving the test before the close would keep both
    // loops running and the joins waiting.
    EXPECT_TRUE(WaitUntil([&] { return SetCustomChapters({0, 20, 40, ++llLastMark}) && nSelected > 20; }));
    EXPECT_OK(m_player.Close());
}

TEST_F(FileHandlers, CannotStepBackInAGraphThatDoesNotCountFrames)
{
    ASSERT_OK(Open(L"clip.avi"));
    const auto pStep = m_player.Control<IQVPCRTFrameStep>();
    EXPECT_FALSE(ValueOf(pStep, &IQVPCRTFrameStep::FrameStepCanGoBackward));
    EXPECT_HR(E_FAIL, pStep->FrameStepGoBackward());
}

TEST_F(FileHandlers, StepBackOneFrameAndAlwaysReturnToMediaTime)
{
    const CComPtr<FrameCountingGraph> pGraph = new FrameCountingGraph;
    // Registered before the open, which creates the graph that the player then uses.
    const ScopedClass graph(CLSID_FilterGraphNoThread, pGraph->GetUnknown());
    ASSERT_OK(Open(L"clip.avi"));
    const auto pStep = m_player.Control<IQVPCRTFrameStep>();

    // At the beginning there is no frame to go back to: the step succeeds and the position stays
    // at 0.
    ASSERT_OK(pStep->FrameStepGoBackward());
    EXPECT_EQ(PositionMs(), 0);
    Seek(400);
    ASSERT_OK(pStep->FrameStepGoBackward());
    // One frame of this clip lasts 40 ms, so a step back from 400 ends at 360.
    EXPECT_EQ(PositionMs(), 360);

    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    pGraph->m_refusesFrameSeeks = true;
    EXPECT_HR(E_ACCESSDENIED, pStep->FrameStepGoBackward());
    // The step counts in frames for its seek and has to return to media time even when that seek
    // is refused; otherwise later positions would be read in the wrong unit. The refused step also
    // leaves playback paused.
    EXPECT_FALSE(pGraph->m_countsFrames);
    EXPECT_TRUE(m_player.Events().WaitFor(Signal::Pause));
    EXPECT_TRUE(ValueOf(m_player.Control<IQVPCRTPlayback>(), &IQVPCRTPlayback::IsPaused));

    pGraph->m_canStepResult = S_FALSE; // The graph's own answer is passed on.
    // Starts as true, so that the check below passes just when the call has written false.
    VARIANT_BOOL bCanStep = VARIANT_TRUE;
    EXPECT_HR(S_FALSE, pStep->FrameStepCanGoBackward(&bCanStep));
    EXPECT_FALSE(bCanStep);
}

TEST_F(FileHandlers, StartAgainAtNormalSpeedWhenPlayingBackwardsReachesTheBeginning)
{
    const CComPtr<FrameCountingGraph> pGraph = new FrameCountingGraph;
    const ScopedClass graph(CLSID_FilterGraphNoThread, pGraph->GetUnknown());
    ASSERT_OK(Open(L"tone.wav"));
    // Set on the graph itself, so the player finds a graph that already runs backwards at double
    // speed.
    pGraph->m_rate = -2.0;
    ASSERT_TRUE(m_player.PlayToEnd());

    EXPECT_EQ(pGraph->m_rate, 1.0);
    // Reaching the beginning stops playback without completing it. The run that follows at normal
    // speed brings the second stop and the one completion.
    EXPECT_EQ(m_player.Events().Count(Signal::Stop), 2U);
    EXPECT_EQ(m_player.Events().Count(Signal::Complete), 1U);
}
