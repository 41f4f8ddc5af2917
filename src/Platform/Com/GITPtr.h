// Holds an object of the host for threads of any apartment. An object that declares itself agile is used directly,
// every other one through the global interface table.
#pragma once

#include "Platform/Com/ComGITPtr.h"

// The host framework's marker for objects that any thread may call.
inline constexpr IID IID_AgileMarker = {0xD8B7AA0F, 0xDB53, 0x425B, {0xA8, 0x24, 0x04, 0xED, 0xFC, 0xC9, 0xFE, 0x41}};

template <class T>
class CGITPtr
{
public:
    explicit operator bool() const { return static_cast<bool>(m_registration); }

    // Revokes the earlier object first; null only does that.
    HRESULT Attach(T* pObject)
    {
        Revoke();
        const HRESULT hr = m_registration.Attach(pObject);
        CComPtr<IUnknown> pMarker;
        if (SUCCEEDED(hr) && pObject &&
            SUCCEEDED(pObject->QueryInterface(IID_AgileMarker, reinterpret_cast<void**>(&pMarker))))
            m_pDirect = pObject;
        return hr;
    }

    HRESULT CopyTo(T** ppObject) const
    {
        return m_pDirect ? m_pDirect.CopyTo(ppObject) : m_registration.CopyTo(ppObject);
    }

    HRESULT Revoke()
    {
        m_pDirect.Release();
        return m_registration.Revoke();
    }

private:
    CComGITPtr<T> m_registration;
    CComPtr<T> m_pDirect;
};
