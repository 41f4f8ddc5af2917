// The system's filter graph, with the steps that tests of filters repeat. It stops when it goes.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <initializer_list>

namespace Support
{
class TestGraph
{
public:
    // Without a clock, samples flow as fast as they can.
    enum Timing
    {
        Unclocked,
        Clocked
    };

    explicit TestGraph(Timing timing = Unclocked);
    ~TestGraph();

    IGraphBuilder* Get() const { return m_pGraph; }
    IMediaControl* Control() const { return m_pControl; }
    IMediaSeeking* Seeking() const { return m_pSeeking; }

    // The graph owns what is added.
    template <class Filter, class... Arguments>
    Filter* Add(Arguments&&... arguments)
    {
        const CComPtr<Filter> pFilter = new Filter(std::forward<Arguments>(arguments)...);
        AddFilter(pFilter);
        return pFilter;
    }
    IBaseFilter* AddFilter(IBaseFilter* pFilter);
    IBaseFilter* AddClass(REFCLSID classId);

    // Connects each filter directly to the next, by the first pair of free pins that agree.
    HRESULT Connect(std::initializer_list<IBaseFilter*> filters);

    HRESULT Seek(REFERENCE_TIME position);

    // Runs, and waits for the end: S_OK after EC_COMPLETE, the error of an EC_ERRORABORT, or VFW_E_TIMEOUT.
    HRESULT RunToEnd();

    // Forgets what an earlier run has reported, such as the completion that follows an error.
    void DiscardEvents();

private:
    CComPtr<IGraphBuilder> m_pGraph;
    CComQIPtr<IMediaControl> m_pControl;
    CComQIPtr<IMediaSeeking> m_pSeeking;
};
} // namespace Support
