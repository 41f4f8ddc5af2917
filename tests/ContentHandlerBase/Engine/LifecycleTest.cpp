/*
 * Takes an engine through its life, from Initialize through EndSetup, which has the graph built,
 * to Shutdown. The tests replace the build callback to count, delay or fail the build, and judge
 * by the results, the state, the filters and the signals in the queue. Others send messages to the
 * polling window or post them to the engine, to see where they end up and that none is lost at the
 * end.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Helper/DirectShowHelper.h"
#include "Helper/Graph/NewGraph.h"
#include "Public/SettingsAccessors.h"
#include "Support/RecordingFilter.h"
#include "Support/SettingsRegistry.h"

#include <optional>
#include <thread>

using namespace Support;

using Lifecycle = EngineFixture;

TEST_F(Lifecycle, AFailedBuildIsTheResultOfEndSetupAndLeavesNoGraph)
{
    int nBuilds = 0;
    m_pHandler->m_build = [&](IGraphBuilder*) {
        ++nBuilds;
        return VFW_E_UNSUPPORTED_STREAM;
    };
    ASSERT_OK(Initialize());
    EXPECT_HR(VFW_E_UNSUPPORTED_STREAM, m_pHandler->EndSetup());
    // The second call repeats the result of the first without another build, so a failed build is
    // not retried.
    EXPECT_HR(VFW_E_UNSUPPORTED_STREAM, m_pHandler->EndSetup());
    EXPECT_EQ(1, nBuilds);
    EXPECT_EQ(QVPC_CHS_Uninitialized, m_pHandler->GetState());
    CComPtr<IGraphBuilder> pGraph;
    EXPECT_HR(E_POINTER, m_pHandler->GetGraph(&pGraph));
}

// The process's first graphs are built one at a time, the engine's among them: it waits while another building holds
// the turn, and is built once that has ended.
TEST_F(Lifecycle, FirstGraphOfAProcessIsBuiltInItsTurn)
{
    const CEvent holding(CEvent::ManualReset);
    const CEvent release(CEvent::ManualReset);
    // The events are declared before this thread, so they outlive it: its destructor joins. The
    // wait for release has a time limit, without which a failed assertion below would leave that
    // join waiting forever.
    std::jthread other([&] {
        DirectShowHelper::BuildFirstGraphsOneAtATime([&](bool&) {
            holding.Set();
            release.Wait(static_cast<DWORD>(kTimeout.count()));
            return E_FAIL;
        });
    });
    ASSERT_TRUE(holding.Wait(static_cast<DWORD>(kTimeout.count())));

    const CEvent built(CEvent::ManualReset);
    m_pHandler->m_build = [&](IGraphBuilder*) {
        built.Set();
        return S_OK;
    };
    ASSERT_OK(Initialize());
    std::atomic<HRESULT> ended = E_PENDING;
    // EndSetup does not return before the build has ended, so it needs a thread of its own while
    // this one still holds back the release.
    std::jthread setup([&] { ended = m_pHandler->EndSetup(); });
    EXPECT_FALSE(built.Wait(500)) << "It was built while another building held the turn";
    release.Set();
    EXPECT_TRUE(built.Wait(static_cast<DWORD>(kTimeout.count())));
    // The result is written when EndSetup returns, which is later than the build's signal, so it
    // is read only after the join.
    setup.join();
    EXPECT_OK(ended.load());
}

TEST_F(Lifecycle, ABuildThatThrowsFails)
{
    // The exception must not leave the engine's thread. It comes back from EndSetup as the
    // matching HRESULT.
    m_pHandler->m_build = [](IGraphBuilder*) -> HRESULT { throw std::bad_alloc(); };
    ASSERT_OK(Initialize());
    EXPECT_HR(E_OUTOFMEMORY, m_pHandler->EndSetup());
}

TEST_F(Lifecycle, TheGraphIsBuiltOnTheThreadOfThePollingWindow)
{
    DWORD dwBuildThread = 0;
    m_pHandler->m_build = [&](IGraphBuilder*) {
        dwBuildThread = GetCurrentThreadId();
        return S_OK;
    };
    ASSERT_OK(Initialize());
    ASSERT_OK(m_pHandler->EndSetup());
    const HWND hwndPolling = m_pHandler->GetPollingWindow();
    EXPECT_NE(GetCurrentThreadId(), dwBuildThread);
    EXPECT_EQ(dwBuildThread, GetWindowThreadProcessId(hwndPolling, nullptr));

    EXPECT_HR(S_OK, m_pHandler->Shutdown());
    // The window is already gone when Shutdown returns, so no message can reach the engine through
    // it afterwards.
    EXPECT_FALSE(IsWindow(hwndPolling));
}

TEST_F(Lifecycle, SurfaceOutputHasNoWindowAndEndsEvenAtOnce)
{
    // Each round ends a new handler right after its failed build. A race between the start and the
    // end of its thread would not show every time, hence the repetition.
    for (int i = 0; i < 10; ++i)
    {
        m_pHandler = Make<CTestHandler>();
        m_pHandler->m_build = [](IGraphBuilder*) { return E_FAIL; };
        ASSERT_OK(InitializeForSurfaces());
        EXPECT_HR(E_FAIL, m_pHandler->EndSetup());
        EXPECT_EQ(nullptr, m_pHandler->GetPollingWindow());
        EXPECT_HR(S_OK, m_pHandler->Shutdown());
    }
}

TEST_F(Lifecycle, AQueuedAbortIsStillSignalledAtShutdown)
{
    ASSERT_OK(OpenTone());
    // Shutdown follows while aborts may still be waiting. Each of the 20 must give its own
    // Complete, so the queue is worked off and not dropped.
    for (int i = 0; i < 20; ++i)
        m_pHandler->PostAsyncWindowMessage(EngineMessage_AbortPlayback, 0, 0);
    ASSERT_OK(m_pHandler->Shutdown());
    EXPECT_EQ(20u, m_pQueue->Count(QVPC::Signal::Complete));
}

TEST_F(Lifecycle, InputGoesToTheHandlerFirstAndThenToTheHostsWindow)
{
    const HWND hwndHost = CreateWindowW(L"Static", L"", 0, 0, 0, 400, 300, HWND_MESSAGE, nullptr, nullptr, nullptr);
    m_pHandler->m_uSwallowedMessage = WM_RBUTTONDOWN;
    ASSERT_OK(Initialize(hwndHost));
    ASSERT_OK(m_pHandler->EndSetup());
    m_pHandler->SetVideoRect({100, 50, 300, 200});

    const LPARAM lParam = MAKELPARAM(10, 20);
    // The client position (10, 20) moves by the video's corner (100, 50) to (110, 70). The key
    // message and the non-client position, which is in screen coordinates, arrive unchanged. An
    // empty value means that the host gets nothing, be it a message that is not forwarded or the
    // one the handler swallows.
    const std::pair<UINT, std::optional<LPARAM>> cases[] = {{WM_LBUTTONDOWN, MAKELPARAM(110, 70)},
                                                            {WM_KEYDOWN, lParam},
                                                            {WM_NCMOUSEMOVE, lParam},
                                                            {WM_MOUSEWHEEL, std::nullopt},
                                                            {WM_RBUTTONDOWN, std::nullopt}};
    for (const auto& [uMessage, expected] : cases)
    {
        // SendMessageW returns only once the polling window has handled the message, so a
        // forwarded one is already in this thread's queue when it is looked for.
        SendMessageW(m_pHandler->GetPollingWindow(), uMessage, 0, lParam);
        MSG message{};
        const bool bForwarded = PeekMessageW(&message, hwndHost, uMessage, uMessage, PM_REMOVE);
        EXPECT_EQ(expected, bForwarded ? std::optional(message.lParam) : std::nullopt) << uMessage;
    }
}

TEST_F(Lifecycle, ARefusedTargetStillLeavesTheInterfacesDeclaredAndTheMessageThreadRunning)
{
    m_pHandler->m_bHasVideo = true;
    EXPECT_HR(E_POINTER, m_pHandler->InitializeContentHandler(nullptr, nullptr));
    ASSERT_OK(m_pHandler->SetEventQueue(m_pQueue, nullptr));
    EXPECT_HR(S_OK, m_pHandler->IsInterfaceSupported(IID_IQVPCSAAudioRendererSelection));
    CComPtr<IUnknown> pVideoWindow;
    EXPECT_HR(S_OK, m_pHandler->GetSetupInterface(IID_IQVPCSetupVideoWindow, &pVideoWindow));

    // Without a graph there is nothing to stop, so no Stop signal comes between.
    m_pHandler->PostAsyncWindowMessage(EngineMessage_AbortPlayback, 0, 0);
    // Complete is the last of the three signals, so after this wait the others have arrived too.
    ASSERT_TRUE(m_pQueue->WaitFor(QVPC::Signal::Complete));
    EXPECT_THAT(TakeSignals(),
                testing::ElementsAre(QVPC::Signal::ErrorGeneric, QVPC::Signal::ErrorUserAbort, QVPC::Signal::Complete));
}

TEST_F(Lifecycle, RepeatedStepsFindTheirWorkDone)
{
    const auto pSettings = Make<CSettingsRegistry>();
    int nBuilds = 0;
    m_pHandler->m_build = [&](IGraphBuilder*) {
        ++nBuilds;
        return S_OK;
    };
    ASSERT_OK(Initialize());
    EXPECT_HR(S_OK, m_pHandler->UpdateSettings(pSettings)); // Nothing to apply it to yet.
    ASSERT_OK(m_pHandler->EndSetup());
    EXPECT_HR(S_OK, m_pHandler->EndSetup());
    EXPECT_EQ(1, nBuilds);
    EXPECT_EQ(QVPC_CHS_Stopped, m_pHandler->GetState());

    // The list starts with one empty entry, to show that the call clears what it is given.
    std::vector<CComPtr<IBaseFilter>> filters(1);
    EXPECT_HR(S_FALSE, m_pHandler->GetGraphFilters(filters));
    EXPECT_THAT(filters, testing::IsEmpty());

    EXPECT_HR(S_OK, m_pHandler->Shutdown());
    EXPECT_HR(S_OK, m_pHandler->Shutdown());
    EXPECT_HR(E_POINTER, m_pHandler->GetGraphFilters(filters));
}

// The system's graph reorders its filters at every change of state without a lock that a walk could take, so once it is
// built the engine looks filters up in the list it took then. A filter added behind its back shows that.
TEST_F(Lifecycle, OnceBuiltTheGraphIsSearchedThroughTheFiltersOfTheBuild)
{
    m_pHandler->m_build = [](IGraphBuilder* pGraph) {
        return pGraph->AddFilter(CComPtr(new Support::CRecordingFilter), L"Built");
    };
    ASSERT_OK(Initialize());
    ASSERT_OK(m_pHandler->EndSetup());
    CComPtr<IBaseFilter> pRenderer;
    // The renderer goes straight into the graph. It has IBasicAudio, so a search of the graph
    // itself would find it below.
    ASSERT_OK(
        DirectShowHelper::AddFilterByCLSID(GraphInterface<IGraphBuilder>(), CLSID_DSoundRender, L"Later", &pRenderer));

    CComPtr<IBasicAudio> pAudio;
    EXPECT_HR(E_NOINTERFACE, m_pHandler->FindFilterInterface(&pAudio));
    std::vector<CComPtr<IBaseFilter>> filters;
    // S_FALSE comes with a filter here and with an empty list elsewhere, so callers must go by the
    // list and not by this result.
    EXPECT_HR(S_FALSE, m_pHandler->GetGraphFilters(filters));
    ASSERT_EQ(1u, filters.size());
    CComBSTR name;
    ASSERT_OK(DirectShowHelper::GetFilterName(filters[0], &name));
    EXPECT_EQ(L"Built", std::wstring(name.View()));

    ASSERT_OK(m_pHandler->Shutdown());
    // The list still holds the filter from the call above, and the failing call must empty it.
    EXPECT_HR(E_POINTER, m_pHandler->GetGraphFilters(filters));
    EXPECT_TRUE(filters.empty());
}
