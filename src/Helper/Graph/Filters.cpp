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
        if (FAILED(devices.Next(&pMoniker, &bstrClsid)))
            return E_FAIL;

        CLSID deviceClsid{};
        RETURN_IF_FAILED(CLSIDFromString(bstrClsid, &deviceClsid));
        if (deviceClsid != clsid)
            continue;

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
    pGraph.Attach(info.pGraph);

    *pbstrName = SysAllocString(info.achName);
    return *pbstrName ? S_OK : E_OUTOFMEMORY;
}

HRESULT IsFilterInGraph(IFilterGraph* pGraph, REFCLSID clsid, IBaseFilter** ppFilter)
{
    if (!ClearOutParameter(ppFilter) || !pGraph)
        return E_POINTER;

    CFilterEnumerator filters(pGraph);
    for (CComPtr<IBaseFilter> pFilter; SUCCEEDED(filters.Next(&pFilter));)
    {
        CLSID filterClsid{};
        if (SUCCEEDED(pFilter->GetClassID(&filterClsid)) && filterClsid == clsid)
            return pFilter.CopyTo(ppFilter);
    }
    return E_FAIL;
}

HRESULT QueryGraphInterface(IFilterGraph* pGraph, REFIID iid, void** ppInterface)
{
    if (!ClearOutParameter(ppInterface) || !pGraph)
        return E_POINTER;

    CFilterEnumerator filters(pGraph);
    for (CComPtr<IBaseFilter> pFilter; SUCCEEDED(filters.Next(&pFilter));)
    {
        if (SUCCEEDED(pFilter->QueryInterface(iid, ppInterface)))
            return S_OK;
    }
    return E_NOINTERFACE;
}
} // namespace DirectShowHelper
