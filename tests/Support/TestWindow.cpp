/*
 * Shows a plain white window on a thread of its own and reads back the colours on the screen. The
 * constructor claims a free place, so that windows of tests running side by side do not cover each
 * other, then starts the thread and waits until the window exists. The destructor posts WM_QUIT,
 * which ends the message loop in Run, and joins the thread. Pixel reads the screen itself, so it
 * sees what any renderer has put there.
 */
#include "Support/TestWindow.h"

#include "Support/Wait.h"

#include <algorithm>
#include <stdexcept>

#include <fstream>

namespace Support
{
namespace
{
constexpr SIZE kPlaceSize = {640, 480};
}

bool IsNear(COLORREF actual, COLORREF expected)
{
    constexpr int kTolerance = 48;
    // CLR_INVALID has all bits set and would pass for white, so it is ruled out first.
    return actual != CLR_INVALID && std::abs(GetRValue(actual) - GetRValue(expected)) <= kTolerance &&
           std::abs(GetGValue(actual) - GetGValue(expected)) <= kTolerance &&
           std::abs(GetBValue(actual) - GetBValue(expected)) <= kTolerance;
}

TestWindow::TestWindow(int width, int height)
{
    const CEvent created;
    // ClaimPlace runs here, on the caller's thread, so its exception reaches the caller. The
    // thread refers to the local event, which must outlive its Set call; hence the wait below.
    m_thread = std::thread(&TestWindow::Run, this, ClaimPlace(), SIZE{width, height}, std::cref(created));
    created.Wait();
}

TestWindow::~TestWindow()
{
    PostThreadMessageW(GetWindowThreadProcessId(m_hWnd, nullptr), WM_QUIT, 0, 0);
    m_thread.join();
}

ScreenPlaces::ScreenPlaces(SIZE screen)
    : columns(std::max(1, static_cast<int>(screen.cx / kPlaceSize.cx))),
      count(columns * std::max(1, static_cast<int>(screen.cy / kPlaceSize.cy)))
{
}

int ScreenPlaces::Next(int place) const
{
    // Cycles through 1 to count - 1 and leaves out place 0 unless it is the only one: with 6
    // places, 5 is followed by 1.
    return count < 2 ? 0 : place % (count - 1) + 1;
}

POINT ScreenPlaces::Origin(int place) const
{
    return {place % columns * kPlaceSize.cx, place / columns * kPlaceSize.cy};
}

// A place is taken while a named event exists for it.
POINT TestWindow::ClaimPlace()
{
    const ScreenPlaces places({GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    int place = 0;
    const bool bClaimed = WaitUntil([&] {
        place = places.Next(place);
        // Lets go of the last try's event first, so that no handle is closed between CreateEventW
        // and GetLastError. CreateEventW also returns a handle when the event already exists.
        m_place.reset();
        m_place.reset(CreateEventW(nullptr, TRUE, FALSE, (L"TestWindowPlace" + std::to_wstring(place)).c_str()));
        return GetLastError() != ERROR_ALREADY_EXISTS;
    });
    if (!bClaimed)
        throw std::runtime_error("No place is free on the screen");
    return places.Origin(place);
}

void TestWindow::Run(POINT place, SIZE size, const CEvent& created)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModule().GetInstance();
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = L"TestWindow";
    // For a second window in the process this fails, and the class registered earlier serves.
    RegisterClassW(&windowClass);

    m_hWnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, windowClass.lpszClassName, L"",
                             WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, place.x, place.y, size.cx, size.cy, nullptr,
                             nullptr, windowClass.hInstance, nullptr);
    // Paints the white background before the constructor can return.
    UpdateWindow(m_hWnd);
    created.Set();

    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;)
        DispatchMessageW(&message);
    // Only the thread that created a window can destroy it.
    DestroyWindow(m_hWnd);
}

RECT TestWindow::ClientRect() const
{
    RECT rect{};
    GetClientRect(m_hWnd, &rect);
    return rect;
}

void TestWindow::Resize(int width, int height) const
{
    SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The virtual display keeps its pixels in a window dump: a header of big-endian words, a colour map, then the rows.
static COLORREF ReadFromScreenFile(const char* pszFile, POINT point)
{
    std::ifstream file(pszFile, std::ios::binary);
    const auto wordAt = [&](std::streamoff offset) {
        std::uint32_t word = 0;
        file.seekg(offset).read(reinterpret_cast<char*>(&word), sizeof(word));
        return word;
    };
    // Only the header's words are swapped; the pixel below is used in the machine's own order. A
    // colour map entry takes 12 bytes.
    const std::streamoff headerSize = __builtin_bswap32(wordAt(0));
    const std::streamoff bytesPerRow = __builtin_bswap32(wordAt(48));
    const std::streamoff colourMapSize = __builtin_bswap32(wordAt(76)) * 12;

    // With a 100-byte header, 256 colours and 5120 bytes a row, point (10, 2) lies at 100 + 3072 +
    // 10240 + 40 = 13452.
    const std::uint32_t pixel = wordAt(headerSize + colourMapSize + point.y * bytesPerRow + point.x * 4);
    // Once a read fails the stream stays failed, so one check covers them all.
    return file ? RGB(pixel >> 16, pixel >> 8, pixel) : CLR_INVALID;
}

COLORREF TestWindow::Pixel(int x, int y) const
{
    POINT point{x, y};
    ClientToScreen(m_hWnd, &point);

    // Reading the screen through the process's X connection can deadlock with a renderer's use of it.
    if (const char* pszScreenFile = std::getenv("QV_SCREEN_FILE"))
        return ReadFromScreenFile(pszScreenFile, point);

    const HDC hScreen = GetDC(nullptr);
    const COLORREF colour = GetPixel(hScreen, point.x, point.y);
    ReleaseDC(nullptr, hScreen);
    return colour;
}

bool TestWindow::WaitForPixel(int x, int y, COLORREF expected) const
{
    // An unreadable pixel is never near, so it is simply tried again.
    return WaitUntil([&] { return IsNear(Pixel(x, y), expected); });
}
} // namespace Support
