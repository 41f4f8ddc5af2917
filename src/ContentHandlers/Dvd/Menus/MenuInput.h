// Keys and mouse on the video window as the navigation of a DVD menu.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/DiscMenus.h"

namespace MenuInput
{
bool IsWanted(UINT uMessage);

// True for the input that belongs to the menu alone: clicks, Enter and the arrow keys.
bool IsKeptFromHost(UINT uMessage, WPARAM wParam);

// True when the message needs no further handling.
bool Apply(IQVPCRTNavigation& navigation, UINT uMessage, WPARAM wParam, LPARAM lParam);
} // namespace MenuInput
