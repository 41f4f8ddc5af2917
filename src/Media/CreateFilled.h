// What the source and target factories do in every method: make an object, fill it, and hand it out only when whole.
#pragma once

#include "Platform/Com/Com.h"

template <class Object, class Interface, class Fill>
HRESULT CreateFilled(Interface** ppResult, Fill fill)
try
{
    if (!ppResult)
        return E_POINTER;
    *ppResult = nullptr;

    CComPtr<Object> pObject;
    HRESULT hr = CreateComObject(&pObject);
    if (SUCCEEDED(hr))
        hr = fill(*pObject);
    return FAILED(hr) ? hr : pObject.QueryInterface(ppResult);
}
QV_CATCH_RETURN()
