/*
 * Guards the graph pointer and the count of its users with one mutex. Teardown first takes the
 * pointer out, so that new queries fail, and then waits for the count to reach zero.
 */
#include "ContentHandlerBase/Engine/EngineGraph.h"

#include "ContentHandlerBase/HandlerThread.h"
#include "Helper/Graph/NewGraph.h"
#include "RuntimeLogger/Log.h"

HRESULT CEngineGraph::Create()
{
    CComPtr<IGraphBuilder> pGraph;
    QV_RETURN_IF_FAILED(DirectShowHelper::CreateFilterGraph(CLSID_FilterGraphNoThread, &pGraph));
    const std::scoped_lock lock(m_lock);
    m_pGraph = pGraph;
    return S_OK;
}

CComPtr<IGraphBuilder> CEngineGraph::Take()
{
    const std::scoped_lock lock(m_lock);
    return std::move(m_pGraph);
}

HRESULT CEngineGraph::Query(REFIID iid, void** ppInterface) const
{
    if (!ppInterface)
        return E_POINTER;
    *ppInterface = nullptr;
    // This reference keeps the graph alive during the call, which runs outside the lock, even if
    // Take empties the member meanwhile.
    const CComPtr<IGraphBuilder> pGraph = Get();
    return pGraph ? pGraph->QueryInterface(iid, ppInterface) : E_POINTER;
}

CComPtr<IGraphBuilder> CEngineGraph::Get() const
{
    const std::scoped_lock lock(m_lock);
    return m_pGraph;
}

void CEngineGraph::WaitForUses() const
{
    HANDLE hNoUse = m_noUse.Handle();
    WaitServingCalls({&hNoUse, 1});
}

CGraphUse::CGraphUse(const CEngineGraph& graph) : m_graph(graph)
{
    const std::scoped_lock lock(m_graph.m_lock);
    // With two overlapping uses the count goes 0, 1, 2, 1, 0, and the event stays reset from the
    // first 1 to the last 0.
    if (m_graph.m_nUses++ == 0)
        m_graph.m_noUse.Reset();
}

CGraphUse::~CGraphUse()
{
    const std::scoped_lock lock(m_graph.m_lock);
    if (--m_graph.m_nUses == 0)
        m_graph.m_noUse.Set();
}
