#include "Helper/Graph/NewGraph.h"

#include "Helper/Devices/DeviceLists.h"
#include "Helper/HelperCommon.h"
#include "Platform/Com/ScopeExit.h"
#include "Platform/Com/UniqueHandle.h"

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

CFirstBuildsGate::CFirstBuildsGate(int failuresBeforeOpening, std::chrono::milliseconds patience, TurnWait wait)
    : m_failuresBeforeOpening(failuresBeforeOpening), m_patience(patience), m_wait(std::move(wait)),
      m_hTurn(CreateMutexW(nullptr, FALSE, nullptr))
{
}

HRESULT CFirstBuildsGate::WaitServingCalls(HANDLE hTurn, DWORD milliseconds)
{
    DWORD index = 0;
    return CoWaitForMultipleHandles(0, milliseconds, 1, &hTurn, &index);
}

HRESULT CFirstBuildsGate::Build(const std::function<HRESULT()>& build)
{
    if (IsOpen() || !m_hTurn)
        return build();

    HANDLE hTurn = m_hTurn.get();
    const HRESULT waited = m_wait(hTurn, static_cast<DWORD>(m_patience.count()));
    if (waited == RPC_S_CALLPENDING)
    {
        QV_LOG_WARNING(L"Another graph's building has held the turn for more than %d ms: this one is built without it, "
                       L"and those that start from now on take no turns; those that already wait still wait for theirs",
                       static_cast<int>(m_patience.count()));
        m_open.store(true, std::memory_order_release);
        return CountedBuild(build);
    }
    if (FAILED(waited))
    {
        QV_LOG_WARNING(L"Waiting for the turn among the first graph buildings failed (hr=0x%08X): this one is built "
                       L"without it",
                       static_cast<unsigned>(waited));
        return CountedBuild(build);
    }
    // A thread that ended while it held the turn hands it over as abandoned: it is held all the same.
    const ScopeExit release([&] { ReleaseMutex(hTurn); });
    return CountedBuild(build);
}

HRESULT CFirstBuildsGate::CountedBuild(const std::function<HRESULT()>& build)
{
    const HRESULT hr = build();
    Count(hr);
    return hr;
}

void CFirstBuildsGate::Count(HRESULT hr)
{
    if (SUCCEEDED(hr) || m_failures.fetch_add(1, std::memory_order_relaxed) + 1 >= m_failuresBeforeOpening)
        m_open.store(true, std::memory_order_release);
}

HRESULT BuildFirstGraphsOneAtATime(const std::function<HRESULT()>& build)
{
    // A building that fails for its file fails within a second or two; one that has run for ten seconds waits on a
    // splitter that reads no more, long past the paths that the turns are for.
    static CFirstBuildsGate gate(3, std::chrono::seconds(10));
    return gate.Build(build);
}
} // namespace DirectShowHelper
