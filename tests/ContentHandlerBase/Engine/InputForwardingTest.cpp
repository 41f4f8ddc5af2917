/*
 * Runs window messages through IsForwardedInput, which picks those to pass on, and
 * ToApplicationWindow, which moves client mouse positions by the video's top left corner.
 */
#include "ContentHandlerBase/Engine/InputForwarding.h"

#include <gtest/gtest.h>

TEST(InputForwarding, MovesOnlyClientMousePositionsAndWrapsEachCoordinateAtSixteenBits)
{
    // Each half wraps on its own: 65520 stands for -16 and with an offset of 32 gives 16, without
    // a carry into the other coordinate.
    const struct
    {
        UINT uMessage;
        LPARAM lParam;
        RECT rcVideo;
        LPARAM expected;
    } cases[] = {
        {WM_MOUSEMOVE, MAKELPARAM(10, 20), {100, 50, 300, 200}, MAKELPARAM(110, 70)},
        {WM_MOUSEMOVE, MAKELPARAM(65520, 10), {32, 5, 64, 10}, MAKELPARAM(16, 15)},
        {WM_MBUTTONDBLCLK, MAKELPARAM(0, 65535), {1, 1, 2, 2}, MAKELPARAM(1, 0)},
        {WM_LBUTTONDOWN, MAKELPARAM(10, 20), {-20, -30, 0, 0}, MAKELPARAM(65526, 65526)},
        {WM_NCLBUTTONDOWN, MAKELPARAM(10, 20), {100, 50, 300, 200}, MAKELPARAM(10, 20)},
        {WM_MOUSEACTIVATE, MAKELPARAM(1, 0x201), {100, 50, 300, 200}, MAKELPARAM(1, 0x201)},
        {WM_KEYUP, static_cast<LPARAM>(0xC0000001), {100, 50, 300, 200}, static_cast<LPARAM>(0xC0000001)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        EXPECT_TRUE(IsForwardedInput(c.uMessage));
        EXPECT_EQ(c.expected, ToApplicationWindow(c.uMessage, c.lParam, c.rcVideo));
    }

    // Among these are the neighbours just outside the ranges of mouse messages, where a wrong
    // bound would show.
    for (const UINT uMessage : {UINT(WM_SETCURSOR), UINT(WM_NCMOUSEMOVE - 1), UINT(WM_NCMBUTTONDBLCLK + 1),
                                UINT(WM_CHAR), UINT(WM_MOUSEWHEEL), UINT(WM_MOUSEMOVE - 1)})
        EXPECT_FALSE(IsForwardedInput(uMessage)) << uMessage;
}
