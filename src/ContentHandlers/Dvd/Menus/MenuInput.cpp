#include "ContentHandlers/Dvd/Menus/MenuInput.h"

#include <optional>

namespace
{
std::optional<QVPC_NAVIGATION_DIRECTION> DirectionOfKey(WPARAM key)
{
    switch (key)
    {
    case VK_LEFT:
        return QVPC_NAVIGATION_DIRECTION_LEFT;
    case VK_UP:
        return QVPC_NAVIGATION_DIRECTION_UP;
    case VK_RIGHT:
        return QVPC_NAVIGATION_DIRECTION_RIGHT;
    case VK_DOWN:
        return QVPC_NAVIGATION_DIRECTION_DOWN;
    default:
        return std::nullopt;
    }
}

bool IsMenuKey(WPARAM key)
{
    return key == VK_RETURN || DirectionOfKey(key);
}
} // namespace

bool MenuInput::IsWanted(UINT uMessage)
{
    return uMessage == WM_KEYUP || uMessage == WM_MOUSEMOVE || uMessage == WM_LBUTTONUP;
}

bool MenuInput::IsKeptFromHost(UINT uMessage, WPARAM wParam)
{
    return uMessage == WM_LBUTTONUP || (uMessage == WM_KEYUP && IsMenuKey(wParam));
}

bool MenuInput::Apply(IQVPCRTNavigation& navigation, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    VARIANT_BOOL bChanged = VARIANT_FALSE;
    switch (uMessage)
    {
    case WM_KEYUP:
        if (const auto direction = DirectionOfKey(wParam))
            navigation.NavigationSelectRelativeButton(*direction, &bChanged);
        else if (wParam == VK_RETURN)
            navigation.NavigationActivateSelectedButton();
        return IsMenuKey(wParam);
    case WM_MOUSEMOVE:
        navigation.NavigationSelectAtPosition(point.x, point.y, &bChanged);
        return false;
    case WM_LBUTTONUP:
        return SUCCEEDED(navigation.NavigationActivateAtPosition(point.x, point.y));
    default:
        return false;
    }
}
