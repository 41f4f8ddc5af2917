// Where each filter graph of the component is made.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
// A new, empty graph of the system's class: CLSID_FilterGraph, or CLSID_FilterGraphNoThread for one whose windows the
// calling thread serves. Every graph goes through here first, so that the system is ready for graphs on many threads
// before the first of them is built.
HRESULT CreateFilterGraph(REFCLSID clsid, IGraphBuilder** ppGraph);
} // namespace DirectShowHelper
