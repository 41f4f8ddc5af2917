// Class objects, and the creation functions that stand behind them.
#pragma once

#include "Platform/Com/ComObject.h"

using InstanceCreator = HRESULT(IUnknown* pOuter, REFIID iid, void** ppv);

// The creator of a class that refuses an outer object.
template <class T>
HRESULT CreateStandalone(IUnknown* pOuter, REFIID iid, void** ppv)
{
    if (pOuter)
        return CLASS_E_NOAGGREGATION;
    CComPtr<T> pObject;
    const HRESULT hr = CreateComObject(&pObject);
    return FAILED(hr) ? hr : pObject->QueryInterface(iid, ppv);
}

// The creator of a class that allows one.
template <class T>
HRESULT CreateAggregatable(IUnknown* pOuter, REFIID iid, void** ppv)
{
    if (!pOuter)
        return CreateStandalone<T>(nullptr, iid, ppv);
    CComAggObject<T>* pObject = nullptr;
    const HRESULT hr = CComAggObject<T>::CreateInstance(pOuter, &pObject);
    return FAILED(hr) ? hr : CComPtr<IUnknown>(pObject)->QueryInterface(iid, ppv);
}

// Lives as long as the module. As COM has it, a host that keeps a class object calls LockServer: a reference is no lock.
class CClassFactory final : public IClassFactory
{
public:
    explicit CClassFactory(InstanceCreator* create) : m_create(create) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID iid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL bLock) override;

private:
    InstanceCreator* m_create;
};
