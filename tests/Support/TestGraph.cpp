/*
 * Builds a DirectShow filter graph, joins filters pin to pin and runs it until it reports an end.
 * Filters are added first, then connected, then run. RunToEnd stops reading events at the one that
 * ends the run, so later ones stay queued until DiscardEvents or the next run reads them.
 */
#include "Support/TestGraph.h"

#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/ReturnIfFailed.h"
#include "Support/Expect.h"
#include "Support/Wait.h"

namespace Support
{
namespace
{
HRESULT ConnectPair(IGraphBuilder* pGraph, IBaseFilter* pUpstream, IBaseFilter* pDownstream)
{
    // Stays the result when no free pair exists; otherwise the error of the last pair tried is
    // returned.
    HRESULT hr = VFW_E_NOT_FOUND;
    for (IPin* pOutput : PinsOf(pUpstream, PINDIR_OUTPUT))
    {
        for (IPin* pInput : PinsOf(pDownstream, PINDIR_INPUT))
        {
            if (!PeerOf(pOutput) && !PeerOf(pInput) && SUCCEEDED(hr = pGraph->ConnectDirect(pOutput, pInput, nullptr)))
                return hr;
        }
    }
    return hr;
}
} // namespace

TestGraph::TestGraph(Timing timing)
{
    EXPECT_OK(m_pGraph.CoCreateInstance(CLSID_FilterGraph));
    m_pControl = m_pGraph;
    m_pSeeking = m_pGraph;
    if (timing == Unclocked)
    {
        EXPECT_OK(CComQIPtr<IMediaFilter>(m_pGraph)->SetSyncSource(nullptr));
    }
}

TestGraph::~TestGraph()
{
    m_pControl->Stop();
}

IBaseFilter* TestGraph::AddFilter(IBaseFilter* pFilter)
{
    EXPECT_OK(m_pGraph->AddFilter(pFilter, nullptr));
    return pFilter;
}

IBaseFilter* TestGraph::AddClass(REFCLSID classId)
{
    CComPtr<IBaseFilter> pFilter;
    EXPECT_OK(pFilter.CoCreateInstance(classId));
    // The graph's own reference keeps the filter alive after pFilter releases this one.
    return AddFilter(pFilter);
}

HRESULT TestGraph::Connect(std::initializer_list<IBaseFilter*> filters)
{
    // For {A, B, C} this joins A to B, then B to C. A failure leaves the earlier connections in
    // place.
    for (auto next = filters.begin() + 1; next < filters.end(); ++next)
        RETURN_IF_FAILED(ConnectPair(m_pGraph, next[-1], *next));
    return S_OK;
}

HRESULT TestGraph::Seek(REFERENCE_TIME position)
{
    return m_pSeeking->SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

HRESULT TestGraph::RunToEnd()
{
    RETURN_IF_FAILED(m_pControl->Run());

    const CComQIPtr<IMediaEvent> pEvents(m_pGraph);
    long code = 0;
    LONG_PTR first = 0;
    LONG_PTR second = 0;
    // Each poll empties the queue without blocking. An empty queue makes GetEvent fail, and the
    // wait goes on.
    const bool ended = WaitUntil([&] {
        while (code != EC_COMPLETE && code != EC_ERRORABORT)
        {
            if (FAILED(pEvents->GetEvent(&code, &first, &second, 0)))
                return false;
            pEvents->FreeEventParams(code, first, second);
        }
        return true;
    });
    // The first parameter of both ending events is an HRESULT, a plain number that is still valid
    // after FreeEventParams.
    return ended ? static_cast<HRESULT>(first) : VFW_E_TIMEOUT;
}

void TestGraph::DiscardEvents()
{
    const CComQIPtr<IMediaEvent> pEvents(m_pGraph);
    long code = 0;
    for (LONG_PTR first = 0, second = 0; SUCCEEDED(pEvents->GetEvent(&code, &first, &second, 0));)
        pEvents->FreeEventParams(code, first, second);
}
} // namespace Support
