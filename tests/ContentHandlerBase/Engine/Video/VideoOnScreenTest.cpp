// A real clip, red on the left and blue on the right, through the DLL and the system's renderers.

#include "Public/Ids/RenderingModes.h"
#include "Public/Ids/Settings.h"
#include "Public/SettingsAccessors.h"
#include "Public/VideoWindow.h"
#include "Support/Evr.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/ScopedClass.h"
#include "Support/SurfaceHost.h"
#include "Support/TestWindow.h"
#include "Support/Wait.h"

#include <atomic>
#include <list>

using namespace Support;
namespace Mode = QVPC::RenderingMode;
namespace Renderers = QVPC::SettingValues::VideoRenderer;

namespace
{
struct Output
{
    const char* pszName;
    const wchar_t* pszRenderer;
    bool bWindowless = false;

    bool IsEvr() const { return pszRenderer == Renderers::EnhancedVideoRenderer; }
    bool IsVmr9() const { return pszRenderer == Renderers::VideoMixingRenderer9; }
};

void PrintTo(const Output& output, std::ostream* pStream)
{
    *pStream << output.pszName;
}

class RendererTest : public testing::TestWithParam<Output>
{
protected:
    void SetUp() override
    {
        if (GetParam().IsEvr() || !GetParam().bWindowless)
        {
            QV_REQUIRE_EVR();
        }
    }

    void Open(const wchar_t* pszClip, IQVPCMediaTarget* pTarget)
    {
        // The other renderers are not there, so that none can step in unnoticed.
        const std::pair<std::wstring_view, CLSID> renderers[] = {
            {Renderers::EnhancedVideoRenderer, CLSID_EnhancedVideoRenderer},
            {Renderers::VideoMixingRenderer9, CLSID_VideoMixingRenderer9},
            {Renderers::VideoMixingRenderer7, CLSID_VideoMixingRenderer}};
        std::list<ScopedClass> missing;
        for (const auto& [setting, clsid] : renderers)
        {
            if (setting != GetParam().pszRenderer)
                missing.emplace_back(clsid, [] { return CComPtr<IUnknown>(); });
        }

        ASSERT_OK(m_player.Load(FileSource(MediaFile(pszClip)), pTarget));
        const auto pSelection = m_player.Settings<IQVPCSAVideoRendererSelection>();
        ASSERT_OK(pSelection->put_SelectedRenderer(CComBSTR(GetParam().pszRenderer)));
        ASSERT_OK(pSelection->put_UseWindowlessMode(ToVariantBool(GetParam().bWindowless)));
        ASSERT_OK(m_player.EndSetup());
    }

    const TestWindow m_window{640, 480};
    Player m_player;
};

class VideoOnScreen : public RendererTest
{
protected:
    struct Spot
    {
        int x;
        int y;
        COLORREF color;
    };

    void SetUp() override
    {
        RendererTest::SetUp();
        if (!IsSkipped())
            Open(L"silent.mp4", WindowTarget(m_window.Handle()));
    }

    // Keeps the clip playing until the window shows all the spots at once.
    testing::AssertionResult Shows(std::initializer_list<Spot> spots, const TestWindow* pWindow = nullptr) const
    {
        const TestWindow& window = pWindow ? *pWindow : m_window;
        const auto pPlayback = m_player.Control<IQVPCRTPlayback>();
        const Spot* pWrong = nullptr;
        COLORREF shown = 0;
        const bool bShown = WaitUntil([&] {
            if (ValueOf(pPlayback, &IQVPCRTPlayback::IsStopped))
                pPlayback->Play();
            pWrong = std::ranges::find_if(
                spots, [&](const Spot& spot) { return !IsNear(shown = window.Pixel(spot.x, spot.y), spot.color); });
            return pWrong == spots.end();
        });
        if (bShown)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "at " << pWrong->x << ", " << pWrong->y << " is "
                                           << (std::ostringstream() << std::hex << shown).str();
    }

    HRESULT SetMode(const wchar_t* pszMode) const
    {
        return m_player.Control<IQVPCRTRenderingModeControl>()->SetCurrentRenderingMode(CComBSTR(pszMode),
                                                                                        CComVariant(1.0));
    }
};

using VideoInChildWindow = VideoOnScreen;
using VideoAsSurfaces = RendererTest;
} // namespace

TEST_P(VideoOnScreen, FillsTheWindowAndMovesToAnother)
{
    EXPECT_TRUE(Shows({{5, 5, kRed}, {310, 475, kRed}, {330, 5, kBlue}, {635, 475, kBlue}}));
    if (GetParam().bWindowless && !GetParam().IsEvr())
        return; // Wine's VMRs keep their first clipping window.

    const TestWindow other(400, 300);
    ASSERT_OK(m_player.Control<IQVPCRTVideoWindow>()->SetWindowHandle(other.Handle()));
    ASSERT_OK(m_player.Control<IQVPCRTDisplayControl>()->ResizeWindow());
    EXPECT_TRUE(Shows({{5, 5, kRed}, {190, 295, kRed}, {210, 5, kBlue}, {395, 295, kBlue}}, &other));
    EXPECT_OK(m_player.Close());
}

namespace
{
// Has the thread of the window that shows the picture call the action once, before it takes the first change of that
// window's style that another thread sends it while the hook is armed: the first step of a move to another application
// window, which sets the window's style before it gives it its new parent. As a host whose window thread calls the
// handler there. Messages to other windows, or from that thread itself, leave the hook armed.
class MoveMessageHook
{
public:
    MoveMessageHook(HWND hwndMoved, std::function<void()> action)
    {
        s_hwndMoved = hwndMoved;
        s_action = std::move(action);
        s_bArmed = false;
        s_bActed = false;
        m_hHook = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetWindowThreadProcessId(hwndMoved, nullptr));
    }
    ~MoveMessageHook()
    {
        if (m_hHook)
            UnhookWindowsHookEx(m_hHook);
    }

    bool Hooked() const { return m_hHook != nullptr; }
    void Arm() { s_bArmed = true; }
    bool Acted() const { return s_bActed; }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const auto* pMessage = reinterpret_cast<const CWPSTRUCT*>(lParam);
        const bool bMove = nCode == HC_ACTION && !wParam && pMessage->hwnd == s_hwndMoved && // Sent by another thread.
                           pMessage->message == WM_STYLECHANGING && pMessage->wParam == static_cast<WPARAM>(GWL_STYLE);
        if (bMove && s_bArmed.exchange(false))
        {
            s_action();
            s_bActed = true;
        }
        return CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    static inline std::atomic<HWND> s_hwndMoved = nullptr;
    static inline std::function<void()> s_action;
    static inline std::atomic<bool> s_bArmed = false;
    static inline std::atomic<bool> s_bActed = false;
    HHOOK m_hHook = nullptr;
};
} // namespace

// A renderer with a window of its own moves to another application window with a message to the thread of its window,
// and waits for that thread. A host that changes the window again on that thread, or calls Reserved there, has both
// calls end, and the picture ends in the newest window.
// Only renderers with a window of their own: a windowless one takes its window without a message.
using VideoInItsOwnWindow = VideoOnScreen;
TEST_P(VideoInItsOwnWindow, WindowThreadThatCallsDuringAnotherThreadsMoveEnds)
{
    ASSERT_FALSE(GetParam().bWindowless);
    const TestWindow other(400, 300);
    const TestWindow third(400, 300);
    const auto pWindow = m_player.Control<IQVPCRTVideoWindow>();
    struct Case
    {
        const char* pszName;
        std::function<HRESULT()> call; // On the window thread.
        const TestWindow* pExpected;
    };
    short sOut = 0;
    const Case cases[] = {
        {"a change of window", [&] { return pWindow->SetWindowHandle(third.Handle()); }, &third},
        {"Reserved", [&] { return pWindow->Reserved(0, &sOut); }, &other},
    };
    ASSERT_TRUE(Shows({{5, 5, kRed}}));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        ASSERT_OK(pWindow->SetWindowHandle(m_window.Handle()));
        // The window that shows the picture, once it is in the application window.
        HWND hwndPicture = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (hwndPicture = GetWindow(m_window.Handle(), GW_CHILD)) != nullptr; }));
        std::atomic<HRESULT> hrWindowThread = E_PENDING;
        MoveMessageHook hook(hwndPicture, [&] { hrWindowThread = test.call(); });
        ASSERT_TRUE(hook.Hooked());
        hook.Arm();
        const CallOnThread move([&] { return pWindow->SetWindowHandle(other.Handle()); });
        ASSERT_TRUE(WaitUntilEnded({&move}));
        EXPECT_TRUE(hook.Acted()); // The move waited for the window's thread.
        EXPECT_OK(move.Result());
        EXPECT_NE(E_PENDING, hrWindowThread.load());
        ASSERT_OK(m_player.Control<IQVPCRTDisplayControl>()->ResizeWindow());
        EXPECT_TRUE(Shows({{5, 5, kRed}, {395, 295, kBlue}}, test.pExpected));
    }
    EXPECT_OK(m_player.Close());
}

TEST_P(VideoOnScreen, TurnsBlackWhenStopped)
{
    ASSERT_TRUE(Shows({{100, 100, kRed}}));
    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Stop());
    EXPECT_TRUE(WaitUntil([&] {
        m_player.Control<IQVPCRTDisplayControl>()->Repaint();
        return m_window.Pixel(100, 100) == kBlack;
    }));
}

// Only there: Wine's presenters draw at the corner of their window, whatever the destination.
TEST_P(VideoInChildWindow, StaysInsideADestinationRectangleAwayFromTheCorner)
{
    ASSERT_OK(m_player.Control<IQVPCRTVideoWindow>()->SetDestinationRect(200, 140, 400, 300));
    EXPECT_TRUE(Shows({{205, 145, kRed},
                       {390, 435, kRed},
                       {410, 145, kBlue},
                       {595, 435, kBlue},
                       {195, 290, kWhite},
                       {400, 135, kWhite},
                       {605, 445, kWhite}}));

    ASSERT_OK(m_player.Control<IQVPCRTPlayback>()->Stop());
    EXPECT_TRUE(WaitUntil([&] {
        m_player.Control<IQVPCRTDisplayControl>()->Repaint();
        return m_window.Pixel(555, 405) == kBlack;
    }));
}

TEST_P(VideoOnScreen, CanBeMeasuredAndCaptured)
{
    ASSERT_TRUE(Shows({{100, 100, kRed}}));
    const auto pWindow = m_player.Control<IQVPCRTVideoWindow2>();
    long width = 0;
    long height = 0;
    ASSERT_OK(pWindow->GetNativeVideoResolution(&width, &height));
    EXPECT_EQ(std::pair(320L, 240L), std::pair(width, height));
    EXPECT_DOUBLE_EQ(4.0 / 3, ValueOf(pWindow, &IQVPCRTVideoWindow2::GetVideoAspectRatio));
    if (!GetParam().IsEvr() && !GetParam().IsVmr9())
        return; // Wine's VMR-7 has no aspect-ratio modes.

    EXPECT_TRUE(ValueOf(pWindow, &IQVPCRTVideoWindow2::GetKeepAspectRatio));
    ASSERT_OK(SetMode(Mode::StretchFreeAr));
    EXPECT_FALSE(ValueOf(pWindow, &IQVPCRTVideoWindow2::GetKeepAspectRatio));
    if (!GetParam().IsEvr())
        return; // Neither of Wine's VMRs hands out its picture.

    CComVariant image;
    ASSERT_OK(m_player.Control<IQVPCRTVideoCapture>()->Capture(&image.parray));
    image.vt = VT_ARRAY | VT_UI1;
    const auto* pHeader = static_cast<const BITMAPINFOHEADER*>(image.parray->pvData);
    ASSERT_EQ(32, pHeader->biBitCount);
    ASSERT_GE(image.parray->rgsabound[0].cElements,
              sizeof(*pHeader) + pHeader->biWidth * std::abs(pHeader->biHeight) * 4);
    const RGBQUAD& left = reinterpret_cast<const RGBQUAD*>(pHeader + 1)[pHeader->biWidth * 100 + 50];
    EXPECT_TRUE(IsNear(RGB(left.rgbRed, left.rgbGreen, left.rgbBlue), kRed));
}

TEST_P(VideoAsSurfaces, HostGetsTheFramesInOrderAndNotEarly)
{
    const auto pHost = Make<SurfaceHost>();
    CComPtr<IQVPCMediaTarget> pTarget;
    ASSERT_OK(TargetFactory()->CreateD3D9SurfaceTarget(m_window.Handle(), pHost, &pTarget));
    ASSERT_NO_FATAL_FAILURE(Open(L"numbered.mp4", pTarget));
    EXPECT_EQ(GetParam().IsEvr() ? 3 : 2, ValueOf(m_player.Control<IQVPCRTRenderingModeControl>(),
                                                  &IQVPCRTRenderingModeControl::GetRenderingModeCount));

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(m_player.PlayToEnd());

    // On a loaded machine the system's decoder and renderer leave out late frames, but none may come early.
    const std::vector<int> numbers = pHost->FrameNumbers();
    ASSERT_GE(numbers.size(), 2u);
    EXPECT_TRUE(std::ranges::is_sorted(numbers)) << testing::PrintToString(numbers);
    EXPECT_GE(pHost->Frames().back().time - start, std::chrono::milliseconds(40) * (numbers.back() - 2));
    EXPECT_EQ(kWhite, m_window.Pixel(100, 100));

    const auto pRendering = m_player.Control<IQVPCRTD3D9SurfaceRendering>();
    EXPECT_OK(pRendering->SetReferenceWindow(m_window.Handle()));
    const RECT rect = ValueOf(pRendering, &IQVPCRTD3D9SurfaceRendering::GetCurrentReferenceRect);
    EXPECT_FALSE(IsRectEmpty(&rect));
}

// The Wines whose EVR does not work cannot show Direct3D in a child window either.
INSTANTIATE_TEST_SUITE_P(Vmr, VideoOnScreen,
                         testing::Values(Output{"Vmr9Windowless", Renderers::VideoMixingRenderer9, true},
                                         Output{"Vmr7Windowless", Renderers::VideoMixingRenderer7, true}));
INSTANTIATE_TEST_SUITE_P(OnEvr, VideoOnScreen,
                         testing::Values(Output{"Evr", Renderers::EnhancedVideoRenderer},
                                         Output{"EvrWindowless", Renderers::EnhancedVideoRenderer, true},
                                         Output{"Vmr9", Renderers::VideoMixingRenderer9},
                                         Output{"Vmr7", Renderers::VideoMixingRenderer7}));
INSTANTIATE_TEST_SUITE_P(OnEvr, VideoInItsOwnWindow,
                         testing::Values(Output{"Evr", Renderers::EnhancedVideoRenderer},
                                         Output{"Vmr9", Renderers::VideoMixingRenderer9},
                                         Output{"Vmr7", Renderers::VideoMixingRenderer7}));
INSTANTIATE_TEST_SUITE_P(OnEvr, VideoInChildWindow,
                         testing::Values(Output{"Evr", Renderers::EnhancedVideoRenderer},
                                         Output{"Vmr9", Renderers::VideoMixingRenderer9},
                                         Output{"Vmr7", Renderers::VideoMixingRenderer7}));
INSTANTIATE_TEST_SUITE_P(Vmr, VideoAsSurfaces, testing::Values(Output{"Vmr9", Renderers::VideoMixingRenderer9, true}));
INSTANTIATE_TEST_SUITE_P(OnEvr, VideoAsSurfaces,
                         testing::Values(Output{"Evr", Renderers::EnhancedVideoRenderer, true}));
