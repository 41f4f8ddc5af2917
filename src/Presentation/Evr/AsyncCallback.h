// Makes a member function of a COM object an IMFAsyncCallback that the object itself does not answer. It shares the
// object's reference count.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace EVRHelper
{
template <class T>
class CAsyncCallback final : public IMFAsyncCallback
{
public:
    using Method = HRESULT (T::*)(IMFAsyncResult*);

    CAsyncCallback(T* pParent, Method method) : m_pParent(pParent), m_method(method) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        CInterfaceQuery query(iid);
        query.Offer(__uuidof(IMFAsyncCallback), this);
        return query.HandOut(ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return m_pParent->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return m_pParent->Release(); }

    STDMETHODIMP GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(IMFAsyncResult* pResult) override { return (m_pParent->*m_method)(pResult); }

private:
    T* const m_pParent;
    const Method m_method;
};
} // namespace EVRHelper
