// A test graph that takes the component's filters from the factory of the built DLL.
#pragma once

#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/Samples.h"
#include "Public/CustomFilterFactory.h"
#include "Support/Expect.h"
#include "Support/RecordingSink.h"
#include "Support/TestGraph.h"
#include "Support/Wait.h"

// Adds filters made by the component's registered class factory to a test graph.
class CustomFilterGraph : public Support::TestGraph
{
public:
    using Factory = IQVPCCustomFilterFactory;
    using Creator = decltype(&Factory::CreateLogoFilter);

    using TestGraph::TestGraph;

    IBaseFilter* AddCustom(Creator create)
    {
        CComPtr<Factory> pFactory;
        CComPtr<IUnknown> pFilter;
        EXPECT_OK(pFactory.CoCreateInstance(CLSID_QVPCCustomFilterFactory));
        // Calls whichever creation method the caller names, so one helper serves each filter whose
        // creator has this signature. The local pointers let go on return; the raw pointer handed
        // back relies on the graph's own reference.
        EXPECT_OK((pFactory.Get()->*create)(&pFilter));
        return AddFilter(CComQIPtr<IBaseFilter>(pFilter));
    }
};
