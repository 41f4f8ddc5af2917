/*
 * Values are copied on the way in and again on the way out, so a caller never shares its VARIANT
 * with the map. Setting an existing key replaces its value.
 */
#include "Services/StringVariantDictionary.h"

STDMETHODIMP CStringVariantDictionary::SetValue(BSTR bstrKey, VARIANT vValue)
try
{
    // A value given by reference would not outlive the call.
    CComVariant value;
    QV_RETURN_IF_FAILED(VariantCopyInd(&value, &vValue));

    const ObjectLock lock(this);
    m_values[std::wstring(BstrView(bstrKey))] = std::move(value);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CStringVariantDictionary::GetConstAccessor(IQVCFConstStringVariantDictionary** ppDictionary)
{
    return CComPtr(this).CopyTo(ppDictionary);
}

STDMETHODIMP CStringVariantDictionary::GetValue(BSTR bstrKey, VARIANT* pvValue)
{
    QV_CLEAR_OUT(pvValue);
    const ObjectLock lock(this);
    // The map's transparent comparison lets the view serve as key without building a string.
    const auto found = m_values.find(BstrView(bstrKey));
    return found == m_values.end() ? QV_E_NOT_FOUND : found->second.CopyTo(pvValue);
}
