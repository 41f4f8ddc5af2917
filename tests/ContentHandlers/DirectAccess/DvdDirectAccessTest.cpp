#include "ContentHandlers/DirectAccess/DiscTree.h"
#include "Outside/Ids/DiscItems.h"
#include "Public/ElementSelection.h"
#include "Support/Media.h"
#include "Support/Player.h"
#include "Support/Sound.h"
#include "Support/TestWindow.h"

using namespace Support;
using testing::ElementsAre;

namespace
{
using Output = CFakeNavigator::Output;
using Item = IQVPCRTDirectAccessDvdItem;

// Video, two audio streams whose indexes are not their places, and subtitles.
FakeDiscItem::List Streams()
{
    const auto stream = [](const wchar_t* pszType, long lIndex) {
        return DiscItem({{DvdItem::Type, pszType}, {DvdItem::Index, lIndex}});
    };
    return {stream(DvdItem::StreamVideo, 0), stream(DvdItem::StreamAudio, 2), stream(DvdItem::StreamAudio, 0),
            stream(DvdItem::StreamSubtitle, 0)};
}

// A title, a title with two angles, and a third title in a group.
FakeDiscItem::List ThreeTitles()
{
    return {DiscItem({{DvdItem::Type, DvdItem::Title}}, Streams()),
            DiscItem({{DvdItem::Type, DvdItem::TitleMultiAngle}}, {Node(Streams()), Node(Streams())}),
            Node({DiscItem({{DvdItem::Type, DvdItem::Title}}, Streams())})};
}

class DvdDirectAccess : public testing::Test
{
protected:
    // Selects the items in these places below the root, and ends the setup.
    HRESULT Open(std::initializer_list<std::initializer_list<long>> places,
                 const std::vector<Output>& outputs = {Output::Video, Output::Audio, Output::Subpicture})
    {
        m_library.emplace(CLSID_QVVideoDvdFactory, ThreeTitles(), outputs);
        EXPECT_OK(
            m_player.Load(DiscFolderSource(TempDir(), QVPC_DISC_DVD_VIDEO, true), WindowTarget(m_window.Handle())));
        EXPECT_EQ(ValueOf(m_player.Setup<Item>(), &Item::get_ChildCount), 1);
        for (const auto& place : places)
            SelectorAt(ItemAt(m_player.Setup<Item>(), {0}), place)->put_SelectedRecursive(1); // Any value but 0 counts.
        return m_player.EndSetup();
    }

    CFakeDiscLibrary& Library() { return **m_library; }

    TestWindow m_window;
    std::optional<ScopedNavigator<CFakeDiscLibrary>> m_library;
    Player m_player;
};
} // namespace

TEST_F(DvdDirectAccess, GivesTheLibraryTheFirstOfEachKindThatTheHostSelectedAndPlays)
{
    ASSERT_OK(Open({{0, 1}, {1, 1}, {2}})); // The first title has no video selected.
    EXPECT_THAT(Library().TakeCalls(), ElementsAre("CreateSourceFilter(1.1.0 1.1.1 1.1.3)"));
    CComPtr<IBaseFilter> pFilter;
    EXPECT_OK(Library().GetFilterGraph()->FindFilterByName(L"Dvd Source", &pFilter));

    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_TRUE(WaitUntil([&] { return Library().SentCount(0) > 2 && ToneLevel(RecordedSound(), 400) > 0.1; }));
}

// As the rendering callback of a host does, on a streaming thread that the stop waits for.
TEST_F(DvdDirectAccess, AnswersOtherThreadsWhileAStepStopsTheGraph)
{
    ASSERT_OK(Open({{0}}));
    const auto pPlayback = m_player.Control<IQVPCRTPlayback>();
    ASSERT_OK(pPlayback->Play());
    ASSERT_TRUE(WaitUntil([&] { return Library().State() == State_Running; }));

    Library().AskDuringNextStop(pPlayback);
    ASSERT_OK(m_player.Control<IQVPCRTItemStep>()->SelectNextItem());
    EXPECT_TRUE(Library().AnsweredDuringStop());
}

// The library may take the new item only while its filter is stopped, so a Play or a Pause from another thread waits
// for the end of the step.
TEST_F(DvdDirectAccess, PlayOrPauseDuringAStepComesAfterIt)
{
    const struct
    {
        HRESULT (STDMETHODCALLTYPE IQVPCRTPlayback::*call)();
        FILTER_STATE expected;
    } cases[] = {
        {&IQVPCRTPlayback::Play, State_Running},
        {&IQVPCRTPlayback::Pause, State_Paused},
    };
    ASSERT_OK(Open({{0}}));
    const auto pPlayback = m_player.Control<IQVPCRTPlayback>();
    for (const auto& [call, expected] : cases)
    {
        SCOPED_TRACE(expected);
        ASSERT_OK(pPlayback->Play());
        std::future<HRESULT> result = Library().CallDuringNextStop(pPlayback, call);
        ASSERT_OK(m_player.Control<IQVPCRTItemStep>()->SelectNextItem());
        EXPECT_TRUE(Library().AnsweredDuringStop());
        EXPECT_OK(result.get());
        // The engine's Play does not wait for the graph's deferred run to reach the filters.
        EXPECT_TRUE(WaitUntil([&] { return Library().State() == expected; }));
    }
    EXPECT_THAT(Library().TakeCalls(), testing::Contains("UpdateSourceFilter(1.1.0 1.1.2)"));
}

TEST_F(DvdDirectAccess, NeedsASelectedVideoStream)
{
    EXPECT_HR(E_FAIL, Open({{0, 1}}));
    EXPECT_THAT(Library().TakeCalls(), ElementsAre());
}

TEST_F(DvdDirectAccess, DoesWithoutAnAudioOutput)
{
    ASSERT_OK(Open({{0, 0}}, {Output::Video}));
    EXPECT_THAT(Library().TakeCalls(), ElementsAre("CreateSourceFilter(0.0)"));
}

TEST_F(DvdDirectAccess, NeedsASubpictureOutputForSubtitles)
{
    EXPECT_HR(E_FAIL, Open({{0, 0}, {0, 3}}, {Output::Video, Output::Audio}));
}

TEST_F(DvdDirectAccess, StepsThroughAnglesAndTitlesAndTellsTheLibraryEachNewItem)
{
    ASSERT_OK(Open({{0}}));
    const auto pStep = m_player.Control<IQVPCRTItemStep>();
    Library().TakeCalls();
    EXPECT_FALSE(ValueOf(pStep, &IQVPCRTItemStep::CanSelectPrevItem));
    EXPECT_HR(E_FAIL, pStep->SelectPrevItem());

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(ValueOf(pStep, &IQVPCRTItemStep::CanSelectNextItem));
        ASSERT_OK(pStep->SelectNextItem());
    }
    EXPECT_FALSE(ValueOf(pStep, &IQVPCRTItemStep::CanSelectNextItem));
    EXPECT_HR(E_FAIL, pStep->SelectNextItem());
    EXPECT_TRUE(ValueOf(pStep, &IQVPCRTItemStep::CanSelectPrevItem));
    ASSERT_OK(pStep->SelectPrevItem());

    EXPECT_THAT(Library().TakeCalls(),
                ElementsAre("UpdateSourceFilter(1.0.0 1.0.2)", "UpdateSourceFilter(1.1.0 1.1.2)",
                            "UpdateSourceFilter(2.0.0 2.0.2)", "UpdateSourceFilter(1.1.0 1.1.2)"));
    EXPECT_TRUE(ValueOf(m_player.Control<IQVPCRTPlayback>(), &IQVPCRTPlayback::IsPlaying));

    ASSERT_OK(m_player.Close());
    EXPECT_FAILS(pStep->SelectPrevItem());
}
