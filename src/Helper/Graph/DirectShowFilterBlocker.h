// Keeps filters that are known to misbehave out of a graph's intelligent connection.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "RuntimeLogger/CallSite.h"

// A graph-builder callback that installs itself as the site of one graph. Attaching, detaching and the last release
// belong to the thread that builds the graph.
class CQVDSFBlockerBase : public IAMGraphBuilderCallback
{
public:
    virtual ~CQVDSFBlockerBase() = default;

    // Detaches from an earlier graph first.
    HRESULT AttachToGraph(IGraphBuilder* pGraph);

    // Leaves a site alone that has replaced this one.
    HRESULT DetachFromGraph();

protected:
    static constexpr auto kLogCategory = LogCategory::Helper;

private:
    CComPtr<IGraphBuilder> m_pGraph;
};

class CQVDirectShowFilterBlocker : public CQVDSFBlockerBase, public CComObjectRootEx<CComMultiThreadModel>
{
public:
    static HRESULT CreateFilterBlocker(CQVDSFBlockerBase** ppObj);

    BEGIN_COM_MAP(CQVDirectShowFilterBlocker)
        COM_INTERFACE_ENTRY(IAMGraphBuilderCallback)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pMarshaler)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // IAMGraphBuilderCallback
    STDMETHODIMP SelectedFilter(IMoniker* pMon) override;
    STDMETHODIMP CreatedFilter(IBaseFilter* pFilter) override;

private:
    CComPtr<IUnknown> m_pMarshaler;
};
