/*
 * Tests direct access to Blu-ray discs: the host picks a title, an angle and an audio stream
 * during setup, or marks items in the disc's tree later and starts them. A fake library supplies
 * the tree and a source filter, whose outputs are matched to stream items by PID. Places such as
 * 0.1.1 are child indexes from the root downwards. Tests run Load, then the selector, then
 * EndSetup, and check connected outputs, selected places and return codes.
 */
#include "ContentHandlers/DirectAccess/DiscTree.h"
#include "ContentHandlers/DirectAccess/QVPCBDContentHandlerFactory.h"
#include "Outside/Ids/DiscItems.h"
#include "Public/Ids/OutputTypes.h"
#include "Public/Ids/SourceTypes.h"
#include "Support/Media.h"
#include "Support/Player.h"
#include "Support/Sound.h"
#include "Support/TestWindow.h"

using namespace Support;
using testing::ElementsAre;

namespace
{
using Output = CFakeNavigator::Output;
using Item = IQVPCRTDirectAccessBDItem;
using Selector = IQVPCBDItemSelector;

CComPtr<FakeDiscItem> OfType(const wchar_t* pszType, FakeDiscItem::List children = {})
{
    return DiscItem({{BdItem::Type, pszType}}, std::move(children));
}

CComPtr<FakeDiscItem> Video()
{
    return OfType(BdItem::StreamVideo);
}

CComPtr<FakeDiscItem> AudioOnOutput(long lOutput)
{
    // The PID ties the item to an output of the source filter: the first PID plus the output's
    // index.
    return DiscItem({{BdItem::Type, BdItem::StreamAudio}, {BdItem::StreamPid, CFakeDiscLibrary::kFirstPid + lOutput}});
}

// A group of two titles, the second with two angles, and a third title.
FakeDiscItem::List ThreeTitles()
{
    // Titles are numbered in tree order across the group: 0 is at place 0.0, 1 at 0.1 and 2 at 1.
    // The angles of title 1 are 0.1.0 and 0.1.1, and the second alone has audio on output 2.
    return {Node({OfType(BdItem::Title, {Video(), AudioOnOutput(1), AudioOnOutput(2)}),
                  OfType(BdItem::TitleMultiAngle,
                         {Node({Video(), AudioOnOutput(1)}), Node({Video(), AudioOnOutput(1), AudioOnOutput(2)})})}),
            OfType(BdItem::Title, {Video(), AudioOnOutput(2)})};
}

class BDDirectAccess : public testing::Test
{
protected:
    HRESULT Load(FakeDiscItem::List items = ThreeTitles(),
                 const std::vector<Output>& outputs = {Output::Video, Output::Audio, Output::Audio})
    {
        // The library must be in place before the player loads. A second Load in a test replaces
        // it, while LoadFolder alone goes on using the present one.
        m_library.emplace(CLSID_QVVideoBDFactory, std::move(items), outputs);
        return LoadFolder(QVPC_DISC_BDROM, true);
    }

    HRESULT LoadFolder(LONG lDiscType, bool bDirectAccess)
    {
        return m_player.Load(DiscFolderSource(TempDir(), lDiscType, bDirectAccess), WindowTarget(m_window.Handle()));
    }

    CFakeDiscLibrary& Library() { return **m_library; }

    TestWindow m_window;
    std::optional<ScopedNavigator<CFakeDiscLibrary>> m_library;
    // Declared last and so destroyed first, while the library and the window it uses still exist.
    Player m_player;
};
} // namespace

TEST_F(BDDirectAccess, PlaysTheChosenTitleAngleAndAudioStream)
{
    ASSERT_OK(Load());
    const auto pSelector = m_player.Setup<Selector>();
    // The title goes first, because the angle is checked against the current title and the audio
    // stream against the current angle.
    ASSERT_OK(pSelector->put_SelectTitle(1));
    ASSERT_OK(pSelector->put_SelectAngle(1));
    ASSERT_OK(pSelector->put_SelectAudioStream(1));
    ASSERT_OK(m_player.EndSetup());

    EXPECT_THAT(Library().OpenedUri(), testing::HasSubstr(TempDir().filename().wstring()));
    EXPECT_THAT(Library().TakeCalls(), ElementsAre("CreateSourceFilter(1, 1)"));
    // Audio stream 1 of this angle is on output 2, so output 1 stays unconnected, and no filter
    // that nobody needs remains in the graph.
    EXPECT_FALSE(Library().IsOutputConnected(1));
    CComPtr<IBaseFilter> pUnused;
    EXPECT_FAILS(Library().GetFilterGraph()->FindFilterByName(L"Unused", &pUnused));

    // The flags show the choice, and the first start keeps it: the angle, its video and its second audio stream.
    const std::string chosen = "0.1.1 0.1.1.0 0.1.1.2";
    EXPECT_EQ(Library().SelectedPlaces(), chosen);
    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_EQ(Library().SelectedPlaces(), chosen);
    EXPECT_TRUE(WaitUntil([&] { return Library().SentCount(0) > 2 && ToneLevel(RecordedSound(), 400) > 0.1; }));

    LONGLONG llStart = -1;
    LONGLONG llEnd = 0;
    ASSERT_OK(m_player.Control<IQVPCRTSeeking>()->GetSeekRange(&llStart, &llEnd));
    EXPECT_EQ(llStart, 0);
    // 70 seconds in units of 100 nanoseconds.
    EXPECT_EQ(llEnd, 700'000'000);
}

TEST_F(BDDirectAccess, CountsAndChecksTitlesAnglesAndAudioStreams)
{
    ASSERT_OK(Load());
    const auto pSelector = m_player.Setup<Selector>();
    const auto counts = [&] {
        return std::pair(ValueOf(pSelector, &Selector::get_CurrentTitleAngleCount),
                         ValueOf(pSelector, &Selector::get_CurrentTitleAudioStreamCount));
    };

    EXPECT_EQ(ValueOf(pSelector, &Selector::get_TitleCount), 3);
    EXPECT_OK(pSelector->put_SelectAngle(7)); // A title without angles takes any.
    EXPECT_EQ(counts(), std::pair(0L, 2L));

    ASSERT_OK(pSelector->put_SelectTitle(1));
    // The 7 accepted above does not carry over: one audio stream means that the new title is at
    // its first angle.
    EXPECT_EQ(counts(), std::pair(2L, 1L));
    EXPECT_HR(E_INVALIDARG, pSelector->put_SelectAudioStream(1));
    // -1 is a valid choice and means no sound, so -2 is the first value that is refused.
    EXPECT_HR(E_INVALIDARG, pSelector->put_SelectAudioStream(-2));
    ASSERT_OK(pSelector->put_SelectAngle(1));
    EXPECT_HR(E_INVALIDARG, pSelector->put_SelectAngle(2));
    EXPECT_HR(E_INVALIDARG, pSelector->put_SelectTitle(3));
    // The refused angle and title changed nothing: title 1 with angle 1 still has two streams.
    EXPECT_EQ(counts(), std::pair(2L, 2L));

    // The audio stream stays chosen when the angle changes, and this angle lacks it.
    ASSERT_OK(pSelector->put_SelectAudioStream(1));
    ASSERT_OK(pSelector->put_SelectAngle(0));
    // Stream 1 was valid for angle 1, but angle 0 has just stream 0. The mismatch shows up at the
    // end of the setup.
    EXPECT_HR(E_INVALIDARG, m_player.EndSetup());
}

TEST_F(BDDirectAccess, PlaysWithoutSoundWhenNoAudioStreamIsChosen)
{
    ASSERT_OK(Load());
    ASSERT_OK(m_player.Setup<Selector>()->put_SelectAudioStream(-1));
    ASSERT_OK(m_player.EndSetup());

    EXPECT_TRUE(Library().IsOutputConnected(0));
    EXPECT_FALSE(Library().IsOutputConnected(1) || Library().IsOutputConnected(2));
}

TEST_F(BDDirectAccess, PlaysTheSoundOfAFilterWithoutVideo)
{
    // The title lists a video stream but the filter has no output for it. That must not stop the
    // sound from being connected.
    ASSERT_OK(Load({OfType(BdItem::Title, {Video(), AudioOnOutput(0)})}, {Output::Audio}));
    ASSERT_OK(m_player.EndSetup());
    EXPECT_TRUE(Library().IsOutputConnected(0));
}

TEST_F(BDDirectAccess, PlayFromStoppedTellsTheLibraryTheFirstSelectedItem)
{
    ASSERT_OK(Load());
    ASSERT_OK(m_player.EndSetup());
    EXPECT_EQ(Library().SelectedPlaces(), "0.0 0.0.0 0.0.1"); // The first title, which the graph plays.
    const auto pPlayback = m_player.Control<IQVPCRTPlayback>();
    const auto pRoot = m_player.Control<Item>();

    // This is the video stream of angle 1 in title 1, and marking it is enough to choose that
    // angle.
    SelectorAt(pRoot, {0, 1, 1, 0})->put_Selected(VARIANT_TRUE);
    SelectorAt(pRoot, {1, 0})->put_Selected(VARIANT_TRUE);
    // With the first title cleared, the marks left are under 0.1.1 and 1. The one earlier in the
    // tree is played.
    SelectorAt(pRoot, {0, 0})->put_SelectedRecursive(VARIANT_FALSE);
    ASSERT_OK(pPlayback->Play());
    EXPECT_EQ(Library().SelectedPlaces(), "0.1.1 0.1.1.0 0.1.1.1"); // Another item starts with its first audio stream.

    // Only a start looks at the flags.
    SelectorAt(pRoot, {0})->put_SelectedRecursive(VARIANT_FALSE);
    SelectorAt(pRoot, {1})->put_SelectedRecursive(VARIANT_FALSE);
    ASSERT_OK(pPlayback->Pause());
    // Resuming from pause works with no flag set. After Stop the flags count again, and with none
    // left Play fails.
    EXPECT_OK(pPlayback->Play());
    ASSERT_OK(pPlayback->Stop());
    EXPECT_HR(E_FAIL, pPlayback->Play());
}

TEST_F(BDDirectAccess, ItemsShowTheLibrarysTreeAndOutliveTheHandler)
{
    ASSERT_OK(Load());
    ASSERT_OK(m_player.EndSetup());
    EXPECT_EQ(ValueOf(m_player.Control<Item>(), &Item::get_ChildCount), 2);
    // Fetched before the close and used after it, so the item must keep its part of the tree alive
    // by itself.
    const auto pTitle = ItemAt(m_player.Control<Item>(), {0, 0});
    ASSERT_OK(m_player.Close());

    EXPECT_EQ(ValueOf(pTitle, &Item::get_ChildCount), 3);
    const CComQIPtr<IQVDiscItemMetaData> pMetaData(ValueOf(pTitle, &Item::get_MetaData));
    EXPECT_EQ(ValueOf(pMetaData, &IQVDiscItemMetaData::GetValue, CComBSTR(BdItem::Type)), CComVariant(BdItem::Title));
    // The title has children 0 to 2, so these are the nearest invalid indexes on both sides.
    for (const long lIndex : {-1, 3})
    {
        CComPtr<Item> pChild;
        EXPECT_HR(E_INVALIDARG, pTitle->get_Child(lIndex, &pChild));
    }
}

TEST_F(BDDirectAccess, RefusesAPidThatDoesNotFitSixteenBits)
{
    // Cut to sixteen bits this PID would become the first PID plus 1, which belongs to an audio
    // output, and the wrong stream would be connected.
    ASSERT_OK(Load({OfType(BdItem::Title, {Video(), AudioOnOutput(0x10001)})}));
    EXPECT_HR(DISP_E_OVERFLOW, m_player.EndSetup());
}

TEST_F(BDDirectAccess, FailsOnADiscThatCannotBeOpened)
{
    // No library has been set up at this point, so there is no class to create.
    EXPECT_HR(REGDB_E_CLASSNOTREG, LoadFolder(QVPC_DISC_AVCHD, true));
    // A missing item within the tree counts as a read error, whereas a readable tree without
    // titles gives E_FAIL.
    EXPECT_HR(STG_E_READFAULT, Load({Node({OfType(BdItem::Title, {Video(), nullptr})})}));
    EXPECT_HR(E_FAIL, Load({Node({})})); // No title.

    Library().Refuse("Open", E_ACCESSDENIED);
    EXPECT_HR(E_ACCESSDENIED, LoadFolder(QVPC_DISC_BDROM, true));
    EXPECT_HR(E_FAIL, LoadFolder(QVPC_DISC_BDROM, false)); // There is no navigator for these discs.
}

TEST(BDFactory, TakesRequestsByStringsOnlyWithoutAnOutputType)
{
    const auto takes = [](const wchar_t* pszOutputType) {
        // The source and its type stay the same in both calls, so the output type alone decides.
        return ValueOf(Make<CQVPCBDContentHandlerFactory>(), &IQVPCContentHandlerFactory::TestCreateContentHandler,
                       CComBSTR(L"file:///D:/"), nullptr, CComBSTR(QVPC::SourceType::AVCHD), CComBSTR(pszOutputType));
    };
    EXPECT_TRUE(takes(nullptr));
    EXPECT_FALSE(takes(QVPC::OutputType::SurfaceAllocatorVMR9));
}
