/*
 * Opens DVDs against the fake navigator and checks the graph that results: the folder and options
 * the navigator is given, the pins that carry each stream, and the target that receives the
 * picture. Further tests check that failures reach the host with their own error codes. What the
 * fake accepts or offers is set before opening, because the handler asks for it while it builds
 * the graph.
 */
#include "DvdFixture.h"

#include "Public/DvdControl.h"
#include "Public/SettingsAccessors.h"
#include "Public/VideoWindow.h"
#include "Support/FakeDiscFormat.h"
#include "Support/SurfaceHost.h"

using namespace Support;
using Output = CFakeNavigator::Output;

namespace
{
using DvdGraph = DvdFixture;

TEST_F(DvdGraph, FolderDetectedAsDvdPlaysPictureAndSound)
{
    // The path is passed as plain text without a disc type, so the type has to come from
    // detection, which this object makes report a DVD.
    const ScopedDiscFormat format(APP_CONTENT_DVD_VIDEO);
    m_navigator->contentProtection = 3;
    ASSERT_OK(m_player.Open(TempDir().wstring(), m_window.Handle()));

    // The full list is compared, so an extra, missing or reordered call fails. The folder arrives
    // with a backslash added at its end.
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"SetDVDDirectory(" + TempDir().string() + "\\)", "SetOption(3, 1)",
                                               "SetOption(2, 0)", "SetOption(1, 0)", "SelectVideoModePreference(0)"}));
    EXPECT_EQ(m_navigator->applicationWindow, m_window.Handle());
    EXPECT_EQ(ValueOf(m_player.Control<IQVPCRTContentProtectSystem>(),
                      &IQVPCRTContentProtectSystem::GetContentProtectSystem), 3);

    ASSERT_OK(Playback()->Play());
    // Samples flow on streaming threads after Play returns, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return m_navigator->SentCount(0) > 3 && m_navigator->SentCount(1) > 3; }));
}

TEST_F(DvdGraph, ParentFolderOpensThroughVideoTs)
{
    // The host still names the parent folder, which the fake now refuses; the handler has to come
    // to the subfolder by itself.
    m_navigator->acceptedDirectory = TempDir() / L"VIDEO_TS";
    ASSERT_OK(Open());
    EXPECT_EQ(m_navigator->directory, m_navigator->acceptedDirectory);
}

TEST_F(DvdGraph, RefusedFolderFailsWithTheSystemError)
{
    // Matches neither the folder nor its VIDEO_TS, so no attempt can succeed.
    m_navigator->acceptedDirectory = L"elsewhere";
    EXPECT_HR(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND), Open());
}

TEST_F(DvdGraph, NavigatorThatCannotTellTheProtectionIsNotUsed)
{
    m_navigator->Hide<IDvdNavigatorContentProtection>();
    EXPECT_HR(E_NOINTERFACE, Open());
}

TEST_F(DvdGraph, OnlyDefaultLanguagesThatAreSetReachTheNavigator)
{
    // The settings have to be made before opening, as the languages are passed on during setup.
    // The audio language stays unset, and no call for it may appear.
    const auto pLanguages = m_player.Settings<IQVPCSADefaultDVDLanguages>();
    ASSERT_OK(pLanguages->put_DefaultDVDMenuLanguage(1031));
    ASSERT_OK(pLanguages->put_DefaultDVDSubpictureLanguage(1036));
    ASSERT_OK(Open());

    Calls calls = m_navigator->TakeCalls();
    // Drops the other setup calls, so that this test does not depend on them.
    std::erase_if(calls, [](const std::string& call) { return !call.starts_with("SelectDefault"); });
    EXPECT_EQ(calls, (Calls{"SelectDefaultMenuLanguage(1031)", "SelectDefaultSubpictureLanguage(1036, 0)"}));
}

TEST_F(DvdGraph, SurfaceTargetGetsThePictureAndNoWindowInterfaces)
{
    const ScopedPlainDirect3D plainDirect3D;
    const auto pHost = Make<SurfaceHost>();
    CComPtr<IQVPCMediaTarget> pTarget;
    ASSERT_OK(TargetFactory()->CreateD3D9SurfaceTarget(m_window.Handle(), pHost, &pTarget));
    ASSERT_OK(m_player.Open(DiscFolderSource(TempDir(), QVPC_DISC_DVD_PVR), pTarget));
    // With a surface target the host draws the picture itself, so there is no video window to
    // control.
    EXPECT_FALSE(m_player.Supports(IID_IQVPCRTVideoWindow));
    EXPECT_TRUE(m_player.Supports(IID_IQVPCRTD3D9SurfaceRendering));

    ASSERT_OK(Playback()->Play());
    // Has to stop the test on failure, because front() on an empty list of frames is undefined.
    ASSERT_TRUE(pHost->WaitForFrames(1));
    EXPECT_TRUE(IsNear(pHost->Frames().front().left, CFakeNavigator::kColor));
}

// The pins come in the reverse of the usual order, with audio at 1 and video at 2. A handler that
// went by position would connect them wrongly.
TEST(DvdNavigator, IsAskedWhichPinCarriesWhat)
{
    const ScopedNavigator<CFakeDvdNavigator> navigator(std::vector{Output::Subpicture, Output::Audio, Output::Video});
    const TestWindow window;
    Player player;
    ASSERT_OK(player.Open(DiscFolderSource(TempDir(), QVPC_DISC_DVD_VIDEO), window.Handle()));
    ASSERT_OK(player.Control<IQVPCRTPlayback>()->Play());
    EXPECT_TRUE(WaitUntil([&] { return navigator->SentCount(1) > 0 && navigator->SentCount(2) > 0; }));
}

// Registers no fake navigator. Loading still succeeds, because the navigator is created only when
// the setup ends.
TEST(DvdNavigator, ThatIsNotInstalledFailsEndSetup)
{
    Player player;
    ASSERT_OK(player.Load(DiscFolderSource(TempDir(), QVPC_DISC_DVD_VIDEO), WindowTarget(nullptr)));
    EXPECT_HR(REGDB_E_CLASSNOTREG, player.EndSetup());
}
} // namespace
