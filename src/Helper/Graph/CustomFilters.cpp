/*
 * Makes one of our own filters through the COM factory, adds it to the graph and hands it out.
 */
#include "Helper/Graph/CustomFilters.h"

#include "Helper/HelperCommon.h"

namespace DirectShowHelper
{
HRESULT AddCustomFilter(IGraphBuilder* pGraph, CustomFilterCreator create, LPCWSTR pszName, IBaseFilter** ppFilter)
{
    if (!ClearOutParameter(ppFilter) || !pGraph)
        return E_POINTER;

    CComPtr<IQVPCCustomFilterFactory> pFactory;
    CComPtr<IUnknown> pObject;
    CComPtr<IBaseFilter> pFilter;
    RETURN_IF_FAILED(pFactory.CoCreateInstance(CLSID_QVPCCustomFilterFactory));
    // The caller chooses the factory method by member pointer, so one function serves each creator
    // of that signature.
    RETURN_IF_FAILED((pFactory.Get()->*create)(&pObject));
    RETURN_IF_FAILED(pObject.QueryInterface(&pFilter));
    RETURN_IF_FAILED(pGraph->AddFilter(pFilter, pszName));
    return pFilter.CopyTo(ppFilter);
}
} // namespace DirectShowHelper
