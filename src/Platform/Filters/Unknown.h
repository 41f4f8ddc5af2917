// Reference counting and interface lookup for filters and their parts. Unlike a CComObject, these objects are complete
// classes: a filter constructs its pins as members that share its lifetime.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Filters/ReturnIfFailed.h"

#include <atomic>
#include <string_view>
#include <utility>

// Starts without references, deletes itself with the last one, and keeps the module loaded while it exists.
class CUnknown : public IUnknown
{
public:
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;
    virtual ~CUnknown() = default;

    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    [[gnu::noinline]] STDMETHODIMP_(ULONG) Release() override;

    // Answers for this object. An override adds its interfaces and passes the rest to its base; ppObject is never null.
    virtual HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject);

    IUnknown* GetUnknown() { return this; }

protected:
    // With an owner, references count on the owner, which destroys this object itself.
    explicit CUnknown(CUnknown* pOwner = nullptr) : m_pOwner(pOwner) {}

private:
    CModuleLock m_moduleLock;
    CUnknown* const m_pOwner;
    std::atomic<ULONG> m_references = 0;
};

// Hands out an interface pointer with a reference.
template <class Interface>
HRESULT GetInterface(Interface* pInterface, void** ppObject)
{
    pInterface->AddRef();
    *ppObject = pInterface;
    return S_OK;
}

// Adds interfaces to a class derived from CUnknown, and answers queries for them:
//     class CMeter : public WithInterfaces<CTransInPlaceFilter, IMeter> { CMeter() : WithInterfaces(CLSID_Meter) {} };
template <class Base, class... Interfaces>
class WithInterfaces : public Base, public Interfaces...
{
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override { return Base::QueryInterface(iid, ppObject); }
    STDMETHODIMP_(ULONG) AddRef() override { return Base::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return Base::Release(); }

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override
    {
        return (Answers<Interfaces>(iid, ppObject) || ...) ? S_OK : Base::NonDelegatingQueryInterface(iid, ppObject);
    }

protected:
    template <class... Arguments>
    explicit WithInterfaces(Arguments&&... arguments) : Base(std::forward<Arguments>(arguments)...)
    {
    }

private:
    template <class Interface>
    bool Answers(REFIID iid, void** ppObject)
    {
        return iid == __uuidof(Interface) && SUCCEEDED(GetInterface<Interface>(this, ppObject));
    }
};

// Constructs an Object and hands out one of its interfaces with the only reference.
template <class Object, class Interface, class... Arguments>
HRESULT CreateUnknown(Interface** ppResult, Arguments&&... arguments)
try
{
    if (!ppResult)
        return E_POINTER;
    *ppResult = nullptr;

    *ppResult = new Object(std::forward<Arguments>(arguments)...);
    (*ppResult)->AddRef();
    return S_OK;
}
QV_CATCH_RETURN()

// The creator of such a class in an object map. It refuses an outer object.
template <class Object, const auto&... arguments>
HRESULT CreateFromUnknown(IUnknown* pOuter, REFIID iid, void** ppObject)
{
    if (pOuter)
        return CLASS_E_NOAGGREGATION;
    CComPtr<Object> pObject;
    RETURN_IF_FAILED(CreateUnknown<Object>(&pObject, arguments...));
    return pObject->QueryInterface(iid, ppObject);
}

// Stores the answer of a getter.
template <class Target, class Value>
HRESULT ReturnValue(Target* pTarget, const Value& value)
{
    if (!pTarget)
        return E_POINTER;
    *pTarget = value;
    return S_OK;
}

// Stores a terminated copy of a text in task memory.
HRESULT CopyToTaskString(std::wstring_view text, LPWSTR* pCopy);
