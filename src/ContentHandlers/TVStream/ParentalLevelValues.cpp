/*
 * Keeps copies of a region name and of dimension and value texts, and hands out fresh copies to
 * the host. No method takes a lock, so SetRegion and AddValue have to be finished before the
 * object is shared.
 */
#include "ContentHandlers/TVStream/ParentalLevelValues.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "RuntimeLogger/Log.h"

HRESULT CParentalLevelValues::SetRegion(BSTR bstrRegion)
try
{
    QV_RETURN_IF_FALSE(SysStringLen(bstrRegion) > 0, E_INVALIDARG);
    m_region = BstrView(bstrRegion);
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CParentalLevelValues::AddValue(BSTR bstrDimension, BSTR bstrValue)
try
{
    QV_RETURN_IF_FALSE(SysStringLen(bstrDimension) > 0 && SysStringLen(bstrValue) > 0, E_INVALIDARG);
    m_values.push_back({std::wstring(BstrView(bstrDimension)), std::wstring(BstrView(bstrValue))});
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CParentalLevelValues::get_Region(BSTR* pbstrRegion)
{
    return m_region.empty() ? PresetOut(pbstrRegion) : CopyOut(m_region, pbstrRegion);
}

STDMETHODIMP CParentalLevelValues::get_ValueCount(long* plCount)
{
    return PresetOut(plCount, static_cast<long>(m_values.size()));
}

STDMETHODIMP CParentalLevelValues::GetValue(long lIndex, BSTR* pbstrDimension, BSTR* pbstrValue)
try
{
    // Both outputs are preset before either is checked, so one valid pointer gets a defined value
    // even when the other is null.
    PresetOut(pbstrDimension);
    PresetOut(pbstrValue);
    QV_RETURN_IF_NULL_OUT(pbstrDimension);
    QV_RETURN_IF_NULL_OUT(pbstrValue);
    QV_RETURN_IF_FALSE(lIndex >= 0 && lIndex < std::ssize(m_values), E_INVALIDARG);

    // Both texts are copied before either output is set, so an exception in the second copy leaves
    // no half-filled pair.
    CComBSTR bstrDimension(m_values[lIndex].dimension);
    CComBSTR bstrValue(m_values[lIndex].value);
    *pbstrDimension = bstrDimension.Detach();
    *pbstrValue = bstrValue.Detach();
    return S_OK;
}
QV_CATCH_RETURN()
