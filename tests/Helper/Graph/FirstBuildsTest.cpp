// The first graph buildings of a process, one at a time until it has a graph, and never for longer than users wait.
#include "Helper/Graph/NewGraph.h"
#include "Platform/Com/ScopeExit.h"
#include "Support/Expect.h"
#include "Support/HeldBuilding.h"
#include "Support/Wait.h"

#include <atomic>
#include <thread>

using namespace DirectShowHelper;
using namespace Support;
using namespace std::chrono_literals;

namespace
{
constexpr auto kLongWait = static_cast<DWORD>(kTimeout.count());

// How the waits for the turn go on this thread: the first ones may give up at once, as if their time had passed, or
// all may fail; the others wait. An event is set when a wait begins that really waits.
struct WaitScript
{
    int timeOutsFirst = 0;
    HRESULT failure = S_OK;
    const CEvent* pWaiting = nullptr;
};
thread_local WaitScript t_script;

HRESULT ScriptedWait(DWORD milliseconds, DWORD count, const HANDLE* handles, DWORD* index)
{
    if (FAILED(t_script.failure))
        return t_script.failure;
    if (t_script.timeOutsFirst > 0)
    {
        --t_script.timeOutsFirst;
        return RPC_S_CALLPENDING;
    }
    if (t_script.pWaiting)
        t_script.pWaiting->Set();
    return CFirstBuildsGate::WaitServingCalls(milliseconds, count, handles, index);
}

// A building that ends with the result given, having reached the system's graph or not.
CFirstBuildsGate::Building Ending(HRESULT hr, bool bReachesGraph = true)
{
    return [=](bool& bReachedGraph) {
        bReachedGraph = bReachesGraph;
        return hr;
    };
}

// Whether two buildings started together on two threads were under way at once. Each waits for the other, and gives up
// after the given time.
bool TwoRunAtOnce(CFirstBuildsGate& gate, std::chrono::milliseconds patience)
{
    std::atomic<int> inside = 0;
    std::atomic<bool> met = false;
    const CEvent both(CEvent::ManualReset);
    const auto build = [&](bool& bReachedGraph) {
        bReachedGraph = true;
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

// Buildings count only where they reached the system's graph: one that stopped before, for a file that is missing, or
// that found nothing left to build, took none of the paths that the turns are for.
TEST(FirstBuilds, TakeTurnsUntilOneSucceedsOrAFewFailInTheGraph)
{
    const struct
    {
        std::vector<HRESULT> before;
        bool reachedGraph;
        bool atOnce;
    } kCases[] = {
        {{}, true, false},
        {{E_FAIL}, true, false},
        {{E_FAIL, E_FAIL}, true, false},
        {{E_FAIL, E_FAIL, E_FAIL}, true, true},
        {{E_FAIL, E_FAIL, E_FAIL}, false, false},
        {{S_OK}, true, true},
        {{E_FAIL, S_FALSE}, true, true},
        {{S_OK}, false, false},
    };
    for (const auto& test : kCases)
    {
        CFirstBuildsGate gate(3, kTimeout);
        for (const HRESULT hr : test.before)
            EXPECT_HR(hr, gate.Build(Ending(hr, test.reachedGraph)));
        EXPECT_EQ(test.atOnce, gate.IsOpen());
        EXPECT_EQ(test.atOnce, TwoRunAtOnce(gate, test.atOnce ? kTimeout : 500ms))
            << testing::PrintToString(test.before) << " reached the graph: " << test.reachedGraph;
    }
}

// A building that does not end holds the next one back only for the gate's patience, and none after it.
TEST(FirstBuilds, ThatDoesNotEndHoldsTheOthersBackOnlyForAWhile)
{
    CFirstBuildsGate gate(3, 300ms);
    const HeldBuilding stuck(gate, false, 2 * kLongWait);
    ASSERT_TRUE(stuck.WaitUntilHolding());

    std::atomic<HRESULT> result = E_PENDING;
    const CEvent built(CEvent::ManualReset);
    std::jthread next([&] {
        result = gate.Build(Ending(S_OK));
        built.Set();
    });
    EXPECT_TRUE(built.Wait(kLongWait)) << "It waited for the building that did not end";
    EXPECT_OK(result.load());
    EXPECT_TRUE(gate.IsOpen());
}

// The patience is counted from when the building in turn took it, not from when the waiter began to wait: a waiter
// whose own wait has run out, behind a building that has only just begun, waits on for its turn.
TEST(FirstBuilds, WaitOnWhileTheBuildingInTurnIsWithinThePatience)
{
    CFirstBuildsGate gate(3, kTimeout, ScriptedWait);
    const HeldBuilding holder(gate, true, 2 * kLongWait);
    const CEvent waitingOrBuilt(CEvent::ManualReset);
    std::atomic<bool> built = false;
    std::jthread waiter;
    const ScopeExit releaseHolder([&] { holder.LetGo(); }); // Before the waiter is joined.
    ASSERT_TRUE(holder.WaitUntilHolding());

    waiter = std::jthread([&] {
        t_script = {.timeOutsFirst = 1, .pWaiting = &waitingOrBuilt};
        gate.Build([&](bool& bReachedGraph) {
            bReachedGraph = true;
            built = true;
            waitingOrBuilt.Set();
            return S_OK;
        });
    });
    ASSERT_TRUE(waitingOrBuilt.Wait(kLongWait));
    EXPECT_FALSE(built) << "It was built once its own wait had run out, while the building in turn had just begun";
    EXPECT_FALSE(gate.IsOpen());

    holder.LetGo();
    waiter.join();
    EXPECT_TRUE(built);
    EXPECT_TRUE(gate.IsOpen());
}

// A building made within another on the same thread is in the outer one's turn, whose time goes on when it ends: a
// waiter on another thread still gives up after the patience while the outer building does not end.
TEST(FirstBuilds, MadeWithinAnotherOnTheSameThreadKeepTheOuterOnesTime)
{
    CFirstBuildsGate gate(3, 300ms);
    const CEvent nestedEnded(CEvent::ManualReset);
    const CEvent release(CEvent::ManualReset);
    std::atomic<HRESULT> nested = E_PENDING;
    std::jthread outer([&] {
        gate.Build([&](bool&) {
            nested = gate.Build(Ending(E_FAIL, false));
            nestedEnded.Set();
            release.Wait(2 * kLongWait);
            return E_FAIL;
        });
    });
    const ScopeExit releaseOuter([&] { release.Set(); });
    ASSERT_TRUE(nestedEnded.Wait(kLongWait)) << "The building within the other waited for a turn";
    EXPECT_HR(E_FAIL, nested.load());

    const CEvent built(CEvent::ManualReset);
    std::jthread next([&] {
        gate.Build(Ending(S_OK));
        built.Set();
    });
    EXPECT_TRUE(built.Wait(kLongWait)) << "It waited for the outer building beyond the patience";
}

// Those that wait for their turn go on once the gate opens, here by the success of a building whose wait failed, while
// the building in turn does not end.
TEST(FirstBuilds, ThatWaitGoOnOnceTheGateOpens)
{
    CFirstBuildsGate gate(3, 4 * kTimeout, ScriptedWait);
    const HeldBuilding holder(gate, false, 4 * kLongWait);
    const CEvent waiting(CEvent::ManualReset);
    const CEvent built(CEvent::ManualReset);
    std::jthread waiter;
    const ScopeExit releaseHolder([&] { holder.LetGo(); }); // Before the waiter is joined.
    ASSERT_TRUE(holder.WaitUntilHolding());

    waiter = std::jthread([&] {
        t_script = {.pWaiting = &waiting};
        gate.Build([&](bool&) {
            built.Set();
            return E_FAIL;
        });
    });
    ASSERT_TRUE(waiting.Wait(kLongWait));

    t_script = {.failure = RPC_E_CALL_CANCELED};
    EXPECT_OK(gate.Build(Ending(S_OK)));
    t_script = {};
    EXPECT_TRUE(gate.IsOpen());
    EXPECT_TRUE(built.Wait(kLongWait)) << "It waited on for its turn after the gate had opened";
}

// A wait for the turn that fails for another reason than its time does not fail the building: it runs without the turn,
// and its result counts as any other.
TEST(FirstBuilds, WhoseWaitFailsAreBuiltWithoutTheTurn)
{
    int waits = 0;
    CFirstBuildsGate gate(2, kTimeout, [&](DWORD, DWORD, const HANDLE*, DWORD*) {
        ++waits;
        return RPC_E_CALL_CANCELED;
    });
    EXPECT_HR(E_FAIL, gate.Build(Ending(E_FAIL)));
    EXPECT_FALSE(gate.IsOpen());
    EXPECT_HR(S_FALSE, gate.Build(Ending(S_FALSE)));
    EXPECT_TRUE(gate.IsOpen());
    EXPECT_EQ(2, waits);
}
} // namespace
