// Finds the filter of a graph that offers an interface, and remembers hits as well as misses until it is cleared.
//
// While the graph is built, a search walks the graph itself. Once it is built, the cache holds the list of its filters
// and searches that, since the system's graph reorders its list of filters at each change of state, without a lock
// that a walk could take.
#pragma once

#include "Platform/Com/GuidLess.h"
#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class CFilterInterfaceCache
{
public:
    using GraphGetter = std::function<HRESULT(IGraphBuilder** ppGraph)>;
    using FilterList = std::vector<CComPtr<IBaseFilter>>;

    explicit CFilterInterfaceCache(GraphGetter getGraph);

    // A miss is sticky: a filter added later is not found before the next Clear.
    HRESULT FindFilterInterface2(REFIID iid, void** ppInterface);
    // Never asks the graph.
    HRESULT GetInterfaceFromCache(REFIID iid, void** ppInterface);
    HRESULT TestFilterInterface(REFIID iid);
    // For objects that are no filters, such as a renderer's effects. An existing entry stays.
    void SetInterface(REFIID iid, IUnknown* pInterface);

    template <class Interface>
    HRESULT FindFilterInterface(Interface** ppInterface)
    {
        return FindFilterInterface2(__uuidof(Interface), reinterpret_cast<void**>(ppInterface));
    }

    template <class Interface>
    HRESULT GetInterfaceFromCache(Interface** ppInterface)
    {
        return GetInterfaceFromCache(__uuidof(Interface), reinterpret_cast<void**>(ppInterface));
    }

    template <class Interface>
    void SetInterface(Interface* pInterface)
    {
        SetInterface(__uuidof(Interface), pInterface);
    }

    // Around the trial of a renderer: push, then restore when it failed or drop when it stays. Misses are not part of
    // a snapshot.
    void PushSnapshot();
    void RestoreSnapshot();
    void DropSnapshot();

    // The filters of the built graph, which from now on stand for the graph in every search. A filter added later is
    // not found.
    void SetFilters(FilterList filters);
    // Those filters; false before SetFilters and after Clear.
    bool GetFilters(FilterList& filters);

    // Forgets the filters too.
    void Clear();
    // For the teardown, after Clear: returns once no search is under way, so that none still holds a filter when the
    // graph lets them go.
    void WaitForSearches();

private:
    // Through the filters when there are some, else through the graph.
    HRESULT Search(const FilterList* pFilters, REFIID iid, IUnknown** ppFound);

    using InterfaceMap = std::map<IID, CComPtr<IUnknown>, GuidLess>;

    const GraphGetter m_getGraph;
    std::recursive_mutex m_lock; // Not held while the graph is searched, so a filter may call back.
    InterfaceMap m_interfaces;
    std::vector<InterfaceMap> m_snapshots;
    std::set<IID, GuidLess> m_knownAbsent;
    std::shared_ptr<const FilterList> m_pFilters; // A search in flight keeps its own reference.
    unsigned m_nGeneration = 0; // Counts Clear, so that a search in flight cannot leave an entry of the old graph.
    unsigned m_nSearches = 0;   // Under way, outside the lock.
    std::condition_variable_any m_searchEnded;
};
