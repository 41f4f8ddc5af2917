#include "Helper/Graph/GraphMaintenance.h"

#include "Helper/Graph/Enumerators.h"
#include "Helper/Graph/Filters.h"
#include "Helper/Graph/Pins.h"
#include "Helper/HelperCommon.h"

#include <deque>
#include <set>
#include <span>
#include <vector>

namespace DirectShowHelper
{
namespace
{
// Removing a filter invalidates the graph's enumerator, so removals work on a snapshot.
std::vector<CComPtr<IBaseFilter>> SnapshotFilters(IFilterGraph* pGraph)
{
    std::vector<CComPtr<IBaseFilter>> snapshot;
    CFilterEnumerator filters(pGraph);
    for (CComPtr<IBaseFilter> pFilter; SUCCEEDED(filters.Next(&pFilter));)
        snapshot.push_back(pFilter);
    return snapshot;
}

// The graph manager keeps the names unique, so they identify the filters whatever pointer leads to them.
std::set<std::wstring> NamesOfReachableFilters(std::span<IBaseFilter* const> starts)
{
    std::set<std::wstring> names;
    for (std::deque<CComPtr<IBaseFilter>> queue(starts.begin(), starts.end()); !queue.empty(); queue.pop_front())
    {
        CComBSTR bstrName;
        if (FAILED(GetFilterName(queue.front(), &bstrName)) || !names.emplace(bstrName.m_str).second)
            continue;

        CPinEnumerator pins(queue.front());
        for (CComPtr<IPin> pPin; SUCCEEDED(pins.Next(&pPin));)
        {
            if (CComPtr<IBaseFilter> pNeighbour; SUCCEEDED(GetConnectedFilter(pPin, &pNeighbour)))
                queue.push_back(pNeighbour);
        }
    }
    return names;
}
} // namespace

HRESULT ClearGraph(IFilterGraph* pGraph)
try
{
    if (!pGraph)
        return E_POINTER;

    for (const auto& pFilter : SnapshotFilters(pGraph))
    {
        CComBSTR bstrName;
        QV_LOG_INFO(L"Removing Filter from graph: %s",
                    SUCCEEDED(GetFilterName(pFilter, &bstrName)) ? bstrName.m_str : L"");
        DisconnectAndRemoveFilter(pGraph, pFilter);
    }
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT DisconnectAllPins(IFilterGraph* pGraph, IBaseFilter* pFilter)
{
    if (!pGraph || !pFilter)
        return E_POINTER;

    CPinEnumerator pins(pFilter);
    for (CComPtr<IPin> pPin; SUCCEEDED(pins.Next(&pPin));)
    {
        CComPtr<IPin> pPartner;
        pPin->ConnectedTo(&pPartner);
        if (pPartner && SUCCEEDED(pGraph->Disconnect(pPin)))
            pGraph->Disconnect(pPartner);
    }
    return S_OK;
}

void DisconnectAndRemoveFilter(IFilterGraph* pGraph, IBaseFilter* pFilter)
{
    if (SUCCEEDED(DisconnectAllPins(pGraph, pFilter)))
        pGraph->RemoveFilter(pFilter);
}

HRESULT DeleteSubgraphFromOutputPin(IFilterGraph* pGraph, IPin* pPin)
{
    if (!pGraph || !pPin)
        return E_POINTER;

    PIN_DIRECTION direction = PINDIR_INPUT;
    if (FAILED(pPin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT)
        return E_FAIL;

    CComPtr<IBaseFilter> pDownstream;
    if (FAILED(GetConnectedFilter(pPin, &pDownstream)))
        return S_OK;

    CPinEnumerator pins(pDownstream);
    for (CComPtr<IPin> pNextPin; SUCCEEDED(pins.Next(&pNextPin));)
        DeleteSubgraphFromOutputPin(pGraph, pNextPin);
    DisconnectAndRemoveFilter(pGraph, pDownstream);
    return S_OK;
}

HRESULT DeleteAllExceptSCCOfFilters(IFilterGraph* pGraph, ULONG ulCount, IBaseFilter* const* ppFilters)
try
{
    if (ulCount == 0)
        return E_INVALIDARG;
    if (!pGraph || !ppFilters)
        return E_POINTER;

    const std::set<std::wstring> keptNames = NamesOfReachableFilters({ppFilters, ulCount});
    for (const auto& pFilter : SnapshotFilters(pGraph))
    {
        CComBSTR bstrName;
        if (SUCCEEDED(GetFilterName(pFilter, &bstrName)) && !keptNames.contains(bstrName.m_str))
            DisconnectAndRemoveFilter(pGraph, pFilter);
    }
    return S_OK;
}
QV_CATCH_RETURN()

void RemoveGraphFromRot(DWORD dwCookie)
{
    CComPtr<IRunningObjectTable> pTable;
    if (SUCCEEDED(GetRunningObjectTable(0, &pTable)))
        pTable->Revoke(dwCookie);
}
} // namespace DirectShowHelper
