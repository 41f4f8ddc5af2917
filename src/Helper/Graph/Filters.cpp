/*
 * Adds filters to a graph, by class or out of a device category, and searches a graph's filters by
 * class or interface. The graph searches first copy the filter list through SearchGraph and then
 * run the same search that callers can use on a list of their own. AskFilters does the walking for
 * both, and the first filter that fits wins.
 */
#include "Helper/Graph/Filters.h"

#include "Helper/Graph/Enumerators.h"
#include "Helper/HelperCommon.h"

namespace DirectShowHelper
{
namespace
{
std::wstring NameForLog(REFCLSID clsid, LPCWSTR pszName)
{
    return pszName ? pszName : GuidToString(clsid);
}

// Searches the list of the graph's filters, taken now, for what the out parameter receives.
template <typename Out, typename Search>
HRESULT SearchGraph(IFilterGraph* pGraph, Out* pOut, Search search)
{
    if (!ClearOutParameter(pOut) || !pGraph)
        return E_POINTER;
    std::vector<CComPtr<IBaseFilter>> filters;
    // The result is not tested: a failed listing leaves an empty or partial list, and the search
    // answers from what is there.
    ListGraphFilters(pGraph, filters);
    return search(filters);
}

// Asks the filters in turn until one answers into the out parameter; hrNone when none does.
template <typename Out, typename Answer>
HRESULT AskFilters(std::span<const CComPtr<IBaseFilter>> filters, Out* pOut, HRESULT hrNone, Answer answer)
{
    if (!ClearOutParameter(pOut))
        return E_POINTER;
    for (const CComPtr<IBaseFilter>& pFilter : filters)
    {
        // Null entries are skipped, so a caller's list may have gaps.
        if (pFilter && answer(pFilter.p))
            return S_OK;
    }
    return hrNone;
}
} // namespace

HRESULT AddFilterByCLSID(IGraphBuilder* pGraph, REFCLSID clsid, LPCWSTR pszName, IBaseFilter** ppFilter)
{
    if (!ClearOutParameter(ppFilter) || !pGraph)
        return E_POINTER;

    CComPtr<IBaseFilter> pFilter;
    if (const HRESULT hr = pFilter.CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER); FAILED(hr))
    {
        QV_LOG_ERROR(L"Filter not available: %s", NameForLog(clsid, pszName));
        return hr;
    }

    // The code is kept and returned because AddFilter can succeed with something other than S_OK,
    // for example when it had to alter a duplicate name.
    const HRESULT hr = pGraph->AddFilter(pFilter, pszName);
    RETURN_IF_FAILED(hr);
    QV_LOG_INFO(L"Filter added to graph: %s", NameForLog(clsid, pszName));
    *ppFilter = pFilter.Detach();
    return hr;
}

HRESULT AddFilterFromCategory(IGraphBuilder* pGraph, REFGUID category, REFCLSID clsid, LPCWSTR pszName,
                              IBaseFilter** ppFilter)
{
    if (!ClearOutParameter(ppFilter) || !pGraph)
        return E_POINTER;

    CDeviceEnumerator devices(category);
    for (;;)
    {
        CComPtr<IMoniker> pMoniker;
        CComBSTR bstrClsid;
        // Next fails both at the end of the category and at a device whose properties cannot be
        // read, so either one ends the search.
        if (FAILED(devices.Next(&pMoniker, &bstrClsid)))
            return E_FAIL;

        CLSID deviceClsid{};
        RETURN_IF_FAILED(CLSIDFromString(bstrClsid, &deviceClsid));
        if (deviceClsid != clsid)
            continue;

        // Binds straight into the caller's pointer. Unlike in AddFilterByCLSID, the pointer
        // therefore stays set, with its reference, when AddFilter fails.
        RETURN_IF_FAILED(pMoniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(ppFilter)));
        return pGraph->AddFilter(*ppFilter, pszName);
    }
}

HRESULT GetFilterName(IBaseFilter* pFilter, BSTR* pbstrName)
{
    if (!pFilter || !ClearOutParameter(pbstrName))
        return E_POINTER;

    FILTER_INFO info{};
    RETURN_IF_FAILED(pFilter->QueryFilterInfo(&info));
    CComPtr<IFilterGraph> pGraph;
    // QueryFilterInfo adds a reference to the graph it reports. Attach takes that reference over
    // without adding another, so it is released on return; without this the graph would never be
    // freed.
    pGraph.Attach(info.pGraph);

    *pbstrName = SysAllocString(info.achName);
    return *pbstrName ? S_OK : E_OUTOFMEMORY;
}

HRESULT ListGraphFilters(IFilterGraph* pGraph, std::vector<CComPtr<IBaseFilter>>& filters)
{
    filters.clear();
    if (!pGraph)
        return E_POINTER;
    CComPtr<IEnumFilters> pEnum;
    RETURN_IF_FAILED(pGraph->EnumFilters(&pEnum));

    HRESULT hr = S_OK;
    // Release empties the pointer before the next fetch writes to it; the vector holds its own
    // reference.
    for (CComPtr<IBaseFilter> pFilter; (hr = pEnum->Next(1, &pFilter, nullptr)) == S_OK; pFilter.Release())
        filters.push_back(pFilter);
    // A complete listing normally ends with S_FALSE, so callers must test for failure and not for
    // S_OK. After a failure the filters fetched so far remain in the list.
    return hr;
}

HRESULT IsFilterInGraph(IFilterGraph* pGraph, REFCLSID clsid, IBaseFilter** ppFilter)
{
    // Also hands out the filter it finds, so the caller has a reference to release.
    return SearchGraph(pGraph, ppFilter,
                       [&](const auto& filters) { return IsFilterInFilters(filters, clsid, ppFilter); });
}

HRESULT IsFilterInFilters(std::span<const CComPtr<IBaseFilter>> filters, REFCLSID clsid, IBaseFilter** ppFilter)
{
    return AskFilters(filters, ppFilter, E_FAIL, [&](IBaseFilter* pFilter) {
        CLSID filterClsid{};
        if (FAILED(pFilter->GetClassID(&filterClsid)) || filterClsid != clsid)
            return false;
        // The list only lends its pointers, and SearchGraph's list is gone once the search
        // returns, so the caller needs a reference of its own.
        pFilter->AddRef();
        *ppFilter = pFilter;
        return true;
    });
}

HRESULT QueryGraphInterface(IFilterGraph* pGraph, REFIID iid, void** ppInterface)
{
    return SearchGraph(pGraph, ppInterface,
                       [&](const auto& filters) { return QueryFiltersInterface(filters, iid, ppInterface); });
}

HRESULT QueryFiltersInterface(std::span<const CComPtr<IBaseFilter>> filters, REFIID iid, void** ppInterface)
{
    // Answers E_NOINTERFACE, not E_FAIL, when no filter has the interface. QueryInterface itself
    // adds the caller's reference.
    return AskFilters(filters, ppInterface, E_NOINTERFACE,
                      [&](IBaseFilter* pFilter) { return SUCCEEDED(pFilter->QueryInterface(iid, ppInterface)); });
}
} // namespace DirectShowHelper
