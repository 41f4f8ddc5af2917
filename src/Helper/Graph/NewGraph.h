// Where each filter graph of the component is made.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <functional>

namespace DirectShowHelper
{
// A new, empty graph of the system's class: CLSID_FilterGraph, or CLSID_FilterGraphNoThread for one whose windows the
// calling thread serves. Every graph goes through here first, so that the system is ready for graphs on many threads
// before the first of them is built.
HRESULT CreateFilterGraph(REFCLSID clsid, IGraphBuilder** ppGraph);

// Runs a graph's building, and returns its result. Until one building has succeeded in the process, they run one at a
// time: a graph's first building takes paths of the system's that fill their state on first use, beyond the device
// lists (the loading of the splitters' own libraries, the first opening of the sound system), and that no caller can
// keep to one thread.
HRESULT BuildFirstGraphsOneAtATime(const std::function<HRESULT()>& build);
} // namespace DirectShowHelper
