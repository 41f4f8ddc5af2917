// A fixture with a system filter graph for recording filters, and an interface cache on it.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Support/Expect.h"

class GraphOfFakes : public testing::Test
{
protected:
    void SetUp() override { ASSERT_OK(m_pGraph.CoCreateInstance(CLSID_FilterGraph)); }

    template <class Filter, class... Arguments>
    CComPtr<Filter> Add(const Arguments&... arguments)
    {
        const CComPtr pFilter = new Filter(arguments...);
        EXPECT_OK(m_pGraph->AddFilter(pFilter, L"Fake"));
        return pFilter;
    }

    // Empty, so that it sees the filters as they are now.
    CFilterInterfaceCache& Filters()
    {
        m_filters.Clear();
        return m_filters;
    }

    CComPtr<IGraphBuilder> m_pGraph;

private:
    CFilterInterfaceCache m_filters{[this](IGraphBuilder** ppGraph) { return m_pGraph.CopyTo(ppGraph); }};
};
