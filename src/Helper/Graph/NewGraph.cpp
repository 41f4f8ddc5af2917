#include "Helper/Graph/NewGraph.h"

#include "Helper/Devices/DeviceLists.h"
#include "Helper/HelperCommon.h"
#include "Platform/Com/ScopeExit.h"
#include "Platform/Com/UniqueHandle.h"

#include <algorithm>

namespace DirectShowHelper
{

HRESULT CreateFilterGraph(REFCLSID clsid, IGraphBuilder** ppGraph)
{
    if (!ClearOutParameter(ppGraph))
        return E_POINTER;
    // Graphs are built on several threads at once (a file sequence's streaming thread and its preparing thread, each
    // with a graph of its own), and each looks for filters in the system's device lists.
    FillDeviceListsOnce();
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(ppGraph));
}

CFirstBuildsGate::CFirstBuildsGate(int failuresBeforeOpening, std::chrono::milliseconds patience, Wait wait)
    : m_failuresBeforeOpening(failuresBeforeOpening), m_patience(patience), m_wait(std::move(wait)),
      m_hTurn(CreateMutexW(nullptr, FALSE, nullptr)), m_hOpen(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

HRESULT CFirstBuildsGate::WaitServingCalls(DWORD milliseconds, DWORD count, const HANDLE* handles, DWORD* index)
{
    return CoWaitForMultipleHandles(0, milliseconds, count, const_cast<HANDLE*>(handles), index);
}

namespace
{
std::int64_t SteadyMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::max<std::int64_t>(1, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
} // namespace

HRESULT CFirstBuildsGate::Build(const Building& build)
{
    if (IsOpen() || !m_hTurn || !m_hOpen)
        return CountedBuild(build);
    // A building within a building on the same thread is already in its turn: the mutex would let it in again, and its
    // end would then clear the time at which the outer one took the turn.
    if (m_turnHolder.load(std::memory_order_acquire) == GetCurrentThreadId())
        return CountedBuild(build);

    // The open event first: when both are set, the gate's opening decides.
    const HANDLE handles[] = {m_hOpen.get(), m_hTurn.get()};
    for (;;)
    {
        // The patience is counted from when the building that holds the turn took it, not from when this wait began:
        // behind a few buildings in turn, each of which ends in time, a waiter waits on.
        const auto left = std::max(m_patience - TurnHeldFor(), std::chrono::milliseconds(0));
        DWORD index = 0;
        const HRESULT waited = m_wait(static_cast<DWORD>(left.count()), 2, handles, &index);
        if (waited == RPC_S_CALLPENDING)
        {
            if (TurnHeldFor() < m_patience)
                continue;
            QV_LOG_WARNING(L"Another graph's building has held the turn for more than %d ms: this one is built without "
                           L"it, and no building waits for a turn from now on",
                           static_cast<int>(m_patience.count()));
            Open();
            return CountedBuild(build);
        }
        if (FAILED(waited))
        {
            QV_LOG_WARNING(L"Waiting for the turn among the first graph buildings failed (hr=0x%08X): this one is "
                           L"built without it",
                           static_cast<unsigned>(waited));
            return CountedBuild(build);
        }
        // A thread that ended while it held the turn hands it over as abandoned: it is held all the same.
        if (index == 1 || index == WAIT_ABANDONED_0 + 1)
            return BuildInTurn(build);
        // The gate opened while this one waited.
        return CountedBuild(build);
    }
}

HRESULT CFirstBuildsGate::BuildInTurn(const Building& build)
{
    m_turnTakenAt.store(SteadyMilliseconds(), std::memory_order_release);
    m_turnHolder.store(GetCurrentThreadId(), std::memory_order_release);
    const ScopeExit release([&] {
        m_turnHolder.store(0, std::memory_order_release);
        m_turnTakenAt.store(0, std::memory_order_release);
        ReleaseMutex(m_hTurn.get());
    });
    return CountedBuild(build);
}

std::chrono::milliseconds CFirstBuildsGate::TurnHeldFor() const
{
    const std::int64_t takenAt = m_turnTakenAt.load(std::memory_order_acquire);
    return std::chrono::milliseconds(takenAt == 0 ? 0 : SteadyMilliseconds() - takenAt);
}

// Only the buildings that reached the system's graph count towards opening the gate. One that stopped before (a file
// that is missing or does not open) took none of the paths that the turns are for: a playlist that begins with three
// missing files would otherwise let the next buildings, the first real ones, run all at once. Nor does one that found
// nothing left to build once it had its turn (a sequence that another thread prepared meanwhile) open it.
HRESULT CFirstBuildsGate::CountedBuild(const Building& build)
{
    bool bReachedGraph = false;
    const HRESULT hr = build(bReachedGraph);
    if (bReachedGraph &&
        (SUCCEEDED(hr) || m_failures.fetch_add(1, std::memory_order_relaxed) + 1 >= m_failuresBeforeOpening))
        Open();
    return hr;
}

void CFirstBuildsGate::Open()
{
    m_open.store(true, std::memory_order_release);
    if (m_hOpen)
        SetEvent(m_hOpen.get());
}

HRESULT BuildFirstGraphsOneAtATime(const CFirstBuildsGate::Building& build)
{
    // A building that fails for its file fails within a second or two; one that has run for ten seconds waits on a
    // splitter that reads no more, long past the paths that the turns are for.
    static CFirstBuildsGate gate(3, std::chrono::seconds(10));
    return gate.Build(build);
}
} // namespace DirectShowHelper
