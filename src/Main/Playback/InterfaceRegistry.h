// Objects filed under interface identifiers: a playback object's settings accessors and setup holders. No object is
// called or released under the lock.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/GuidLess.h"

#include <map>
#include <mutex>

template <class T>
class CInterfaceRegistry
{
public:
    using Entries = std::map<IID, CComPtr<T>, GuidLess>;

    // The first object under an identifier stays.
    HRESULT Register(REFIID iid, T* pObject)
    try
    {
        if (!pObject)
            return E_POINTER;
        CComPtr<T> pEntry(pObject);
        const std::scoped_lock lock(m_lock);
        m_entries.try_emplace(iid, std::move(pEntry));
        return S_OK;
    }
    QV_CATCH_RETURN()

    // Null when there was none.
    CComPtr<T> Unregister(REFIID iid)
    {
        const std::scoped_lock lock(m_lock);
        auto node = m_entries.extract(iid);
        return node ? std::move(node.mapped()) : nullptr;
    }

    CComPtr<T> Find(REFIID iid) const
    {
        const std::scoped_lock lock(m_lock);
        const auto entry = m_entries.find(iid);
        return entry != m_entries.end() ? entry->second : nullptr;
    }

    Entries All() const
    {
        const std::scoped_lock lock(m_lock);
        return m_entries;
    }

    void Clear()
    {
        Entries removed;
        const std::scoped_lock lock(m_lock);
        removed.swap(m_entries);
    }

private:
    mutable std::mutex m_lock;
    Entries m_entries;
};
