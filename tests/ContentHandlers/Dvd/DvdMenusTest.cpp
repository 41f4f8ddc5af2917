/*
 * Drives DVD menus as a host does, through the menu and button interfaces and through keys and
 * mouse on the video window, and checks the commands that reach the fake navigator. The domain and
 * the allowed operations come to the handler as events, so tests raise those to change what it
 * answers. Commands are compared as recorded text, in which buttons count from 1 while the host
 * counts from 0.
 */
#include "DvdFixture.h"

#include "Foundation/Collections/StringList.h"
#include "Public/DiscMenus.h"
#include "Public/Ids/Menus.h"
#include "Public/Ids/RenderingModes.h"
#include "Public/VideoWindow.h"

using namespace Support;

namespace
{
class DvdMenus : public DvdFixture
{
protected:
    CComPtr<IQVPCRTMenuSelection2> Menus() const { return m_player.Control<IQVPCRTMenuSelection2>(); }
    CComPtr<IQVPCRTNavigation> Buttons() const { return m_player.Control<IQVPCRTNavigation>(); }

    bool CanSelect(const wchar_t* pszMenu) const
    {
        return ValueOf(Menus(), &IQVPCRTMenuSelection::CanSelectMenu, CComBSTR(pszMenu));
    }
};

TEST_F(DvdMenus, AreListedOpenedAndLeft)
{
    // Bit 0 stands for DVD_MENU_Title, which is 2, and each further bit for the next menu. Bit 5
    // is thus DVD_MENU_Chapter, 7, the number that ShowMenu gets below.
    m_navigator->menus = 0x21;
    ASSERT_OK(Open());
    Names menus;
    ASSERT_OK(ReadStringList(ValueOf(Menus(), &IQVPCRTMenuSelection::GetAvailableMenus), menus));
    EXPECT_EQ(menus, (Names{QVPC::Menu::Title, QVPC::Menu::Chapter}));

    // Return is accepted while stopped but starts nothing, whereas choosing the chapter menu
    // starts playback first.
    ASSERT_OK(Menus()->SelectMenu(CComBSTR(QVPC::Menu::Return)));
    EXPECT_FALSE(IsPlaying());
    ASSERT_OK(Menus()->SelectMenu(CComBSTR(QVPC::Menu::Chapter)));
    EXPECT_TRUE(m_navigator->WaitForCall("ShowMenu(7, 4)"));
    EXPECT_TRUE(IsPlaying());
    // Asking for a menu does not make it active; the answer changes only once the navigator
    // reports a menu domain.
    EXPECT_FALSE(ValueOf(Menus(), &IQVPCRTMenuSelection::IsMenuActive));
    SignalsOf(EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_VideoTitleSetMenu);
    EXPECT_TRUE(ValueOf(Menus(), &IQVPCRTMenuSelection::IsMenuActive));

    ASSERT_OK(Menus()->Resume());
    EXPECT_TRUE(m_navigator->WaitForCall("Resume(1)"));
    // The event carries the forbidden operations. The audio menu stays selectable although the
    // list above lacks it, so CanSelectMenu goes by what is allowed and not by what the disc has.
    SignalsOf(EC_DVD_VALID_UOPS_CHANGE, UOP_FLAG_ShowMenu_Root | UOP_FLAG_Resume);
    EXPECT_FALSE(ValueOf(Menus(), &IQVPCRTMenuSelection::CanResume));
    EXPECT_FALSE(CanSelect(QVPC::Menu::Root));
    EXPECT_TRUE(CanSelect(QVPC::Menu::Audio));
    EXPECT_FALSE(CanSelect(nullptr));
}

TEST_F(DvdMenus, ButtonsCountFromZero)
{
    Start(DVD_DOMAIN_VideoManagerMenu);
    EXPECT_TRUE(ValueOf(Buttons(), &IQVPCRTNavigation::NavigationCanSelectByNumber));
    // The value returned is not success: it is false for button 0 and true for button 3, yet both
    // calls send a command.
    EXPECT_FALSE(ValueOf(Buttons(), &IQVPCRTNavigation::NavigationSelectButtonByNumber, 0));
    EXPECT_TRUE(ValueOf(Buttons(), &IQVPCRTNavigation::NavigationSelectButtonByNumber, 3));
    EXPECT_EQ(ValueOf(Buttons(), &IQVPCRTNavigation::NavigationGetCurrentSelection), 3);
    ASSERT_OK(Buttons()->NavigationActivateByNumber(1));

    VARIANT_BOOL bChanged = VARIANT_TRUE;
    // Valid numbers here are 0 to 3. The calls refused for their arguments send nothing, as the
    // list of commands shows.
    EXPECT_HR(E_INVALIDARG, Buttons()->NavigationSelectButtonByNumber(4, &bChanged));
    EXPECT_HR(E_INVALIDARG, Buttons()->NavigationActivateByNumber(-1));
    EXPECT_HR(E_INVALIDARG, Buttons()->NavigationSelectRelativeButton(QVPC_NAVIGATION_DIRECTION(4), &bChanged));
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"SelectButton(1)", "SelectButton(4)", "SelectAndActivateButton(2)"}));

    // When the navigator refuses, its error is passed on and the out value must still read false.
    m_navigator->Refuse("SelectAtPosition", VFW_E_DVD_NO_BUTTON);
    EXPECT_HR(VFW_E_DVD_NO_BUTTON, Buttons()->NavigationSelectAtPosition(1, 1, &bChanged));
    EXPECT_FALSE(bChanged);

    std::array<LONG, 4> area{};
    ASSERT_OK(Buttons()->NavigationGetButtonArea(0, &area[0], &area[1], &area[2], &area[3]));
    EXPECT_THAT(area, testing::ElementsAre(100, 50, 200, 40));
}

TEST_F(DvdMenus, FollowKeysAndMouseOnTheVideoWindow)
{
    Start(DVD_DOMAIN_VideoManagerMenu);
    // The messages go straight to the player's own window, the first child of the host's.
    const HWND hwndVideo = GetWindow(m_window.Handle(), GW_CHILD);
    ASSERT_TRUE(hwndVideo);
    // The space key gives no command; the arrows give directions 1 to 4, and Return activates the
    // button.
    for (const WPARAM key : {VK_UP, VK_DOWN, VK_SPACE, VK_LEFT, VK_RIGHT, VK_RETURN})
        PostMessageW(hwndVideo, WM_KEYUP, key, 0);
    // Mouse coordinates are signed. Read as an unsigned word, -5 would become 65531.
    PostMessageW(hwndVideo, WM_MOUSEMOVE, 0, MAKELPARAM(-5, 20));
    PostMessageW(hwndVideo, WM_LBUTTONUP, 0, MAKELPARAM(30, 40));

    // Posted messages are handled in order, so once this last one has arrived the earlier ones are
    // done.
    ASSERT_TRUE(m_navigator->WaitForCall("ActivateAtPosition(30, 40)"));
    // The real pointer may be over the window as well.
    Calls calls = m_navigator->TakeCalls();
    // "SelectAtPosition(" has 17 characters, so index 17 is the first character of x. The move
    // posted above has a negative x and is kept; others are dropped.
    std::erase_if(calls, [](const std::string& call) { return call.starts_with("SelectAt") && call[17] != '-'; });
    EXPECT_EQ(calls, (Calls{"SelectRelativeButton(1)", "SelectRelativeButton(2)", "SelectRelativeButton(3)",
                            "SelectRelativeButton(4)", "ActivateButton()", "SelectAtPosition(-5, 20)",
                            "ActivateAtPosition(30, 40)"}));
}

TEST_F(DvdMenus, PointsInACentredPictureBecomeFractionsOfIt)
{
    Start(DVD_DOMAIN_VideoManagerMenu);
    // The picture of 64 by 48 then starts at (68, 26) of the video window, wherever that lies in the host's.
    ASSERT_OK(m_player.Control<IQVPCRTVideoWindow>()->SetDestinationRect(100, 120, 200, 100));
    // At its own size the picture is centred in the 200 by 100 window: (200 - 64) / 2 = 68 and
    // (100 - 48) / 2 = 26.
    ASSERT_OK(m_player.Control<IQVPCRTRenderingModeControl>()->SetCurrentRenderingMode(
        CComBSTR(QVPC::RenderingMode::SourceSize), CComVariant()));

    // 16 of 64 is 0.25 and 36 of 48 is 0.75. The next point lies on the left edge of the picture,
    // and is passed on in window coordinates instead. The last is (100 - 68) / 64 = 0.5 and (50 -
    // 26) / 48 = 0.5.
    ASSERT_OK(Buttons()->NavigationActivateAtPosition(68 + 16, 26 + 36));
    ASSERT_OK(Buttons()->NavigationActivateAtPosition(68, 50));
    ValueOf(Buttons(), &IQVPCRTNavigation::NavigationSelectAtPosition, 100, 50);
    // Asks only that these calls are present, since the real pointer can add others.
    EXPECT_THAT(m_navigator->TakeCalls(),
                testing::IsSupersetOf({"ActivateAtRelativePosition(0.25, 0.75)", "ActivateAtPosition(68, 50)",
                                       "SelectAtRelativePosition(0.5, 0.5)"}));
}
} // namespace
