// The engine's filter graph, which any thread may ask for an interface while another creates or removes it.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"

#include <mutex>

class CEngineGraph
{
public:
    // The graph has no thread of its own: the calling thread has to serve it with a message loop.
    HRESULT Create();
    // Leaves no graph behind.
    CComPtr<IGraphBuilder> Take();
    bool Exists() const { return Get() != nullptr; }

    // E_POINTER while there is no graph.
    HRESULT Query(REFIID iid, void** ppInterface) const;
    template <class Interface>
    HRESULT Query(Interface** ppInterface) const
    {
        return Query(__uuidof(Interface), reinterpret_cast<void**>(ppInterface));
    }

private:
    CComPtr<IGraphBuilder> Get() const;

    mutable std::mutex m_lock;
    CComPtr<IGraphBuilder> m_pGraph;
};
