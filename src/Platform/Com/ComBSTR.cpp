/*
 * Makes the copies behind CComBSTR; a failed allocation throws in the constructors but comes back
 * as E_OUTOFMEMORY from CopyTo.
 */
#include "Platform/Com/ComBSTR.h"

#include <new>

namespace
{
BSTR Allocate(std::wstring_view text)
{
    // The length is passed along, so a view with embedded null characters is copied whole.
    const BSTR copy = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!copy)
        throw std::bad_alloc();
    return copy;
}
} // namespace

CComBSTR::CComBSTR(const wchar_t* text) : m_str(text ? Allocate(text) : nullptr)
{
}

CComBSTR::CComBSTR(std::wstring_view text) : m_str(Allocate(text))
{
}

CComBSTR::CComBSTR(const CComBSTR& other) : m_str(other.m_str ? Allocate(other.View()) : nullptr)
{
}

HRESULT CComBSTR::CopyTo(BSTR* pOut) const
{
    if (!pOut)
        return E_POINTER;
    *pOut = m_str ? SysAllocStringLen(m_str, Length()) : nullptr;
    return m_str && !*pOut ? E_OUTOFMEMORY : S_OK;
}
