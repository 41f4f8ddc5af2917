// Adding filters to a graph and finding them again.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <span>
#include <vector>

namespace DirectShowHelper
{
// A null name lets the graph choose one.
HRESULT AddFilterByCLSID(IGraphBuilder* pGraph, REFCLSID clsid, LPCWSTR pszName, IBaseFilter** ppFilter);

// For filters that must be created through their category's moniker. When only adding the filter fails, it is still
// handed out.
HRESULT AddFilterFromCategory(IGraphBuilder* pGraph, REFGUID category, REFCLSID clsid, LPCWSTR pszName,
                              IBaseFilter** ppFilter);

HRESULT GetFilterName(IBaseFilter* pFilter, BSTR* pbstrName);

// The graph's filters in its order: S_FALSE after the last one, or the failure that ended the walk.
//
// The system's graph walks its list of filters without a lock, while its state changes reorder that list and adding or
// removing a filter frees entries. So a graph is walked only while nothing else can use it, and a graph that runs is
// asked through a list taken before (the Filters forms below).
HRESULT ListGraphFilters(IFilterGraph* pGraph, std::vector<CComPtr<IBaseFilter>>& filters);

// The first filter of the class, in the graph's order.
HRESULT IsFilterInGraph(IFilterGraph* pGraph, REFCLSID clsid, IBaseFilter** ppFilter);
HRESULT IsFilterInFilters(std::span<const CComPtr<IBaseFilter>> filters, REFCLSID clsid, IBaseFilter** ppFilter);

// The interface of the first filter that answers it; E_NOINTERFACE when none does.
HRESULT QueryGraphInterface(IFilterGraph* pGraph, REFIID iid, void** ppInterface);
HRESULT QueryFiltersInterface(std::span<const CComPtr<IBaseFilter>> filters, REFIID iid, void** ppInterface);

template <class Interface>
HRESULT QueryGraphInterface(IFilterGraph* pGraph, Interface** ppInterface)
{
    return QueryGraphInterface(pGraph, __uuidof(Interface), reinterpret_cast<void**>(ppInterface));
}

template <class Interface>
HRESULT QueryFiltersInterface(std::span<const CComPtr<IBaseFilter>> filters, Interface** ppInterface)
{
    return QueryFiltersInterface(filters, __uuidof(Interface), reinterpret_cast<void**>(ppInterface));
}
} // namespace DirectShowHelper
