#include "Platform/Filters/Unknown.h"

STDMETHODIMP CUnknown::QueryInterface(REFIID iid, void** ppObject)
{
    if (!ppObject)
        return E_POINTER;
    *ppObject = nullptr;
    return NonDelegatingQueryInterface(iid, ppObject);
}

STDMETHODIMP_(ULONG) CUnknown::AddRef()
{
    return m_pOwner ? m_pOwner->AddRef() : ++m_references;
}

STDMETHODIMP_(ULONG) CUnknown::Release()
{
    if (m_pOwner)
        return m_pOwner->Release();

    const ULONG references = --m_references;
    if (references == 0)
    {
        m_references = 1; // A destructor may pass the object around without ending it twice.
        delete this;
    }
    return references;
}

HRESULT CUnknown::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    return iid == IID_IUnknown ? GetInterface(GetUnknown(), ppObject) : E_NOINTERFACE;
}

HRESULT CopyToTaskString(std::wstring_view text, LPWSTR* pCopy)
{
    if (!pCopy)
        return E_POINTER;
    *pCopy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
    if (!*pCopy)
        return E_OUTOFMEMORY;

    (*pCopy)[text.copy(*pCopy, text.size())] = L'\0';
    return S_OK;
}
