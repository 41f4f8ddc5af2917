// Takes an interface out of a VARIANT, the form in which the data service hands out its accessors.
#pragma once

#include "Platform/Com/ComPtr.h"

namespace CComUtils
{

// E_FAIL unless the VARIANT holds an object.
template <class Interface>
HRESULT CopyVariantToComPointer(const VARIANT& variant, Interface** ppInterface)
{
    if (!ppInterface)
        return E_POINTER;
    *ppInterface = nullptr;
    if ((variant.vt != VT_UNKNOWN && variant.vt != VT_DISPATCH) || !variant.punkVal)
        return E_FAIL;
    return variant.punkVal->QueryInterface(IID_PPV_ARGS(ppInterface));
}

template <class Interface>
HRESULT CopyVariantToComPointer(const VARIANT* pVariant, Interface** ppInterface)
{
    return pVariant ? CopyVariantToComPointer(*pVariant, ppInterface) : E_POINTER;
}

} // namespace CComUtils

using CComUtils::CopyVariantToComPointer;
