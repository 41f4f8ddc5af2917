#include "Edges.h"
#include "Support/HoldingVideoRenderer.h"
#include "Support/OutValue.h"
#include "VideoFixture.h"

#include <future>
#include <thread>

using namespace Support;
using testing::ElementsAre;
namespace Mode = QVPC::RenderingMode;

namespace
{
class VideoWindow : public VideoFixture
{
protected:
    using RectGetter = HRESULT (STDMETHODCALLTYPE CEngineVideo::*)(long*, long*, long*, long*);

    std::array<long, 4> Area(RectGetter getter)
    {
        std::array<long, 4> area{};
        EXPECT_OK((m_pHandler.p->*getter)(&area[0], &area[1], &area[2], &area[3]));
        return area;
    }

    HRESULT SetMode(const wchar_t* pszMode, double dblParameter = 1.0)
    {
        return m_pHandler->SetCurrentRenderingMode(CComBSTR(pszMode), CComVariant(dblParameter));
    }

    static Edges ChildRect(HWND hwndParent)
    {
        RECT rect{};
        GetWindowRect(GetWindow(hwndParent, GW_CHILD), &rect);
        MapWindowPoints(nullptr, hwndParent, reinterpret_cast<POINT*>(&rect), 2);
        return EdgesOf(rect);
    }
};
} // namespace

TEST_F(VideoWindow, AreasFallBackToTheWindowAndTheFrame)
{
    ASSERT_OK(Render());
    EXPECT_THAT(Area(&CEngineVideo::GetDestinationRect), ElementsAre(0, 0, 320, 240));
    ASSERT_OK(m_pHandler->SetDestinationRect(10, 20, 300, 200));
    EXPECT_THAT(Area(&CEngineVideo::GetDestinationRect), ElementsAre(10, 20, 300, 200));
    EXPECT_THAT(Area(&CEngineVideo::GetTargetArea), ElementsAre(10, 20, 300, 200));
    EXPECT_THAT(Area(&CEngineVideo::GetCroppingArea), ElementsAre(0, 0, 320, 240));

    ASSERT_OK(m_pHandler->SetTargetArea(30, 40, 50, 60));
    ASSERT_OK(m_pHandler->SetCroppingArea(1, 2, 3, 4));
    ASSERT_OK(SetMode(Mode::Free));
    EXPECT_THAT(Area(&CEngineVideo::GetTargetArea), ElementsAre(30, 40, 50, 60));
    EXPECT_THAT(Area(&CEngineVideo::GetCroppingArea), ElementsAre(1, 2, 3, 4));

    RECT source{};
    RECT target{};
    ASSERT_OK(CComQIPtr<IVMRWindowlessControl9>(m_pRenderer)->GetVideoPosition(&source, &target));
    EXPECT_EQ((Edges{1, 2, 4, 6}), EdgesOf(source));
    EXPECT_EQ((Edges{20, 20, 70, 80}), EdgesOf(target)); // In the child window.

    ASSERT_OK(SetMode(Mode::SourceSize));
    ASSERT_OK(m_pHandler->SetDestinationRect(10, 20, 400, 200));
    ASSERT_OK(CComQIPtr<IVMRWindowlessControl9>(m_pRenderer)->GetVideoPosition(&source, &target));
    EXPECT_EQ((Edges{0, 20, 320, 220}), EdgesOf(source));
    EXPECT_EQ((Edges{40, 0, 360, 200}), EdgesOf(target));

    long x = 1;
    EXPECT_HR(E_POINTER, m_pHandler->GetTargetArea(&x, &x, nullptr, &x));
    EXPECT_EQ(0, x);
}

TEST_F(VideoWindow, ChildWindowFollowsTheRectangleAndTheWindowAndEndsWithTheGraph)
{
    ASSERT_OK(Render());
    EXPECT_EQ((Edges{0, 0, 320, 240}), ChildRect(m_window.Handle()));
    m_window.Resize(400, 300);
    ASSERT_OK(m_pHandler->ResizeWindow());
    EXPECT_EQ((Edges{0, 0, 400, 300}), ChildRect(m_window.Handle()));

    const TestWindow other;
    ASSERT_OK(m_pHandler->SetDestinationRect(10, 20, 100, 50));
    ASSERT_OK(m_pHandler->SetWindowHandle(nullptr));
    EXPECT_FALSE(GetWindow(m_window.Handle(), GW_CHILD));
    ASSERT_OK(m_pHandler->SetWindowHandle(other.Handle()));
    EXPECT_EQ((Edges{10, 20, 110, 70}), ChildRect(other.Handle()));

    const HWND hwndChild = GetWindow(other.Handle(), GW_CHILD);
    ASSERT_OK(m_pHandler->Shutdown());
    EXPECT_FALSE(IsWindow(hwndChild));
}

TEST_F(VideoWindow, ChildWindowPassesClicksToAHostThatIsNotListeningYet)
{
    // This thread owns the window and takes no message until the handler is built.
    const HWND hwndHost =
        CreateWindowW(L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
    ASSERT_OK(Initialize(hwndHost));
    ASSERT_OK(Render());
    ASSERT_OK(m_pHandler->SetDestinationRect(100, 50, 200, 100));

    SendMessageW(GetWindow(hwndHost, GW_CHILD), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 20));
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, hwndHost, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(MAKELPARAM(110, 70), message.lParam);
    EXPECT_OK(m_pHandler->Shutdown());
    DestroyWindow(hwndHost);
}

TEST_F(VideoWindow, AnyRenderingModeIsStoredButOnlyTheOfferedAreListed)
{
    using Modes = IQVPCRTRenderingModeControl;
    const auto current = [&] {
        CComBSTR mode;
        VARIANT parameter;
        std::memset(&parameter, 0xCD, sizeof(parameter));
        EXPECT_OK(m_pHandler->GetCurrentRenderingMode(&mode, &parameter));
        EXPECT_EQ(VT_R8, parameter.vt);
        return std::pair(std::wstring(mode.View()), parameter.dblVal);
    };
    EXPECT_THAT(current(), testing::Pair(Mode::Stretch, 1.0));
    EXPECT_HR(S_OK, SetMode(L"Unheard.Of", 2.5));
    EXPECT_THAT(current(), testing::Pair(L"Unheard.Of", 2.5));
    EXPECT_HR(S_OK, SetMode(Mode::Free, -2.5));
    EXPECT_THAT(current(), testing::Pair(Mode::Free, 1.0));
    EXPECT_HR(E_POINTER, m_pHandler->SetCurrentRenderingMode(nullptr, CComVariant()));

    EXPECT_EQ(7, ValueOf(m_pHandler, &Modes::GetRenderingModeCount));
    m_pHandler->m_bEnableSmartResize.value = true;
    EXPECT_EQ(Mode::StretchAuto, ValueOf(m_pHandler, &Modes::GetRenderingMode, 6));
    EXPECT_HR(E_INVALIDARG, m_pHandler->GetRenderingMode(7, nullptr));
    EXPECT_HR(E_INVALIDARG, m_pHandler->GetRenderingMode(-1, nullptr));
}

TEST_F(VideoWindow, WindowAndSurfaceOutputRefuseEachOthersCalls)
{
    EXPECT_HR(E_NOTIMPL, m_pHandler->SetReferenceWindow(m_window.Handle()));
    EXPECT_HR(E_NOTIMPL, m_pHandler->SetReferenceResolution({1, 1}));
    ASSERT_OK(InitializeForSurfaces());
    EXPECT_HR(E_NOTIMPL, m_pHandler->SetWindowHandle(m_window.Handle()));
    EXPECT_HR(S_OK, m_pHandler->SetReferenceResolution({1, 1}));

    RECT rect{1, 1, 1, 1};
    EXPECT_FAILS(m_pHandler->GetCurrentReferenceRect(&rect));
    EXPECT_EQ(Edges{}, EdgesOf(rect));
}

// A renderer that waits for its first picture holds its lock, and with it each call that places the picture, moves it
// to another window, sets or reads its aspect ratio mode or copies it out, until the graph stops. The event thread
// places it after a change of the picture's size.
TEST_F(VideoWindow, StopAndStateQuestionsEndWhileTheRendererHoldsAPlacement)
{
    const TestWindow otherWindow;
    struct Case
    {
        const char* pszName;
        std::function<void(CTestHandler&)> call; // Null: the event thread's own check finds the new size.
    };
    const Case cases[] = {
        {"ResizeWindow", [](CTestHandler& handler) { handler.ResizeWindow(); }},
        {"SetKeepAspectRatio", [](CTestHandler& handler) { handler.SetKeepAspectRatio(VARIANT_FALSE); }},
        {"GetKeepAspectRatio",
         [](CTestHandler& handler) {
             VARIANT_BOOL bKeep = VARIANT_TRUE;
             handler.GetKeepAspectRatio(&bKeep);
         }},
        {"Capture",
         [](CTestHandler& handler) {
             SAFEARRAY* pImage = nullptr;
             if (SUCCEEDED(handler.Capture(&pImage)))
                 SafeArrayDestroy(pImage);
         }},
        {"CheckVideoSizeChanged", nullptr},
        {"SetWindowHandle",
         [&](CTestHandler& handler) {
             const bool bOwn = handler.GetApplicationHWND() == m_window.Handle();
             handler.SetWindowHandle(bOwn ? otherWindow.Handle() : m_window.Handle());
         }},
    };

    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    for (const Case& test : cases)
    {
        for (const auto& start : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
        {
            SCOPED_TRACE(testing::Message()
                         << test.pszName << (start == &IQVPCRTPlayback::Play ? ", running" : ", paused"));
            ASSERT_OK((m_pHandler.p->*start)());
            pRenderer->HoldPlacements();
            std::jthread caller;
            if (test.call)
                caller = std::jthread([&] { test.call(*m_pHandler); });
            else
                pRenderer->ChangePictureSize();
            ASSERT_TRUE(pRenderer->WaitForHeldPlacement());

            auto stop = std::async(std::launch::async, [&] {
                VARIANT_BOOL bPaused = VARIANT_TRUE;
                EXPECT_OK(m_pHandler->IsPaused(&bPaused));
                return m_pHandler->Stop();
            });
            const bool bStopped =
                WaitUntil([&] { return stop.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
            pRenderer->LetGo();
            EXPECT_TRUE(bStopped);
            EXPECT_OK(stop.get());
            EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlayback::IsStopped));
        }
    }
}

// A renderer's move to another window may send a message to a window of the calling thread, whose handler changes the
// window again there: that change ends, and the renderer ends on the newest window.
TEST_F(VideoWindow, WindowChangeMadeWhileTheRendererMovesEndsAndTheNewestWindowWins)
{
    const TestWindow secondWindow;
    const TestWindow thirdWindow;
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    for (const auto& start : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
    {
        SCOPED_TRACE(start == &IQVPCRTPlayback::Play ? "running" : "paused");
        ASSERT_OK((m_pHandler.p->*start)());
        ASSERT_OK(m_pHandler->SetWindowHandle(m_window.Handle()));
        HRESULT hrNested = E_PENDING;
        pRenderer->CallBackOnNext(CHoldingVideoRenderer::Call::Move,
                                  [&] { hrNested = m_pHandler->SetWindowHandle(thirdWindow.Handle()); });
        auto change =
            std::async(std::launch::async, [&] { return m_pHandler->SetWindowHandle(secondWindow.Handle()); });
        ASSERT_TRUE(WaitUntil([&] { return change.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        EXPECT_OK(change.get());
        EXPECT_OK(hrNested);
        EXPECT_EQ(thirdWindow.Handle(), m_pHandler->GetApplicationHWND());
        EXPECT_EQ(thirdWindow.Handle(), pRenderer->ClippingWindow());
        ASSERT_OK(m_pHandler->Stop());
    }
}

// A renderer's call that places the picture or sets its aspect ratio mode may send a message to a window of the calling
// thread, whose handler places the picture or chooses the mode again there: that call ends, and the newest of each part
// reaches the renderer.
TEST_F(VideoWindow, PlacementMadeWhileTheRendererTakesOneEndsAndTheNewestOfEachWins)
{
    using Call = CHoldingVideoRenderer::Call;
    constexpr RECT rcFirst{0, 0, 320, 240};
    constexpr RECT rcSecond{8, 6, 168, 126};
    constexpr RECT rcThird{16, 12, 256, 192};
    const auto place = [](RECT rc) {
        return [rc](CTestHandler& handler) {
            return handler.SetDestinationRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
        };
    };
    const auto keep = [](VARIANT_BOOL bKeep) {
        return [bKeep](CTestHandler& handler) { return handler.SetKeepAspectRatio(bKeep); };
    };
    struct Case
    {
        const char* pszName;
        Call during;
        std::function<HRESULT(CTestHandler&)> outer;
        std::function<HRESULT(CTestHandler&)> nested;
        RECT rcExpected;
        DWORD dwExpectedMode;
        HRESULT hrModes = S_OK; // The renderer's answer to every mode during the outer call.
    };
    // Places the rectangle, then chooses the mode, and answers with the placement's result: a choice made during the
    // renderer's call answers before the renderer takes it.
    const auto placeAndKeep = [&](RECT rc, VARIANT_BOOL bKeep) {
        return [=](CTestHandler& handler) {
            const HRESULT hr = place(rc)(handler);
            keep(bKeep)(handler);
            return hr;
        };
    };
    const Case cases[] = {
        {"a rectangle while placing", Call::Position, place(rcSecond), place(rcThird), rcThird, VMR9ARMode_LetterBox},
        {"a mode while placing", Call::Position, place(rcSecond), keep(VARIANT_FALSE), rcSecond, VMR9ARMode_None},
        {"a mode while setting one", Call::AspectRatioMode, keep(VARIANT_FALSE), keep(VARIANT_TRUE), rcFirst,
         VMR9ARMode_LetterBox},
        {"a rectangle while setting a mode", Call::AspectRatioMode, keep(VARIANT_FALSE), place(rcThird), rcThird,
         VMR9ARMode_None},
        // The refused mode belongs to another order than the rectangle, which it does not keep from the renderer.
        {"a rectangle and a refused mode while placing", Call::Position, place(rcSecond),
         placeAndKeep(rcThird, VARIANT_FALSE), rcThird, VMR9ARMode_LetterBox, E_FAIL},
    };

    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    ASSERT_OK(SetMode(Mode::Free)); // Its placements leave the mode as the host chose it.
    for (const Case& test : cases)
    {
        for (const auto& start : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
        {
            SCOPED_TRACE(testing::Message()
                         << test.pszName << (start == &IQVPCRTPlayback::Play ? ", running" : ", paused"));
            ASSERT_OK((m_pHandler.p->*start)());
            // What a plain placement of the expected rectangle gives.
            ASSERT_OK(place(test.rcExpected)(*m_pHandler));
            const Edges expected = EdgesOf(pRenderer->Destination());
            ASSERT_OK(keep(VARIANT_TRUE)(*m_pHandler));
            ASSERT_OK(place(rcFirst)(*m_pHandler));

            HRESULT hrNested = E_PENDING;
            pRenderer->CallBackOnNext(test.during, [&] { hrNested = test.nested(*m_pHandler); });
            pRenderer->RefuseModes(test.hrModes);
            auto outer = std::async(std::launch::async, [&] { return test.outer(*m_pHandler); });
            ASSERT_TRUE(
                WaitUntil([&] { return outer.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
            pRenderer->RefuseModes(S_OK);
            EXPECT_OK(outer.get());
            EXPECT_OK(hrNested);
            EXPECT_EQ(expected, EdgesOf(pRenderer->Destination()));
            EXPECT_EQ(test.dwExpectedMode, pRenderer->AspectRatioMode());
            ASSERT_OK(m_pHandler->Stop());
        }
    }
}

// A host may answer every call of the renderer by asking again, from a message that the next call sends once more: the
// call under way still ends.
TEST_F(VideoWindow, CallEndsWhenTheHostAnswersEveryRendererCallByAskingAgain)
{
    using Call = CHoldingVideoRenderer::Call;
    const TestWindow secondWindow;
    const TestWindow thirdWindow;
    struct Case
    {
        const char* pszName;
        Call during;
        std::function<HRESULT(CTestHandler&)> ask; // The call, and each answer.
    };
    const Case cases[] = {
        {"the same placement", Call::Position, [](CTestHandler& handler) { return handler.ResizeWindow(); }},
        {"the same mode", Call::AspectRatioMode,
         [](CTestHandler& handler) { return handler.SetKeepAspectRatio(VARIANT_FALSE); }},
        {"the other window", Call::Move,
         [&](CTestHandler& handler) {
             const bool bSecond = handler.GetApplicationHWND() == secondWindow.Handle();
             return handler.SetWindowHandle(bSecond ? thirdWindow.Handle() : secondWindow.Handle());
         }},
    };

    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    ASSERT_OK(m_pHandler->Play());
    ASSERT_OK(m_pHandler->SetWindowHandle(m_window.Handle()));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        std::atomic<bool> bAnswering = true; // Until the test gives up.
        std::atomic<unsigned> nAnswers = 0;
        std::function<void()> answer;
        answer = [&] {
            if (!bAnswering)
                return;
            ++nAnswers;
            pRenderer->CallBackOnNext(test.during, answer);
            test.ask(*m_pHandler);
        };
        pRenderer->CallBackOnNext(test.during, answer);
        auto call = std::async(std::launch::async, [&] { return test.ask(*m_pHandler); });
        const bool bEnded =
            WaitUntil([&] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        bAnswering = false;
        EXPECT_TRUE(bEnded);
        EXPECT_OK(call.get());
        EXPECT_GT(nAnswers, 1u); // The renderer was asked again after an answer.
        pRenderer->CallBackOnNext(test.during, nullptr);
    }
    ASSERT_OK(m_pHandler->Stop());
}

// On two threads at once, a renderer's placement and its move to another window each send a message to a window of
// their own thread, whose handler makes the other change: both calls end, and the renderer ends on the newest window.
TEST_F(VideoWindow, PlacementAndWindowChangeMadeDuringEachOthersRendererCallsOnTwoThreadsEnd)
{
    using Call = CHoldingVideoRenderer::Call;
    const TestWindow secondWindow;
    const TestWindow thirdWindow;
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    ASSERT_OK(m_pHandler->Play());
    ASSERT_OK(m_pHandler->SetWindowHandle(m_window.Handle()));

    const CEvent placing{CEvent::ManualReset, false};
    const CEvent moving{CEvent::ManualReset, false};
    constexpr auto kWaitMilliseconds = static_cast<DWORD>(kTimeout.count());
    HRESULT hrNestedChange = E_PENDING;
    HRESULT hrNestedPlacement = E_PENDING;
    pRenderer->CallBackOnNext(Call::Position, [&] {
        placing.Set();
        EXPECT_TRUE(moving.Wait(kWaitMilliseconds));
        hrNestedChange = m_pHandler->SetWindowHandle(thirdWindow.Handle());
    });
    pRenderer->CallBackOnNext(Call::Move, [&] {
        moving.Set();
        EXPECT_TRUE(placing.Wait(kWaitMilliseconds));
        hrNestedPlacement = m_pHandler->SetDestinationRect(8, 6, 160, 120);
    });
    auto placement = std::async(std::launch::async, [&] { return m_pHandler->SetDestinationRect(0, 0, 320, 240); });
    auto change = std::async(std::launch::async, [&] { return m_pHandler->SetWindowHandle(secondWindow.Handle()); });
    const auto ended = [](const std::future<HRESULT>& call) {
        return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    ASSERT_TRUE(WaitUntil([&] { return ended(placement) && ended(change); }));
    EXPECT_OK(placement.get());
    EXPECT_OK(change.get());
    EXPECT_OK(hrNestedChange);
    EXPECT_OK(hrNestedPlacement);
    EXPECT_EQ(thirdWindow.Handle(), m_pHandler->GetApplicationHWND());
    EXPECT_EQ(thirdWindow.Handle(), pRenderer->ClippingWindow());
    ASSERT_OK(m_pHandler->Stop());
}
