// Smart pointers that own one reference to a COM object.
#pragma once

#include "Platform/Com/Win32.h"

#include <concepts>
#include <utility>

template <class T>
class CComPtr
{
public:
    CComPtr() = default;
    CComPtr(T* pObject) : p(pObject)
    {
        if (p)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(other.Detach()) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    CComPtr(const CComPtr<U>& other) : CComPtr(static_cast<T*>(other.p))
    {
    }
    ~CComPtr() { Release(); }

    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(p, other.p);
        return *this;
    }

    operator T*() const { return p; }
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    T* Get() const { return p; }

    // For out parameters: lets go of what was held.
    T** operator&()
    {
        Release();
        return &p;
    }

    void Release()
    {
        if (T* pOld = Detach())
            pOld->Release();
    }

    // Takes over the caller's reference.
    void Attach(T* pObject)
    {
        if (T* pOld = std::exchange(p, pObject))
            pOld->Release();
    }

    T* Detach() { return std::exchange(p, nullptr); }

    // Hands out a new reference, or null when empty.
    template <class U>
        requires std::convertible_to<T*, U*>
    HRESULT CopyTo(U** ppOut) const
    {
        if (!ppOut)
            return E_POINTER;
        *ppOut = CComPtr(p).Detach();
        return S_OK;
    }

    // E_POINTER when empty.
    template <class Q>
    HRESULT QueryInterface(Q** ppOut) const
    {
        if (!ppOut)
            return E_POINTER;
        *ppOut = nullptr;
        return p ? p->QueryInterface(__uuidof(Q), reinterpret_cast<void**>(ppOut)) : E_POINTER;
    }

    HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* pOuter = nullptr, DWORD context = CLSCTX_ALL)
    {
        Release();
        return ::CoCreateInstance(clsid, pOuter, context, __uuidof(T), reinterpret_cast<void**>(&p));
    }

    // Compares COM identities.
    bool IsEqualObject(IUnknown* pOther) const
    {
        CComPtr<IUnknown> pMine;
        CComPtr<IUnknown> pTheirs;
        QueryInterface(&pMine);
        CComPtr<IUnknown>(pOther).QueryInterface(&pTheirs);
        return pMine.p == pTheirs.p;
    }

    T* p = nullptr;
};

// Asks the object for T; empty when the object is null or does not have it.
template <class T>
class CComQIPtr : public CComPtr<T>
{
public:
    CComQIPtr() = default;

    template <class U>
    CComQIPtr(U* pObject)
    {
        if (pObject && FAILED(pObject->QueryInterface(__uuidof(T), reinterpret_cast<void**>(&this->p))))
            this->p = nullptr;
    }

    template <class U>
    CComQIPtr(const CComPtr<U>& pObject) : CComQIPtr(pObject.p)
    {
    }
};
