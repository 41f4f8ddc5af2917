// Where each filter graph of the component is made.
#pragma once

#include "Platform/Com/DirectShow.h"

#include "Platform/Com/UniqueHandle.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace DirectShowHelper
{
// A new, empty graph of the system's class: CLSID_FilterGraph, or CLSID_FilterGraphNoThread for one whose windows the
// calling thread serves. Every graph goes through here first, so that the system is ready for graphs on many threads
// before the first of them is built.
HRESULT CreateFilterGraph(REFCLSID clsid, IGraphBuilder** ppGraph);

// Runs graphs' buildings one at a time until the process has its first graph: a graph's first building takes paths of
// the system's that fill their state on first use, beyond the device lists (the loading of the splitters' own
// libraries, the first opening of the sound system), and that no caller can keep to one thread. The turns end for good
// once a building in the system's graph has succeeded, once a few have failed in the system's graph (a process whose files do not play would
// otherwise keep them), or once one building has held the turn for longer than any should take (it has long passed
// those paths, and may never end). Threads that wait for their turn then go on at once, without it.
class CFirstBuildsGate
{
public:
    // Waits for one of the handles, for at most the time given, as CoWaitForMultipleHandles does, and gives its result
    // and the index of the handle that ended the wait.
    using Wait = std::function<HRESULT(DWORD milliseconds, DWORD count, const HANDLE* handles, DWORD* index)>;
    static HRESULT WaitServingCalls(DWORD milliseconds, DWORD count, const HANDLE* handles, DWORD* index);

    // A building returns its result, and sets the flag once it has reached the system's graph: its graph made and what
    // it plays at hand (a file that opened), so that its next steps take the paths that the turns are for. One that
    // does not set it neither opens the gate nor counts as a failure, whatever it returns.
    using Building = std::function<HRESULT(bool& bReachedGraph)>;

    CFirstBuildsGate(int failuresBeforeOpening, std::chrono::milliseconds patience, Wait wait = WaitServingCalls);

    // Runs the building, in its turn while the gate is closed, and returns its result. A thread of a single-threaded
    // apartment serves calls while it waits: the building on another thread may call into its objects. A wait that
    // fails, other than by its time, does not fail the building: it runs without the turn.
    HRESULT Build(const Building& build);

    bool IsOpen() const { return m_open.load(std::memory_order_acquire); }

private:
    HRESULT BuildInTurn(const Building& build);
    HRESULT CountedBuild(const Building& build);
    std::chrono::milliseconds TurnHeldFor() const;
    void Open();

    const int m_failuresBeforeOpening;
    const std::chrono::milliseconds m_patience;
    const Wait m_wait;
    const UniqueHandle m_hTurn; // A mutex.
    const UniqueHandle m_hOpen; // A manual-reset event, set when the gate opens.
    // When the building that holds the turn took it, in the steady clock's milliseconds; 0 while none has recorded its
    // start, which a waiter takes for a turn that has just changed hands.
    std::atomic<std::int64_t> m_turnTakenAt = 0;
    std::atomic<DWORD> m_turnHolder = 0; // The thread whose building holds the turn.
    std::atomic<bool> m_open = false;
    std::atomic<int> m_failures = 0;
};

// Runs a graph's building through the process's gate of first buildings, and returns its result.
HRESULT BuildFirstGraphsOneAtATime(const CFirstBuildsGate::Building& build);
} // namespace DirectShowHelper
