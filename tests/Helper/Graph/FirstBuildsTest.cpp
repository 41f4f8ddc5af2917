// The first graph buildings of a process, one at a time until it has a graph, and never for longer than users wait.
#include "Helper/Graph/NewGraph.h"
#include "Support/Expect.h"
#include "Support/Wait.h"

#include <atomic>
#include <thread>

using namespace DirectShowHelper;
using namespace Support;
using namespace std::chrono_literals;

namespace
{
// Whether two buildings started together on two threads were under way at once. Each waits for the other, and gives up
// after the given time.
bool TwoRunAtOnce(CFirstBuildsGate& gate, std::chrono::milliseconds patience)
{
    std::atomic<int> inside = 0;
    std::atomic<bool> met = false;
    const CEvent both(CEvent::ManualReset);
    const auto build = [&] {
        if (++inside == 2)
            both.Set();
        if (both.Wait(static_cast<DWORD>(patience.count())))
            met = true;
        --inside;
        return E_FAIL;
    };
    {
        std::jthread other([&] { gate.Build(build); });
        gate.Build(build);
    }
    return met;
}

TEST(FirstBuilds, TakeTurnsUntilOneSucceedsOrAFewFail)
{
    const struct
    {
        std::vector<HRESULT> before;
        bool atOnce;
    } kCases[] = {
        {{}, false},    {{E_FAIL}, false},         {{E_FAIL, E_FAIL}, false}, {{E_FAIL, E_FAIL, E_FAIL}, true},
        {{S_OK}, true}, {{E_FAIL, S_FALSE}, true},
    };
    for (const auto& test : kCases)
    {
        CFirstBuildsGate gate(3, kTimeout);
        for (const HRESULT hr : test.before)
            EXPECT_HR(hr, gate.Build([=] { return hr; }));
        EXPECT_EQ(test.atOnce, gate.IsOpen());
        EXPECT_EQ(test.atOnce, TwoRunAtOnce(gate, test.atOnce ? kTimeout : 500ms))
            << testing::PrintToString(test.before);
    }
}

// A building that does not end holds the next one back only for the gate's patience, and none after it.
TEST(FirstBuilds, ThatDoesNotEndHoldsTheOthersBackOnlyForAWhile)
{
    CFirstBuildsGate gate(3, 300ms);
    const CEvent started(CEvent::ManualReset);
    const CEvent release(CEvent::ManualReset);
    std::jthread stuck([&] {
        gate.Build([&] {
            started.Set();
            release.Wait(static_cast<DWORD>(2 * kTimeout.count()));
            return E_FAIL;
        });
    });
    ASSERT_TRUE(started.Wait(static_cast<DWORD>(kTimeout.count())));

    std::atomic<HRESULT> result = E_PENDING;
    const CEvent built(CEvent::ManualReset);
    std::jthread next([&] {
        result = gate.Build([] { return S_OK; });
        built.Set();
    });
    const bool bBuilt = built.Wait(static_cast<DWORD>(kTimeout.count()));
    release.Set();
    EXPECT_TRUE(bBuilt) << "It waited for the building that did not end";
    EXPECT_OK(result.load());
    EXPECT_TRUE(gate.IsOpen());
}
// A wait for the turn that fails for another reason than its time does not fail the building: it runs without the turn,
// and its result counts as any other.
TEST(FirstBuilds, WhoseWaitFailsAreBuiltWithoutTheTurn)
{
    int waits = 0;
    CFirstBuildsGate gate(2, kTimeout, [&](HANDLE, DWORD) {
        ++waits;
        return RPC_E_CALL_CANCELED;
    });
    EXPECT_HR(E_FAIL, gate.Build([] { return E_FAIL; }));
    EXPECT_FALSE(gate.IsOpen());
    EXPECT_HR(S_FALSE, gate.Build([] { return S_FALSE; }));
    EXPECT_TRUE(gate.IsOpen());
    EXPECT_EQ(2, waits);
}
} // namespace
