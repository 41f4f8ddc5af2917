// A playback object's content-handler factories, in the order in which they are asked. No factory is called or released
// under the lock.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/ContentHandlerFactory.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

template <class Factory>
class CFactoryRegistry
{
public:
    // A null factory takes a cookie and is passed over. The cookie pointer may be null.
    void Register(Factory* pFactory, long lFlags, long* plCookie)
    {
        Entry entry{0, pFactory};
        const std::scoped_lock lock(m_lock);
        entry.lCookie = m_lNextCookie;
        m_entries.emplace(lFlags, std::move(entry));
        if (plCookie)
            *plCookie = m_lNextCookie;
        ++m_lNextCookie;
    }

    HRESULT Unregister(long lCookie)
    {
        std::unique_lock lock(m_lock);
        const auto found = std::ranges::find(m_entries, lCookie, [](auto& entry) { return entry.second.lCookie; });
        const auto removed = found != m_entries.end() ? m_entries.extract(found) : typename Entries::node_type();
        lock.unlock();

        if (!removed)
        {
            QV_LOG_WARNING(L"Tried to unregister a content handler factory that is not registered");
            return E_FAIL;
        }
        removed.mapped().ShutdownFactory();
        return S_OK;
    }

    void Shutdown()
    {
        std::unique_lock lock(m_lock);
        const Entries removed = std::exchange(m_entries, {});
        lock.unlock();

        for (const auto& [lFlags, entry] : removed)
            entry.ShutdownFactory();
    }

    std::vector<CComPtr<Factory>> InOrder() const
    {
        std::vector<CComPtr<Factory>> factories;
        const std::scoped_lock lock(m_lock);
        for (const auto& [lFlags, entry] : m_entries)
        {
            if (entry.pFactory)
                factories.push_back(entry.pFactory);
        }
        return factories;
    }

private:
    struct Entry
    {
        void ShutdownFactory() const
        {
            if (pFactory)
                pFactory->ShutdownFactory();
        }

        long lCookie;
        CComPtr<Factory> pFactory;
    };
    using Entries = std::multimap<long, Entry, std::greater<>>;

    mutable std::mutex m_lock;
    Entries m_entries;
    long m_lNextCookie = 0;
};

// The handler of the first factory that accepts the request and makes one; null when there is none. Factories without
// IQVPCAdvancedContentHandlerFactory are passed over.
template <class Factory>
CComPtr<IQVPCAdvancedContentHandler> ChooseContentHandler(const CFactoryRegistry<Factory>& factories,
                                                          IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
{
    for (const CComQIPtr<IQVPCAdvancedContentHandlerFactory> pFactory : factories.InOrder())
    {
        QVPC_MEDIAPLAYBACK_RESULT eResult = QVPC_RESULT_ERROR;
        if (pFactory)
            pFactory->TestCreateContentHandler(pSource, pTarget, &eResult);

        CComPtr<IQVPCAdvancedContentHandler> pHandler;
        if (eResult == QVPC_RESULT_OK && SUCCEEDED(pFactory->CreateContentHandler(pSource, pTarget, &pHandler)))
            return pHandler;
    }
    return nullptr;
}
