// The object model. A COM class derives from CComObjectRootEx and its interfaces and has an interface map; one of the
// wrappers here adds IUnknown and makes it concrete.
#pragma once

#include "Platform/Com/ComPtr.h"
#include "Platform/Com/Errors.h"
#include "Platform/Com/InterfaceMap.h"
#include "Platform/Com/Module.h"

#include <atomic>
#include <climits>
#include <mutex>

// Every object of ours may be called from any thread.
struct CComMultiThreadModel;

template <class ThreadModel = CComMultiThreadModel>
class CComObjectRootEx
{
public:
    class ObjectLock
    {
    public:
        explicit ObjectLock(const CComObjectRootEx* pObject) : m_guard(pObject->m_objectLock) {}

    private:
        std::scoped_lock<std::recursive_mutex> m_guard;
    };

    CComObjectRootEx() = default;
    CComObjectRootEx(const CComObjectRootEx&) = delete;
    CComObjectRootEx& operator=(const CComObjectRootEx&) = delete;

    // Hidden by classes that need them. Both run on the complete object and may AddRef and Release it; FinalRelease
    // also runs after a FinalConstruct that failed.
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}

    void Lock() { m_objectLock.lock(); }
    void Unlock() { m_objectLock.unlock(); }

    // The object's first interface, without a reference.
    IUnknown* GetUnknown()
    {
        CInterfaceQuery query(IID_IUnknown);
        WalkInterfaceMap(query);
        return query.OwnInterface();
    }

    IUnknown* GetControllingUnknown() { return m_pOuterUnknown ? m_pOuterUnknown : GetUnknown(); }

protected:
    ~CComObjectRootEx() = default;

    virtual bool WalkInterfaceMap(CInterfaceQuery&) { return false; }

    HRESULT InternalQueryInterface(REFIID iid, void** ppv)
    try
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        CInterfaceQuery query(iid);
        WalkInterfaceMap(query);
        return query.HandOut(ppv);
    }
    QV_CATCH_RETURN()

    IUnknown* m_pOuterUnknown = nullptr; // Set while aggregated; holds no reference.

private:
    mutable std::recursive_mutex m_objectLock;
};

// The life of a heap object: its reference count, its module lock and its two-phase construction.
template <class Object>
class CComLifetime
{
public:
    // The new object has no reference yet.
    template <class... Arguments>
    static HRESULT CreateUnreferenced(Object** ppObject, Arguments&&... arguments)
    try
    {
        if (!ppObject)
            return E_POINTER;
        *ppObject = nullptr;

        CComPtr<Object> pObject(new Object(std::forward<Arguments>(arguments)...));
        const HRESULT hr = pObject->RunFinalConstruct();
        if (FAILED(hr))
            return hr;
        --static_cast<CComLifetime*>(pObject.p)->m_references;
        *ppObject = pObject.Detach();
        return hr;
    }
    QV_CATCH_RETURN()

protected:
    ULONG AddReference() { return ++m_references; }

    ULONG DropReference()
    {
        const ULONG references = --m_references;
        if (references == 0)
        {
            m_references = LONG_MAX / 2; // FinalRelease may count up and down without getting here again.
            auto* pObject = static_cast<Object*>(this);
            pObject->RunFinalRelease();
            delete pObject;
        }
        return references;
    }

private:
    CModuleLock m_moduleLock;
    std::atomic<ULONG> m_references = 0;
};

// An object that stands alone.
template <class T>
class CComObject final : private CComLifetime<CComObject<T>>, public T
{
    using Lifetime = CComLifetime<CComObject>;
    friend Lifetime;

public:
    template <class... Arguments>
    static HRESULT CreateInstance(CComObject** ppObject, Arguments&&... arguments)
    {
        return Lifetime::CreateUnreferenced(ppObject, std::forward<Arguments>(arguments)...);
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override { return this->InternalQueryInterface(iid, ppv); }
    STDMETHODIMP_(ULONG) AddRef() override { return Lifetime::AddReference(); }
    [[gnu::noinline]] STDMETHODIMP_(ULONG) Release() override { return Lifetime::DropReference(); }

private:
    template <class... Arguments>
    explicit CComObject(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...)
    {
    }

    HRESULT RunFinalConstruct() { return T::FinalConstruct(); }
    void RunFinalRelease() { T::FinalRelease(); }
};

// The inside of an aggregated object: its IUnknown is the outer object's.
template <class T>
class CComContainedObject final : public T
{
public:
    explicit CComContainedObject(IUnknown* pOuter) { this->m_pOuterUnknown = pOuter; }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        return this->m_pOuterUnknown->QueryInterface(iid, ppv);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return this->m_pOuterUnknown->AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return this->m_pOuterUnknown->Release(); }

    using T::FinalConstruct;
    using T::FinalRelease;
    using T::InternalQueryInterface;
};

// An object inside an outer one. Without an outer object it is its own.
template <class T>
class CComPolyObject final : private CComLifetime<CComPolyObject<T>>, public IUnknown
{
    using Lifetime = CComLifetime<CComPolyObject>;
    friend Lifetime;

public:
    static HRESULT CreateInstance(IUnknown* pOuter, CComPolyObject** ppObject)
    {
        return Lifetime::CreateUnreferenced(ppObject, pOuter);
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        if (!ppv || iid != IID_IUnknown)
            return m_contained.InternalQueryInterface(iid, ppv);
        AddRef();
        *ppv = static_cast<IUnknown*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return Lifetime::AddReference(); }
    [[gnu::noinline]] STDMETHODIMP_(ULONG) Release() override { return Lifetime::DropReference(); }

    CComContainedObject<T> m_contained;

private:
    explicit CComPolyObject(IUnknown* pOuter) : m_contained(pOuter ? pOuter : this) {}

    HRESULT RunFinalConstruct() { return m_contained.FinalConstruct(); }
    void RunFinalRelease() { m_contained.FinalRelease(); }
};

template <class T>
using CComAggObject = CComPolyObject<T>;

// Makes a T and hands out one reference:  CComPtr<CThing> pThing;  CreateComObject(&pThing, arguments...);
template <class T, class... Arguments>
HRESULT CreateComObject(T** ppObject, Arguments&&... arguments)
{
    if (!ppObject)
        return E_POINTER;
    CComObject<T>* pObject = nullptr;
    const HRESULT hr = CComObject<T>::CreateInstance(&pObject, std::forward<Arguments>(arguments)...);
    *ppObject = CComPtr<T>(pObject).Detach();
    return hr;
}

// Makes a T and hands out one of its interfaces:  CreateComObjectAs<CThing>(ppThing, arguments...);
template <class T, class Interface, class... Arguments>
HRESULT CreateComObjectAs(Interface** ppInterface, Arguments&&... arguments)
{
    if (!ppInterface)
        return E_POINTER;
    *ppInterface = nullptr;
    CComPtr<T> pObject;
    const HRESULT hr = CreateComObject(&pObject, std::forward<Arguments>(arguments)...);
    return FAILED(hr) ? hr : pObject.QueryInterface(ppInterface);
}
