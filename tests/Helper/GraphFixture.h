// The system's filter graph, with short ways to fill it and to see what is in it.
#pragma once

#include "Helper/DirectShowHelper.h"
#include "Support/Expect.h"
#include "Support/RecordingFilter.h"
#include "Support/ScopedClass.h"
#include "Support/TestGraph.h"

#include <list>

using Names = std::vector<std::wstring>;
using Calls = std::vector<std::string>;

template <class Filter = Support::CRecordingFilter, class... Arguments>
CComPtr<Filter> MakeFilter(Arguments&&... arguments)
{
    return new Filter(std::forward<Arguments>(arguments)...);
}

inline std::wstring NameOf(IBaseFilter* pFilter)
{
    CComBSTR name;
    DirectShowHelper::GetFilterName(pFilter, &name);
    return std::wstring(name.View());
}

inline std::wstring FilterNameOf(IPin* pPin)
{
    CComPtr<IBaseFilter> pFilter;
    DirectShowHelper::GetPinFilter(pPin, &pFilter);
    return NameOf(pFilter);
}

class GraphFixture : public testing::Test
{
protected:
    template <class Filter = Support::CRecordingFilter, class... Arguments>
    CComPtr<Filter> Add(LPCWSTR pszName, Arguments&&... arguments)
    {
        const auto pFilter = MakeFilter<Filter>(std::forward<Arguments>(arguments)...);
        EXPECT_OK(m_pGraph->AddFilter(pFilter, pszName));
        return pFilter;
    }

    // Gives each filter a new pin and connects the two; answers the output pin.
    IPin* Link(Support::CRecordingFilter* pUpstream, Support::CRecordingFilter* pDownstream,
               const CMediaType& type = CMediaType(MEDIATYPE_Stream))
    {
        IPin* pOutput = pUpstream->AddOutput(type);
        EXPECT_OK(m_pGraph->ConnectDirect(pOutput, pDownstream->AddInput(), nullptr));
        return pOutput;
    }

    // Until the end of the test, creating the class gives this filter; null makes it unavailable.
    void Install(REFCLSID clsid, IBaseFilter* pFilter)
    {
        m_classes.emplace_back(clsid, [pObject = CComPtr<IUnknown>(pFilter)] { return pObject; });
    }

    // In alphabetical order.
    Names FiltersInGraph() const
    {
        Names names;
        DirectShowHelper::CFilterEnumerator filters(m_pGraph);
        for (CComPtr<IBaseFilter> pFilter; SUCCEEDED(filters.Next(&pFilter));)
            names.push_back(NameOf(pFilter));
        std::ranges::sort(names);
        return names;
    }

    std::list<Support::ScopedClass> m_classes;
    Support::TestGraph m_graph;
    IGraphBuilder* const m_pGraph = m_graph.Get();
};
