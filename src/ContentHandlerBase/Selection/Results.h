// How the selections hand results to their callers. A refusal is an everyday answer for them, so none is logged.
#pragma once

#include "Platform/Com/Com.h"

#include <string_view>
#include <type_traits>

#define QV_PASS_FAILURE(call)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (const HRESULT hrPassed = (call); FAILED(hrPassed))                                                         \
            return hrPassed;                                                                                           \
    } while (false)

// Gives an out-parameter its empty value; E_POINTER when there is none.
template <class T>
HRESULT PresetOut(T* pOut, std::type_identity_t<T> value = {})
{
    if (!pOut)
        return E_POINTER;
    *pOut = value;
    return S_OK;
}

inline HRESULT CopyOut(std::wstring_view text, BSTR* pbstrOut)
{
    if (!pbstrOut)
        return E_POINTER;
    *pbstrOut = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *pbstrOut ? S_OK : E_OUTOFMEMORY;
}
