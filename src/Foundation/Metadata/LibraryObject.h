// The lifetime of the objects that cross the metadata library's plain interfaces.
#pragma once

#include "Outside/KyMetaData.h"

#include <atomic>
#include <climits>

namespace KyMetaData
{

template <class Interface>
class CDestroyable : public Interface
{
public:
    void* Destroy(unsigned flags) final
    {
        if (flags & kDestroyAndFree)
            delete this;
        return nullptr;
    }

protected:
    // Not part of the interface: its slots come after all others.
    virtual ~CDestroyable() = default;
};

// Starts without a reference.
template <class Interface>
class CCounted : public CDestroyable<Interface>
{
public:
    HRESULT AddRef() final { return ++m_references == LONG_MAX ? E_FAIL : S_OK; }

    [[gnu::noinline]] HRESULT Release() final
    {
        if (--m_references == 0)
            this->Destroy(kDestroyAndFree);
        return S_OK;
    }

private:
    std::atomic<long> m_references = 0;
};

} // namespace KyMetaData
