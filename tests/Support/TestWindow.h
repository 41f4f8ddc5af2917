// A host's window, in a place on the screen that no other test process uses. It has its own thread, so it answers
// messages while the test waits.
#pragma once

#include "Platform/Com/Com.h"

#include <thread>

namespace Support
{
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// Equal but for what coding and colour conversion change.
bool IsNear(COLORREF actual, COLORREF expected);

// The places of test windows on a screen of the given size, one of 640 by 480 at least: each one's origin, and the one
// to try after another. Place 0 is left to the windows that renderers make, but on a screen that has no other.
struct ScreenPlaces
{
    explicit ScreenPlaces(SIZE screen);

    int Next(int place) const;
    POINT Origin(int place) const;

    int columns;
    int count;
};

class TestWindow
{
public:
    // Borderless and white; at most 640 by 480.
    explicit TestWindow(int width = 320, int height = 240);
    ~TestWindow();

    HWND Handle() const { return m_hWnd; }
    RECT ClientRect() const;
    void Resize(int width, int height) const;

    // What the screen shows at a client position.
    COLORREF Pixel(int x, int y) const;
    [[nodiscard]] bool WaitForPixel(int x, int y, COLORREF expected) const;

private:
    POINT ClaimPlace();
    void Run(POINT place, SIZE size, const CEvent& created);

    UniqueHandle m_place;
    HWND m_hWnd = nullptr;
    std::thread m_thread;
};
} // namespace Support
