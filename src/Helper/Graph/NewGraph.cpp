#include "Helper/Graph/NewGraph.h"

#include "Helper/Devices/DeviceLists.h"
#include "Helper/HelperCommon.h"
#include "Platform/Com/ScopeExit.h"
#include "Platform/Com/UniqueHandle.h"

#include <atomic>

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

HRESULT BuildFirstGraphsOneAtATime(const std::function<HRESULT()>& build)
{
    static std::atomic<bool> built = false;
    static const UniqueHandle hFirstBuilds(CreateMutexW(nullptr, FALSE, nullptr));
    if (built.load(std::memory_order_acquire) || !hFirstBuilds)
        return build();

    // A thread of a single-threaded apartment serves calls while it waits: the building may call into its objects.
    HANDLE hMutex = hFirstBuilds.get();
    DWORD index = 0;
    QV_RETURN_IF_FAILED(CoWaitForMultipleHandles(0, INFINITE, 1, &hMutex, &index));
    const ScopeExit release([&] { ReleaseMutex(hMutex); });
    const HRESULT hr = build();
    if (SUCCEEDED(hr))
        built.store(true, std::memory_order_release);
    return hr;
}
} // namespace DirectShowHelper
