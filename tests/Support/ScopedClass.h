// Puts a fake in the place of an outside component, in this process and for as long as the object lives. Make it in the
// multithreaded apartment, where the component's threads look for it.
#pragma once

#include "Platform/Com/Com.h"

#include <functional>

namespace Support
{
class ScopedClass
{
public:
    // Gives the object for one creation request; null refuses it, as if the class were not registered.
    using Maker = std::function<CComPtr<IUnknown>()>;

    ScopedClass(REFCLSID clsid, Maker make);

    // Every request gets this one object.
    ScopedClass(REFCLSID clsid, IUnknown* pObject);

    ScopedClass(const ScopedClass&) = delete;
    ScopedClass& operator=(const ScopedClass&) = delete;
    ~ScopedClass();

private:
    DWORD m_dwCookie = 0;
};

// A new object of one of the tests' own COM classes.
template <class T, class... Arguments>
CComPtr<T> Make(Arguments&&... arguments)
{
    CComPtr<T> pObject;
    if (const HRESULT hr = CreateComObject(&pObject, std::forward<Arguments>(arguments)...); FAILED(hr))
        throw CAtlException(hr);
    return pObject;
}
} // namespace Support
