#include "Helper/VariantCopyTo.h"

namespace CComUtils
{
namespace
{
template <class Value, class Take>
HRESULT Convert(const VARIANT& source, VARTYPE type, Value* pValue, Take take)
{
    if (!pValue)
        return E_POINTER;

    CComVariant converted;
    const HRESULT hr =
        VariantChangeTypeEx(&converted, const_cast<VARIANT*>(&source), LOCALE_USER_DEFAULT, VARIANT_ALPHABOOL, type);
    if (SUCCEEDED(hr))
        *pValue = take(converted);
    return hr;
}
} // namespace

HRESULT VariantCopyTo(const VARIANT& source, WORD* pwValue)
{
    return Convert(source, VT_UI2, pwValue, [](VARIANT& value) { return value.uiVal; });
}

HRESULT VariantCopyTo(const VARIANT& source, LONG* plValue)
{
    return Convert(source, VT_I4, plValue, [](VARIANT& value) { return value.lVal; });
}

HRESULT VariantCopyTo(const VARIANT& source, LONGLONG* pllValue)
{
    return Convert(source, VT_I8, pllValue, [](VARIANT& value) { return value.llVal; });
}

HRESULT VariantCopyTo(const VARIANT& source, BSTR* pbstrValue)
{
    return Convert(source, VT_BSTR, pbstrValue, [](VARIANT& value) { return std::exchange(value.bstrVal, nullptr); });
}

HRESULT VariantCopyTo(const VARIANT& source, IUnknown** ppValue)
{
    return Convert(source, VT_UNKNOWN, ppValue, [](VARIANT& value) { return std::exchange(value.punkVal, nullptr); });
}
} // namespace CComUtils
