// Keeps an interface in the global interface table, from where a thread of any apartment can fetch it.
#pragma once

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/Module.h"

template <class T>
class CComGITPtr
{
public:
    CComGITPtr() = default;
    CComGITPtr(CComGITPtr&& other) noexcept : m_dwCookie(std::exchange(other.m_dwCookie, 0)) {}
    ~CComGITPtr() { Revoke(); }

    CComGITPtr& operator=(CComGITPtr other) noexcept
    {
        std::swap(m_dwCookie, other.m_dwCookie);
        return *this;
    }

    explicit operator bool() const { return m_dwCookie != 0; }

    // Registers the object in place of the one held. On failure the old one stays; null only revokes.
    HRESULT Attach(T* pObject)
    {
        if (!pObject)
            return Revoke();

        CComPtr<IGlobalInterfaceTable> pTable;
        CComGITPtr replacement;
        HRESULT hr = GetModule().GetGITPtr(&pTable);
        if (SUCCEEDED(hr))
            hr = pTable->RegisterInterfaceInGlobal(pObject, __uuidof(T), &replacement.m_dwCookie);
        if (SUCCEEDED(hr))
            *this = std::move(replacement);
        return hr;
    }

    // The object as the calling thread may use it; E_FAIL when none is held.
    HRESULT CopyTo(T** ppOut) const
    {
        if (!ppOut)
            return E_POINTER;
        *ppOut = nullptr;
        if (!m_dwCookie)
            return E_FAIL;

        CComPtr<IGlobalInterfaceTable> pTable;
        const HRESULT hr = GetModule().GetGITPtr(&pTable);
        return FAILED(hr) ? hr : pTable->GetInterfaceFromGlobal(m_dwCookie, IID_PPV_ARGS(ppOut));
    }

    HRESULT Revoke()
    {
        const DWORD dwCookie = std::exchange(m_dwCookie, 0);
        if (!dwCookie)
            return S_OK;

        CComPtr<IGlobalInterfaceTable> pTable;
        const HRESULT hr = GetModule().GetGITPtr(&pTable);
        return FAILED(hr) ? hr : pTable->RevokeInterfaceFromGlobal(dwCookie);
    }

private:
    DWORD m_dwCookie = 0;
};
