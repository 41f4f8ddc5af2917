#include "ContentHandlerBase/Selection/QVPCElementContainer.h"

#include "ContentHandlerBase/Selection/Results.h"

STDMETHODIMP CQVPCElementContainer::SetElementCount(long lCount)
{
    if (lCount < 0)
        return E_FAIL;
    m_lCount = lCount;
    m_properties.Clear();
    return S_OK;
}

STDMETHODIMP CQVPCElementContainer::GetElementCount(long* plCount)
{
    return PresetOut(plCount, m_lCount);
}

STDMETHODIMP CQVPCElementContainer::SetProperty(long lIndex, QVPCElementPropertyId id, VARIANT varValue)
{
    return Contains(lIndex) ? m_properties.Set(lIndex, id, varValue) : E_INVALIDARG;
}

STDMETHODIMP CQVPCElementContainer::GetProperty(long lIndex, QVPCElementPropertyId id, VARIANT* pvarValue)
{
    return Contains(lIndex) ? m_properties.Get(lIndex, id, pvarValue) : E_INVALIDARG;
}
