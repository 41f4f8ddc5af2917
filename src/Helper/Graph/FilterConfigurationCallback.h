// How the graph helpers let a content handler configure the filters that they put into its graph.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
// Not a COM interface: a helper does not keep the pointer beyond the call that received it.
class IFilterConfigurationCallback
{
public:
    // The filter is in the graph and not yet connected. It may be null.
    virtual void OnFilterAdded(REFCLSID clsid, IBaseFilter* pFilter) = 0;

    // The filter has been connected or, when it is a source, opened.
    virtual void OnFilterConnected(REFCLSID /*clsid*/, IBaseFilter* /*pFilter*/) {}

protected:
    ~IFilterConfigurationCallback() = default;
};
} // namespace DirectShowHelper
