// Adding filters to a graph and finding them again.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
// A null name lets the graph choose one.
HRESULT AddFilterByCLSID(IGraphBuilder* pGraph, REFCLSID clsid, LPCWSTR pszName, IBaseFilter** ppFilter);

// For filters that must be created through their category's moniker. When only adding the filter fails, it is still
// handed out.
HRESULT AddFilterFromCategory(IGraphBuilder* pGraph, REFGUID category, REFCLSID clsid, LPCWSTR pszName,
                              IBaseFilter** ppFilter);

HRESULT GetFilterName(IBaseFilter* pFilter, BSTR* pbstrName);

// The first filter of the class, in the graph's order.
HRESULT IsFilterInGraph(IFilterGraph* pGraph, REFCLSID clsid, IBaseFilter** ppFilter);

// The interface of the first filter that answers it; E_NOINTERFACE when none does.
HRESULT QueryGraphInterface(IFilterGraph* pGraph, REFIID iid, void** ppInterface);

template <class Interface>
HRESULT QueryGraphInterface(IFilterGraph* pGraph, Interface** ppInterface)
{
    return QueryGraphInterface(pGraph, __uuidof(Interface), reinterpret_cast<void**>(ppInterface));
}
} // namespace DirectShowHelper
