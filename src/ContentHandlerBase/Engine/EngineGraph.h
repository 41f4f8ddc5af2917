// The engine's filter graph, which any thread may ask for an interface while another creates or removes it.
//
// The system's graph adds and removes filters without a lock, under the feet of any call that walks them, and nearly
// every call on the graph does. A call that holds the setup lock cannot meet the teardown, which takes the graph away
// under that lock. A call that uses the graph outside the setup lock counts itself in with a CGraphUse for as long as
// it does, and the teardown waits for such calls before it removes the filters.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"
#include "Platform/Com/Event.h"

#include <mutex>

class CEngineGraph
{
public:
    // The graph has no thread of its own: the calling thread has to serve it with a message loop.
    HRESULT Create();
    // Leaves no graph behind.
    CComPtr<IGraphBuilder> Take();
    bool Exists() const { return Get() != nullptr; }
    // After Take: returns once no CGraphUse is left, serving sent messages and COM calls meanwhile, because such a call
    // may be waiting for a window or an apartment of the caller.
    void WaitForUses() const;

    // E_POINTER while there is no graph.
    HRESULT Query(REFIID iid, void** ppInterface) const;
    template <class Interface>
    HRESULT Query(Interface** ppInterface) const
    {
        return Query(__uuidof(Interface), reinterpret_cast<void**>(ppInterface));
    }

private:
    friend class CGraphUse;

    CComPtr<IGraphBuilder> Get() const;

    mutable std::mutex m_lock;
    CComPtr<IGraphBuilder> m_pGraph;
    mutable unsigned m_nUses = 0;                    // Under m_lock.
    const CEvent m_noUse{CEvent::ManualReset, true}; // Set while m_nUses is 0.
};

// Made before the call asks for the graph, and kept until it is done with the interfaces that it got.
class CGraphUse
{
public:
    explicit CGraphUse(const CEngineGraph& graph);
    ~CGraphUse();
    CGraphUse(const CGraphUse&) = delete;
    CGraphUse& operator=(const CGraphUse&) = delete;

private:
    const CEngineGraph& m_graph;
};
