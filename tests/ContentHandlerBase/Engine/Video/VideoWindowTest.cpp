#include "Edges.h"
#include "Support/HoldingVideoRenderer.h"
#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"
#include "Support/RecordingVideoEffect.h"
#include "Support/OutValue.h"
#include "VideoFixture.h"

#include <future>
#include <thread>

using namespace Support;
using testing::ElementsAre;
namespace Mode = QVPC::RenderingMode;

namespace
{
// The host's call that places the picture at RC.
std::function<HRESULT(CTestHandler&)> Placing(RECT rc)
{
    return [rc](CTestHandler& handler) {
        return handler.SetDestinationRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
    };
}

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
// to another window, sets or reads its aspect ratio mode or copies it out, or asks the picture's size, until the graph
// stops. The event thread places it after a change of the picture's size, which it asks of the renderer on every pass:
// a stop goes on beside that question too, although the graph holds its own lock until it has stopped.
TEST_F(VideoWindow, StopAndStateQuestionsEndWhileTheRendererHoldsAPlacement)
{
    const TestWindow otherWindow;
    struct Case
    {
        const char* pszName;
        std::function<void(CTestHandler&)> call; // Null: the event thread's own check finds the new size.
        bool bSizeQuestion = false;              // The renderer holds the question of the size, not the placement.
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
        {"CheckVideoSizeChanged's question", nullptr, true},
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
            if (test.bSizeQuestion)
                pRenderer->HoldSizeQuestions();
            else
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

// Such a renderer may also keep the event thread's question of the picture's size, or the placement that the event
// thread makes once the size has changed, until the graph stops: a Shutdown made meanwhile ends.
TEST_F(VideoWindow, ShutdownEndsWhileTheRendererHoldsTheEventThreadsCall)
{
    for (const bool bSizeQuestion : {true, false})
    {
        for (const auto& start : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
        {
            SCOPED_TRACE(testing::Message() << (bSizeQuestion ? "the question of the size" : "a placement")
                                            << (start == &IQVPCRTPlayback::Play ? ", running" : ", paused"));
            m_pHandler = Make<CTestHandler>();
            m_pHandler->m_bHasVideo = true;
            m_pHandler->m_eSelectedRenderer.value = EVideoRenderer::Vmr9;
            const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
            ASSERT_OK(OpenWith(pRenderer));
            ASSERT_OK((m_pHandler.p->*start)());
            if (bSizeQuestion)
            {
                pRenderer->HoldSizeQuestions();
            }
            else
            {
                pRenderer->HoldPlacements();
                pRenderer->ChangePictureSize();
            }
            // No other thread calls the renderer here.
            ASSERT_TRUE(pRenderer->WaitForHeldPlacement());

            const CallOnThread shutdown([&] { return m_pHandler->Shutdown(); });
            const testing::AssertionResult ended = WaitUntilEnded({&shutdown});
            pRenderer->LetGo();
            ASSERT_TRUE(WaitUntilEnded({&shutdown}));
            EXPECT_TRUE(ended);
            EXPECT_OK(shutdown.Result());
        }
    }
}

// A renderer with a window of its own is moved through its own IVideoWindow, not the graph's, which hands the call on
// under the lock that a stop holds: a stop made while the renderer keeps the move of a window change ends, and the
// renderer ends in the new window.
TEST_F(VideoWindow, StopEndsWhileAWindowedRendererHoldsItsMove)
{
    const TestWindow otherWindow;
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    pRenderer->BeWindowed();
    ASSERT_OK(OpenWith(pRenderer));
    ASSERT_EQ(m_window.Handle(), pRenderer->Owner());
    for (const auto& start : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
    {
        SCOPED_TRACE(start == &IQVPCRTPlayback::Play ? "running" : "paused");
        ASSERT_OK((m_pHandler.p->*start)());
        const HWND hwndNew = pRenderer->Owner() == m_window.Handle() ? otherWindow.Handle() : m_window.Handle();
        pRenderer->HoldPlacements();
        const CallOnThread move([&] { return m_pHandler->SetWindowHandle(hwndNew); });
        ASSERT_TRUE(pRenderer->WaitForHeldPlacement());

        const CallOnThread stop([&] { return m_pHandler->Stop(); });
        const testing::AssertionResult stopped = WaitUntilEnded({&stop});
        pRenderer->LetGo();
        ASSERT_TRUE(WaitUntilEnded({&stop, &move}));
        EXPECT_TRUE(stopped);
        EXPECT_OK(stop.Result());
        EXPECT_OK(move.Result());
        EXPECT_EQ(hwndNew, pRenderer->Owner());
    }
}

// Such a renderer holds its lock through another thread's placement: the event thread's check of the video's size does
// not wait for that call, and the size that changed meanwhile is placed by a check made after it.
TEST_F(VideoWindow, SizeCheckBesideAnotherThreadsPlacementEndsAndALaterOnePlacesTheNewSize)
{
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    long width = 320;
    for (const auto& start : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
    {
        SCOPED_TRACE(start == &IQVPCRTPlayback::Play ? "running" : "paused");
        ASSERT_OK((m_pHandler.p->*start)());
        ASSERT_EQ(width, Width(m_pHandler->GetDisplaySettings().m_rcNativeRectangle));
        pRenderer->HoldPlacements();
        const CallOnThread placement([&] { return m_pHandler->ResizeWindow(); });
        ASSERT_TRUE(pRenderer->WaitForHeldPlacement());
        pRenderer->ChangePictureSize();
        width = 960 - width; // 320 or 640.

        const CallOnThread check([&] { return m_pHandler->CheckVideoSizeChanged(); });
        const testing::AssertionResult checked = WaitUntilEnded({&check});
        pRenderer->LetGo();
        ASSERT_TRUE(WaitUntilEnded({&check, &placement}));
        EXPECT_TRUE(checked);
        EXPECT_OK(placement.Result());
        EXPECT_TRUE(WaitUntil([&] { return Width(m_pHandler->GetDisplaySettings().m_rcNativeRectangle) == width; }));
    }
    EXPECT_OK(m_pHandler->Stop());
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
    const auto place = Placing;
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

// A host that answers each of many renderer calls by ordering something new: once it stops, the renderer, the display
// settings and the host's answers agree on its newest order, however many calls one delivery makes.
TEST_F(VideoWindow, NewestOrderOfAHostThatAsksAgainDuringEveryRendererCallWins)
{
    using Call = CHoldingVideoRenderer::Call;
    constexpr unsigned kAnswers = 12;
    const TestWindow secondWindow;
    const TestWindow thirdWindow;
    const auto size = [](unsigned n) { return SIZE{160 + 8 * static_cast<long>(n), 120 + 6 * static_cast<long>(n)}; };
    struct Case
    {
        const char* pszName;
        Call during;
        std::function<HRESULT(CTestHandler&, unsigned)> ask;                     // The call and each answer, the Nth.
        std::function<testing::AssertionResult(CTestHandler&, unsigned)> agrees; // On the Nth, renderer and host.
    };
    const auto agreement = [](bool bAgrees, auto renderer, auto host) {
        if (bAgrees)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the renderer has " << renderer << ", the host " << host;
    };
    CHoldingVideoRenderer* pHolding = nullptr;
    const Case cases[] = {
        {"a new rectangle", Call::Position,
         [&](CTestHandler& handler, unsigned n) { return handler.SetDestinationRect(0, 0, size(n).cx, size(n).cy); },
         [&](CTestHandler& handler, unsigned n) {
             const RECT rcRenderer = pHolding->Destination();
             const RECT rcShown = handler.GetDisplaySettings().m_rcTargetRectangle;
             long x = 0, y = 0, cx = 0, cy = 0;
             handler.GetDestinationRect(&x, &y, &cx, &cy);
             return agreement(Width(rcRenderer) == Width(rcShown) && Height(rcRenderer) == Height(rcShown) &&
                                  cx == size(n).cx && Width(rcShown) == cx,
                              Width(rcRenderer), cx);
         }},
        // Every answer but the last keeps the aspect ratio, so that no older order ends as the last one does.
        {"a new mode", Call::AspectRatioMode,
         [](CTestHandler& handler, unsigned n) {
             return handler.SetKeepAspectRatio(n == kAnswers ? VARIANT_FALSE : VARIANT_TRUE);
         },
         [&](CTestHandler&, unsigned n) {
             const DWORD dwExpected = n == kAnswers ? VMR9ARMode_None : VMR9ARMode_LetterBox;
             return agreement(pHolding->AspectRatioMode() == dwExpected, pHolding->AspectRatioMode(), dwExpected);
         }},
        {"the other window", Call::Move,
         [&](CTestHandler& handler, unsigned n) {
             return handler.SetWindowHandle(n % 2 ? thirdWindow.Handle() : secondWindow.Handle());
         },
         [&](CTestHandler& handler, unsigned) {
             return agreement(pHolding->ClippingWindow() == handler.GetApplicationHWND(), pHolding->ClippingWindow(),
                              handler.GetApplicationHWND());
         }},
    };

    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    pHolding = pRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    ASSERT_OK(SetMode(Mode::Free)); // Its placements leave the mode as the host chose it.
    ASSERT_OK(m_pHandler->Play());
    ASSERT_OK(m_pHandler->SetWindowHandle(m_window.Handle()));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        std::atomic<unsigned> nAnswers = 0;
        std::function<void()> answer;
        answer = [&] {
            if (nAnswers == kAnswers)
                return;
            const unsigned n = ++nAnswers;
            pRenderer->CallBackOnNext(test.during, answer);
            test.ask(*m_pHandler, n);
        };
        pRenderer->CallBackOnNext(test.during, answer);
        const CallOnThread call([&] { return test.ask(*m_pHandler, 0); });
        ASSERT_TRUE(WaitUntilEnded({&call}));
        EXPECT_OK(call.Result());
        // The newest order may be told on the event thread's next pass.
        EXPECT_TRUE(WaitUntil([&] { return nAnswers == kAnswers && test.agrees(*m_pHandler, kAnswers); }));
        EXPECT_TRUE(test.agrees(*m_pHandler, kAnswers));
        pRenderer->CallBackOnNext(test.during, nullptr);
    }
    ASSERT_OK(m_pHandler->Stop());
}

// A renderer holds its own lock through each call, also while the call sends a message to a window of the calling
// thread, whose handler orders again there. An order made meanwhile on another thread is left for the call under way,
// so it never waits for the renderer's lock, and neither does the order made from the message: every call ends, and
// the newest window and placement reach the renderer.
TEST_F(VideoWindow, OrdersOnTwoThreadsDuringARendererCallThatOrdersAgainEnd)
{
    using Call = CHoldingVideoRenderer::Call;
    const TestWindow secondWindow;
    const TestWindow thirdWindow;
    constexpr RECT rcFirst{0, 0, 320, 240};
    constexpr RECT rcOther{8, 6, 168, 126};
    constexpr RECT rcNested{16, 12, 256, 192};
    const auto place = Placing;
    const auto change = [](const TestWindow& window) {
        return [&window](CTestHandler& handler) { return handler.SetWindowHandle(window.Handle()); };
    };
    struct Case
    {
        const char* pszName;
        Call during;
        std::function<HRESULT(CTestHandler&)> outer;
        std::function<HRESULT(CTestHandler&)> other;  // On a third thread, during the outer call's renderer call.
        std::function<HRESULT(CTestHandler&)> nested; // From the renderer's message, once the other has ended.
        RECT rcExpected;
        const TestWindow* pExpectedWindow;
    };
    const Case cases[] = {
        {"a move whose message places the picture, beside a placement", Call::Move, change(secondWindow),
         place(rcOther), place(rcNested), rcNested, &secondWindow},
        {"a placement whose message changes the window, beside a change", Call::Position, place(rcOther),
         change(secondWindow), change(thirdWindow), rcOther, &thirdWindow},
    };

    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    ASSERT_OK(m_pHandler->Play());
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        ASSERT_OK(m_pHandler->SetWindowHandle(m_window.Handle()));
        ASSERT_OK(place(test.rcExpected)(*m_pHandler));
        const Edges expected = EdgesOf(pRenderer->Destination());
        ASSERT_OK(place(rcFirst)(*m_pHandler));

        std::unique_ptr<CallOnThread> pOther;
        HRESULT hrNested = E_PENDING;
        pRenderer->CallBackOnNext(test.during, [&] {
            pOther = std::make_unique<CallOnThread>([&] { return test.other(*m_pHandler); });
            EXPECT_TRUE(WaitUntilEnded({pOther.get()}));
            hrNested = test.nested(*m_pHandler);
        });
        const CallOnThread outer([&] { return test.outer(*m_pHandler); });
        ASSERT_TRUE(WaitUntilEnded({&outer}));
        ASSERT_TRUE(WaitUntilEnded({pOther.get()}));
        EXPECT_OK(outer.Result());
        EXPECT_OK(pOther->Result());
        EXPECT_OK(hrNested);
        EXPECT_EQ(test.pExpectedWindow->Handle(), m_pHandler->GetApplicationHWND());
        EXPECT_EQ(test.pExpectedWindow->Handle(), pRenderer->ClippingWindow());
        EXPECT_EQ(expected, EdgesOf(pRenderer->Destination()));
    }
    ASSERT_OK(m_pHandler->Stop());
}

// A change of the settings places the picture and chooses its aspect ratio mode for the resize effect, under the setup
// lock, while another thread's renderer call sends a message to a window of that thread, whose handler stores a new
// rectangle and asks for it under that lock: each call ends, and the renderer gets the change's placement, of the new
// rectangle, and its mode after the call under way.
TEST_F(VideoWindow, SmartResizeChangeBesideADeliveryWhoseMessageAsksForTheRectangleEnds)
{
    using Call = CHoldingVideoRenderer::Call;
    struct ReachedEffect : CRecordingVideoEffect
    {
        STDMETHODIMP EnableEnhancedResize(BOOL enable, int sharpness) override
        {
            reached.Set();
            return CRecordingVideoEffect::EnableEnhancedResize(enable, sharpness);
        }
        const CEvent reached{CEvent::ManualReset, false};
    };
    const CComPtr<ReachedEffect> pEffect = new ReachedEffect;
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    m_pHandler->m_filters.SetInterface<IGpuVideoEffect>(pEffect);
    ASSERT_OK(SetMode(Mode::Free)); // Its placements leave the mode to the resize effect's choice.
    ASSERT_OK(m_pHandler->Play());
    constexpr RECT rcStored{16, 12, 256, 192};
    ASSERT_OK(Placing(rcStored)(*m_pHandler));
    const Edges expected = EdgesOf(pRenderer->Destination());
    ASSERT_OK(m_pHandler->SetDestinationRect(0, 0, 320, 240));
    ASSERT_EQ(DWORD{VMR9ARMode_LetterBox}, pRenderer->AspectRatioMode());

    std::unique_ptr<CallOnThread> pChange;
    std::array<long, 4> asked{};
    pRenderer->CallBackOnNext(Call::Position, [&] {
        m_pHandler->m_bEnableSmartResize.Set(true);
        m_pHandler->m_dEnhancedResizeSharpness.Set(0.25);
        m_pHandler->m_bUseNonLinearStretching.Set(true); // The effect's choice is to stretch.
        pChange = std::make_unique<CallOnThread>([&] { return m_pHandler->SetCurrentRampVolume(1.0); });
        EXPECT_TRUE(WaitUntil([&] { return pEffect->reached.Wait(0) || pChange->Ended(); }));
        {
            // Stored only: no placement but the change's brings the picture there.
            const std::scoped_lock lock(m_pHandler->m_setupLock);
            m_pHandler->SetVideoRect(rcStored);
        }
        EXPECT_OK(m_pHandler->GetDestinationRect(&asked[0], &asked[1], &asked[2], &asked[3]));
    });
    const CallOnThread placement([&] { return m_pHandler->SetDestinationRect(8, 6, 160, 120); });
    ASSERT_TRUE(WaitUntilEnded({&placement}));
    ASSERT_TRUE(WaitUntilEnded({pChange.get()}));
    EXPECT_OK(placement.Result());
    EXPECT_OK(pChange->Result());
    EXPECT_THAT(asked, ElementsAre(16, 12, 240, 180));
    EXPECT_EQ(expected, EdgesOf(pRenderer->Destination()));
    EXPECT_EQ(DWORD{VMR9ARMode_None}, pRenderer->AspectRatioMode());
    ASSERT_OK(m_pHandler->Stop());
}

// A delivery repaints the picture after it has placed it, and an order that another thread makes meanwhile, from the
// repaint's message, is left to that delivery, as during its other calls: the order never waits for the repaint.
TEST_F(VideoWindow, PlacementMadeDuringAnotherThreadsRepaintIsLeftToThatDelivery)
{
    using Call = CHoldingVideoRenderer::Call;
    constexpr RECT rcOther{8, 6, 168, 126};
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    ASSERT_OK(m_pHandler->Play());
    ASSERT_OK(Placing(rcOther)(*m_pHandler));
    const Edges expected = EdgesOf(pRenderer->Destination());
    ASSERT_OK(Placing({0, 0, 320, 240})(*m_pHandler));

    std::unique_ptr<CallOnThread> pOther;
    pRenderer->CallBackOnNext(Call::Repaint, [&] {
        pOther = std::make_unique<CallOnThread>([&] { return Placing(rcOther)(*m_pHandler); });
        EXPECT_TRUE(WaitUntilEnded({pOther.get()}));
    });
    const CallOnThread placement([&] { return Placing({0, 0, 240, 180})(*m_pHandler); });
    ASSERT_TRUE(WaitUntilEnded({&placement}));
    ASSERT_TRUE(WaitUntilEnded({pOther.get()}));
    EXPECT_OK(placement.Result());
    EXPECT_OK(pOther->Result());
    EXPECT_EQ(expected, EdgesOf(pRenderer->Destination()));
    ASSERT_OK(m_pHandler->Stop());
}

// A change of settings tells the renderer its placement and mode, and has it repaint the picture, once it has let the
// setup lock go. The repaint may send a message whose handler changes the settings again on the same thread: that
// change ends, and the delivery under way repaints for it.
TEST_F(VideoWindow, ChangeOfSettingsRepaintsWithoutTheSetupLockAndAnotherMadeDuringTheRepaintEnds)
{
    using Call = CHoldingVideoRenderer::Call;
    const CComPtr<CRecordingVideoEffect> pEffect = new CRecordingVideoEffect;
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    m_pHandler->m_filters.SetInterface<IGpuVideoEffect>(pEffect);
    m_pHandler->m_filters.SetInterface<ISmartColor>(pEffect);
    ASSERT_OK(m_pHandler->Play());
    constexpr RECT rcChanged{8, 6, 168, 126};
    ASSERT_OK(Placing(rcChanged)(*m_pHandler));
    const Edges expected = EdgesOf(pRenderer->Destination());
    ASSERT_OK(Placing({0, 0, 320, 240})(*m_pHandler));

    // Whether another thread could take the setup lock while the renderer repainted the picture.
    bool bFree = false;
    HRESULT hrInner = E_PENDING;
    unsigned nRepaints = 0;
    pRenderer->CallBackOnNext(Call::Repaint, [&] {
        // Half the time-out, so that a lock held through the call is reported before the change is given up.
        bFree = std::async(std::launch::async, [&] {
                    return WaitUntil(
                        [&] {
                            if (!m_pHandler->m_setupLock.try_lock())
                                return false;
                            m_pHandler->m_setupLock.unlock();
                            return true;
                        },
                        kTimeout / 2);
                }).get();
        {
            const std::scoped_lock lock(m_pHandler->m_setupLock);
            m_pHandler->m_bUseAutoEnhancement.Set(true); // The colour effect's change repaints again.
        }
        nRepaints = pRenderer->Repaints();
        hrInner = m_pHandler->SetCurrentRampVolume(0.5);
    });
    const CallOnThread change([&] {
        {
            const std::scoped_lock lock(m_pHandler->m_setupLock);
            m_pHandler->SetVideoRect(rcChanged); // Placed by the resize effect's change.
            m_pHandler->m_bEnableSmartResize.Set(true);
            m_pHandler->m_bEnableSmartColor.Set(true);
        }
        return m_pHandler->SetCurrentRampVolume(1.0);
    });
    ASSERT_TRUE(WaitUntilEnded({&change}));
    EXPECT_OK(change.Result());
    EXPECT_OK(hrInner);
    EXPECT_TRUE(bFree);
    EXPECT_EQ(expected, EdgesOf(pRenderer->Destination()));
    // The repaint under way and the inner change's, which that delivery makes after it.
    EXPECT_TRUE(WaitUntil([&] { return pRenderer->Repaints() >= nRepaints + 2; }));
    ASSERT_OK(m_pHandler->Stop());
}

// A mode chosen on the caller's own thread may find a placement that a host left waiting when it ordered again during
// every call of the renderer: both are told, and the caller is answered by the mode's call, even when the renderer
// refuses it.
TEST_F(VideoWindow, ModeToldWithAWaitingPlacementAnswersWithTheRenderersAnswerToTheMode)
{
    using Call = CHoldingVideoRenderer::Call;
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    ASSERT_OK(SetMode(Mode::Free)); // Its placements leave the mode as the host chose it.
    ASSERT_OK(m_pHandler->Play());
    // The host answers with either rectangle in turn.
    const std::array<RECT, 2> rects{RECT{8, 6, 168, 126}, RECT{0, 0, 240, 180}};
    std::array<Edges, 2> placed{};
    for (size_t i = 0; i < rects.size(); ++i)
    {
        ASSERT_OK(Placing(rects[i])(*m_pHandler));
        placed[i] = EdgesOf(pRenderer->Destination());
    }
    ASSERT_OK(Placing({0, 0, 320, 240})(*m_pHandler));
    // The event thread's check waits here, so that its next pass does not tell the waiting placement first.
    pRenderer->HoldNextSizeQuestion();
    ASSERT_TRUE(pRenderer->WaitForHeldPlacement());

    std::atomic<bool> bAnswering = true;
    std::atomic<long> nAnswers = 0;
    std::function<void()> answer;
    answer = [&] {
        if (!bAnswering)
            return;
        const long n = ++nAnswers;
        pRenderer->CallBackOnNext(Call::Position, answer);
        Placing(rects[n % 2])(*m_pHandler);
    };
    pRenderer->CallBackOnNext(Call::Position, answer);
    const CallOnThread placement([&] { return Placing(rects[0])(*m_pHandler); });
    ASSERT_TRUE(WaitUntilEnded({&placement}));
    bAnswering = false;
    pRenderer->CallBackOnNext(Call::Position, nullptr);
    EXPECT_OK(placement.Result());
    const Edges& newest = placed[nAnswers % 2];
    ASSERT_NE(newest, EdgesOf(pRenderer->Destination())); // The host's newest rectangle waits.

    pRenderer->RefuseModes(E_ACCESSDENIED);
    EXPECT_HR(E_ACCESSDENIED, m_pHandler->SetKeepAspectRatio(VARIANT_FALSE));
    pRenderer->RefuseModes(S_OK);
    pRenderer->LetGo();
    EXPECT_EQ(DWORD{VMR9ARMode_LetterBox}, pRenderer->AspectRatioMode());
    EXPECT_EQ(newest, EdgesOf(pRenderer->Destination()));
    ASSERT_OK(m_pHandler->Stop());
}

// A change of the colour, sharpen or subtitle effect repaints the picture, while another thread's renderer call sends a
// message to a window of that thread, whose handler asks for the setup lock there. The renderer holds its own lock
// through the call, so the change leaves the repaint to the delivery under way instead of making it under the setup
// lock: every call ends, and the renderer repaints after the change.
TEST_F(VideoWindow, EffectChangeBesideADeliveryWhoseMessageAsksForTheSetupLockEndsAndRepaints)
{
    using Call = CHoldingVideoRenderer::Call;
    struct ReachedEffect : CRecordingVideoEffect
    {
        // Each of the three changes switches the split screen last, still under the setup lock.
        STDMETHODIMP EnableSplitScreen(BOOL enable) override
        {
            reached.Set();
            return CRecordingVideoEffect::EnableSplitScreen(enable);
        }
        const CEvent reached{CEvent::ManualReset, false};
    };
    struct Case
    {
        const char* pszName;
        std::function<void(CTestHandler&)> change; // Under the setup lock.
        const char* pszEffectCall;                 // What the effect is told of it.
    };
    const Case cases[] = {
        {"smart colour", [](CTestHandler& handler) { handler.m_bUseAutoEnhancement.Set(true); }, "EnableAutoColor(1)"},
        {"smart sharpen", [](CTestHandler& handler) { handler.m_dSmartSharpenStrength.Set(0.5); },
         "SetSharpenStrength(50)"},
        {"smart subtitle", [](CTestHandler& handler) { handler.m_bSmartSubtitleDisplaySubtitles.Set(true); },
         "SetEnable(1)"},
    };

    const CComPtr<ReachedEffect> pEffect = new ReachedEffect;
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    m_pHandler->m_filters.SetInterface<ISmartColor>(pEffect);
    m_pHandler->m_filters.SetInterface<ISmartSharpen>(pEffect);
    m_pHandler->m_filters.SetInterface<ISmartSubtitle>(pEffect);
    ASSERT_OK(m_pHandler->Play());
    ASSERT_OK(m_pHandler->SetCurrentRampVolume(1.0)); // Takes the marks that every new handler has.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.pszName);
        pEffect->TakeCalls();
        pEffect->reached.Reset();
        std::unique_ptr<CallOnThread> pChange;
        unsigned nRepaintsBefore = 0;
        std::array<long, 4> asked{};
        const CEvent answered{CEvent::ManualReset, false};
        pRenderer->CallBackOnNext(Call::AspectRatioMode, [&] {
            pChange = std::make_unique<CallOnThread>([&] {
                {
                    const std::scoped_lock lock(m_pHandler->m_setupLock);
                    test.change(*m_pHandler);
                }
                return m_pHandler->SetCurrentRampVolume(1.0);
            });
            EXPECT_TRUE(WaitUntil([&] { return pEffect->reached.Wait(0) || pChange->Ended(); }));
            nRepaintsBefore = pRenderer->Repaints();
            EXPECT_OK(m_pHandler->GetDestinationRect(&asked[0], &asked[1], &asked[2], &asked[3]));
            answered.Set();
        });
        const CallOnThread mode([&] { return m_pHandler->SetKeepAspectRatio(VARIANT_FALSE); });
        ASSERT_TRUE(WaitUntilEnded({&mode}));
        ASSERT_TRUE(WaitUntil([&] { return answered.Wait(0); }));
        ASSERT_TRUE(WaitUntilEnded({pChange.get()}));
        EXPECT_OK(mode.Result());
        EXPECT_OK(pChange->Result());
        EXPECT_THAT(asked, ElementsAre(0, 0, 320, 240));
        EXPECT_THAT(pEffect->TakeCalls(), testing::Contains(test.pszEffectCall));
        // The delivery that was under way repaints once it has told the mode.
        EXPECT_TRUE(WaitUntil([&] { return pRenderer->Repaints() > nRepaintsBefore; }));
    }
    ASSERT_OK(m_pHandler->Stop());
}
