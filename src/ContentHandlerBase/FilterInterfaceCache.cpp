/*
 * Answers requests for an interface from two memories, one of found interfaces and one of misses,
 * and searches the filters only when neither knows the identifier. A search copies the filter list
 * and the generation under the lock, runs without it, then takes it again to record the result.
 * Clear raises the generation, so a search that began earlier still answers its caller but records
 * nothing. Teardown calls Clear first and WaitForSearches after it.
 */
#include "ContentHandlerBase/FilterInterfaceCache.h"

#include "Helper/DirectShowHelper.h"

CFilterInterfaceCache::CFilterInterfaceCache(GraphGetter getGraph) : m_getGraph(std::move(getGraph)) {}

HRESULT CFilterInterfaceCache::FindFilterInterface2(REFIID iid, void** ppInterface)
try
{
    if (!ppInterface)
        return E_POINTER;
    *ppInterface = nullptr;

    std::unique_lock lock(m_lock);
    if (m_knownAbsent.contains(iid))
        return E_NOINTERFACE;
    // Takes m_lock a second time, which the recursive mutex allows.
    if (SUCCEEDED(GetInterfaceFromCache(iid, ppInterface)))
        return S_OK;
    // Read under the same lock as the filter list, so that both belong to the same graph when the
    // result is judged below.
    const unsigned nGeneration = m_nGeneration;
    std::shared_ptr<const FilterList> pFilters = m_pFilters;
    ++m_nSearches;
    lock.unlock();

    CComPtr<IUnknown> pFound;
    HRESULT hr = E_FAIL;
    try // Here, so that the search is counted out and lets go of the filters whatever happens.
    {
        hr = Search(pFilters.get(), iid, &pFound);
    }
    catch (...)
    {
        hr = E_UNEXPECTED;
    }
    // Let go before the search is counted out, so that WaitForSearches does not return while this
    // list still holds filters, and outside the lock, since a last release may call back.
    pFilters.reset();

    lock.lock();
    --m_nSearches;
    m_searchEnded.notify_all();
    if (hr == E_POINTER)
        return hr; // No graph yet: nothing to remember.
    // If Clear ran during the search, 4 has become 5, say, and the result is not recorded.
    if (nGeneration == m_nGeneration)
    {
        // Two threads may search for the same interface at once; the first entry stays, and the
        // other caller still gets what it found itself.
        if (SUCCEEDED(hr))
            m_interfaces.try_emplace(iid, pFound);
        else
            m_knownAbsent.insert(iid);
    }
    if (FAILED(hr))
        return hr;
    *ppInterface = pFound.Detach();
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CFilterInterfaceCache::Search(const FilterList* pFilters, REFIID iid, IUnknown** ppFound)
{
    if (pFilters)
        return DirectShowHelper::QueryFiltersInterface(*pFilters, iid, reinterpret_cast<void**>(ppFound));

    CComPtr<IGraphBuilder> pGraph;
    if (const HRESULT hr = m_getGraph(&pGraph); FAILED(hr))
        return hr;
    // A getter that succeeds without a graph is treated like one that answers E_POINTER:
    // FindFilterInterface2 does not remember a miss.
    if (!pGraph)
        return E_POINTER;
    return DirectShowHelper::QueryGraphInterface(pGraph, iid, reinterpret_cast<void**>(ppFound));
}

HRESULT CFilterInterfaceCache::GetInterfaceFromCache(REFIID iid, void** ppInterface)
{
    if (!ppInterface)
        return E_POINTER;
    *ppInterface = nullptr;

    const std::scoped_lock lock(m_lock);
    const auto it = m_interfaces.find(iid);
    if (it == m_interfaces.end())
        return E_NOINTERFACE;
    return it->second.CopyTo(reinterpret_cast<IUnknown**>(ppInterface));
}

HRESULT CFilterInterfaceCache::TestFilterInterface(REFIID iid)
{
    CComPtr<IUnknown> pInterface;
    // The interface is released at once, but the hit or miss stays in the cache for the next
    // request.
    return FindFilterInterface2(iid, reinterpret_cast<void**>(&pInterface));
}

void CFilterInterfaceCache::SetInterface(REFIID iid, IUnknown* pInterface)
{
    const std::scoped_lock lock(m_lock);
    if (pInterface)
        m_interfaces.try_emplace(iid, pInterface);
}

void CFilterInterfaceCache::PushSnapshot()
{
    const std::scoped_lock lock(m_lock);
    // Copies the map, and with it a reference on each interface. Snapshots form a stack, so trials
    // may be nested.
    m_snapshots.push_back(m_interfaces);
}

void CFilterInterfaceCache::RestoreSnapshot()
{
    InterfaceMap discarded; // Outlives the lock: a filter's last release may call back.
    const std::scoped_lock lock(m_lock);
    if (m_snapshots.empty())
        return;
    discarded = std::exchange(m_interfaces, std::move(m_snapshots.back()));
    m_snapshots.pop_back();
}

void CFilterInterfaceCache::DropSnapshot()
{
    const std::scoped_lock lock(m_lock);
    if (!m_snapshots.empty())
        m_snapshots.pop_back();
}

void CFilterInterfaceCache::SetFilters(FilterList filters)
{
    auto pFilters = std::make_shared<const FilterList>(std::move(filters));
    const std::scoped_lock lock(m_lock);
    // After the swap the old list sits in the local pointer, which is declared before the lock and
    // so is released after it.
    m_pFilters.swap(pFilters);
}

bool CFilterInterfaceCache::GetFilters(FilterList& filters)
{
    filters.clear();
    const std::scoped_lock lock(m_lock);
    if (!m_pFilters)
        return false;
    filters = *m_pFilters;
    return true;
}

void CFilterInterfaceCache::Clear()
{
    // These outlive the lock: a filter's last release may call back.
    InterfaceMap discarded;
    std::shared_ptr<const FilterList> pFilters;
    const std::scoped_lock lock(m_lock);
    m_snapshots.clear();
    discarded.swap(m_interfaces);
    pFilters.swap(m_pFilters);
    m_knownAbsent.clear();
    ++m_nGeneration;
}

void CFilterInterfaceCache::WaitForSearches()
{
    std::unique_lock lock(m_lock);
    // Searches end under m_lock and notify there, so the count cannot reach zero unnoticed between
    // the test and the wait.
    m_searchEnded.wait(lock, [this] { return m_nSearches == 0; });
}
