// Which input of the video window goes on to the host's window, and how it is translated on the way.
#pragma once

#include "Platform/Com/Com.h"

constexpr bool IsClientMouseMessage(UINT uMessage)
{
    return uMessage >= WM_MOUSEMOVE && uMessage <= WM_MBUTTONDBLCLK;
}

constexpr bool IsForwardedInput(UINT uMessage)
{
    return IsClientMouseMessage(uMessage) || (uMessage >= WM_NCMOUSEMOVE && uMessage <= WM_NCMBUTTONDBLCLK) ||
           uMessage == WM_MOUSEACTIVATE || uMessage == WM_KEYDOWN || uMessage == WM_KEYUP;
}

// Moves a mouse position from the video rectangle into the host's window. Other messages carry no client position.
constexpr LPARAM ToApplicationWindow(UINT uMessage, LPARAM lParam, const RECT& rcVideo)
{
    if (!IsClientMouseMessage(uMessage))
        return lParam;
    return MAKELPARAM(LOWORD(lParam) + rcVideo.left, HIWORD(lParam) + rcVideo.top);
}
