// Where each filter graph of the component is made.
#pragma once

#include "Platform/Com/DirectShow.h"

#include "Platform/Com/UniqueHandle.h"

#include <atomic>
#include <chrono>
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
// once a building has succeeded, once a few have failed (a process whose files do not play would otherwise keep them),
// or once a building has been waited for longer than any should take (it has long passed those paths, and may never
// end).
class CFirstBuildsGate
{
public:
    // Waits for the turn, the mutex, for at most the time given, as CoWaitForMultipleHandles does, and gives its
    // result.
    using TurnWait = std::function<HRESULT(HANDLE hTurn, DWORD milliseconds)>;
    static HRESULT WaitServingCalls(HANDLE hTurn, DWORD milliseconds);

    CFirstBuildsGate(int failuresBeforeOpening, std::chrono::milliseconds patience, TurnWait wait = WaitServingCalls);

    // Runs the building, in its turn while the gate is closed, and returns its result. A thread of a single-threaded
    // apartment serves calls while it waits: the building on another thread may call into its objects. A wait that
    // fails, other than by its time, does not fail the building: it runs without the turn.
    HRESULT Build(const std::function<HRESULT()>& build);

    bool IsOpen() const { return m_open.load(std::memory_order_acquire); }

private:
    HRESULT CountedBuild(const std::function<HRESULT()>& build);
    void Count(HRESULT hr);

    const int m_failuresBeforeOpening;
    const std::chrono::milliseconds m_patience;
    const TurnWait m_wait;
    const UniqueHandle m_hTurn; // A mutex.
    std::atomic<bool> m_open = false;
    std::atomic<int> m_failures = 0;
};

// Runs a graph's building through the process's gate of first buildings, and returns its result.
HRESULT BuildFirstGraphsOneAtATime(const std::function<HRESULT()>& build);
} // namespace DirectShowHelper
