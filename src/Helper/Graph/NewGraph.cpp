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

CFirstBuildsGate::CFirstBuildsGate(int failuresBeforeOpening, std::chrono::milliseconds patience)
    : m_failuresBeforeOpening(failuresBeforeOpening), m_patience(patience),
      m_hTurn(CreateMutexW(nullptr, FALSE, nullptr))
{
}

HRESULT CFirstBuildsGate::Build(const std::function<HRESULT()>& build)
{
    if (IsOpen() || !m_hTurn)
        return build();

    HANDLE hTurn = m_hTurn.get();
    DWORD index = 0;
    const HRESULT waited = CoWaitForMultipleHandles(0, static_cast<DWORD>(m_patience.count()), 1, &hTurn, &index);
    if (waited == RPC_S_CALLPENDING)
    {
        QV_LOG_WARNING(L"Another graph's building has been waited for %d ms; from now on none waits for another",
                       static_cast<int>(m_patience.count()));
        m_open.store(true, std::memory_order_release);
        const HRESULT hr = build();
        Count(hr);
        return hr;
    }
    // A thread that ended while it held the turn hands it over as abandoned: it is held all the same.
    QV_RETURN_IF_FAILED(waited);
    const ScopeExit release([&] { ReleaseMutex(hTurn); });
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
