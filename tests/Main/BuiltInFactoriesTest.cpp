/*
 * Drives both playback classes through COM to check the content handler factories that they bring
 * along: their number, the sources they list and the handler they give a disc. Replacements for
 * the disc format and the navigators last for one scope each. The fakes log their calls, and an
 * empty or filled log tells which navigator a disc reached.
 */
#include "Foundation/Collections/StringList.h"
#include "Main/HostHandler.h"
#include "Public/Ids/SourceTypes.h"
#include "Support/FakeAudioCDNavigator.h"
#include "Support/FakeDiscFormat.h"
#include "Support/FakeVcdNavigator.h"
#include "Support/Media.h"
#include "Support/Player.h"
#include "Support/TestWindow.h"

using namespace Support;
using namespace QVPC::SourceType;
using testing::ElementsAre;

TEST(BuiltInFactories, AreEightInBothPlaybackObjects)
{
    for (const CLSID& clsid : {CLSID_QVPCMediaPlayback, CLSID_QVPCAdvancedMediaPlayback})
    {
        // Declared before the registry, so that it outlives it: the factory registered below keeps
        // a reference to this log.
        CallLog asked;
        CComPtr<IQVPCContentHandlerFactoryRegistry> pRegistry;
        ASSERT_OK(pRegistry.CoCreateInstance(clsid));
        EXPECT_EQ(8, ValueOf(pRegistry, &IQVPCContentHandlerFactoryRegistry::RegisterContentHandlerFactory,
                             Make<HostFactory>("host", asked, false), 0));
    }
}

TEST(BuiltInFactories, ListTheirSourcesWithTheDvdFirst)
{
    CComPtr<IQVPCMediaPlayback> pPlayback;
    ASSERT_OK(pPlayback.CoCreateInstance(CLSID_QVPCMediaPlayback));
    const auto list = [&](auto pMethod, const auto&... arguments) {
        std::vector<std::wstring> items;
        EXPECT_OK(ReadStringList(ValueOf(pPlayback, pMethod, arguments...), items));
        return items;
    };
    const auto typesFor = [&](const wchar_t* pszUri) {
        return list(&IQVPCMediaPlayback::GetAvailableSourceTypesForURI, CComBSTR(pszUri));
    };

    EXPECT_THAT(list(&IQVPCMediaPlayback::GetAvailableSourceURIs),
                ElementsAre(L"file://*", L"file://*", L"file://*", L"*", L"*", L"*", L"file://*"));
    EXPECT_THAT(typesFor(L"file:///D:/a.xml"), ElementsAre(DVD, AudioCD, VCD, SVCD, File, File, Timeline, AVCHD));
    EXPECT_THAT(typesFor(L"http://example.com/a.mp3"), ElementsAre(File, File));
}

TEST(BuiltInFactories, GiveEachKindOfCompactDiscItsNavigator)
{
    const TestWindow window;
    for (const long content :
         {APP_CONTENT_AUDIO_CD, APP_CONTENT_CD_MIXED_MODE, APP_CONTENT_CD_EXTRA, APP_CONTENT_VCD, APP_CONTENT_SVCD})
    {
        // Made anew in each round and ahead of the player, so that the player is destroyed while
        // they still stand.
        const ScopedDiscFormat format(content);
        const ScopedNavigator<CFakeAudioCDNavigator> audioNavigator;
        const ScopedNavigator<CFakeVcdNavigator> videoNavigator;
        Player player;
        ASSERT_OK(player.Open(TempDir().wstring(), window.Handle())) << content;

        const bool bVideo = content == APP_CONTENT_VCD || content == APP_CONTENT_SVCD;
        // For a VCD bVideo is true, so the audio log must be empty and the video log must not be;
        // for an audio CD it is the other way round.
        EXPECT_EQ(audioNavigator->TakeCalls().empty(), bVideo) << content;
        EXPECT_NE(videoNavigator->TakeCalls().empty(), bVideo) << content;
    }
    EXPECT_HR(E_FAIL, Player().Load(DiscFolderSource(TempDir(), QVPC_DISC_SUPER_AUDIO_CD), WindowTarget(nullptr)));
}

TEST(BuiltInFactories, TakeACompactDiscWhoseMissingNavigatorThenFailsEndSetup)
{
    // No navigator is replaced here: Load succeeds without one, and the missing class shows only
    // at EndSetup.
    for (const LONG lDiscType : {QVPC_DISC_AUDIO_CD, QVPC_DISC_VCD})
    {
        Player player;
        ASSERT_OK(player.Load(DiscFolderSource(TempDir(), lDiscType), WindowTarget(nullptr)));
        EXPECT_HR(REGDB_E_CLASSNOTREG, player.EndSetup());
    }
}
