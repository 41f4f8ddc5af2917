#include "ContentHandlerBase/Engine/EngineGraph.h"
#include "Support/Expect.h"
#include "Support/Wait.h"

#include <atomic>
#include <optional>
#include <thread>

// The teardown removes filters only when no call is left in the graph, and the thread that waits for that may own a
// window that such a call sends to.
TEST(EngineGraph, TheTeardownWaitsForTheCallsInTheGraphAndServesSentMessages)
{
    CEngineGraph graph;
    ASSERT_OK(graph.Create());
    std::optional<CGraphUse> use(std::in_place, graph);
    const CComPtr<IGraphBuilder> pGraph = graph.Take();
    EXPECT_FALSE(graph.Exists());

    std::atomic<HWND> hwnd = nullptr;
    const CEvent windowMade;
    std::atomic<bool> bReturned = false;
    std::thread teardown([&] {
        const HWND hwndOwn = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        hwnd = hwndOwn;
        windowMade.Set();
        graph.WaitForUses();
        bReturned = true;
        DestroyWindow(hwndOwn);
    });
    const auto timeout = static_cast<UINT>(Support::kTimeout.count());
    ASSERT_TRUE(windowMade.Wait(timeout));
    ASSERT_TRUE(hwnd.load());

    // Nothing but the wait serves this message.
    DWORD_PTR result = 0;
    EXPECT_NE(0, SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, timeout, &result));
    EXPECT_FALSE(bReturned);
    use.reset();
    teardown.join();
    EXPECT_TRUE(bReturned);
}
