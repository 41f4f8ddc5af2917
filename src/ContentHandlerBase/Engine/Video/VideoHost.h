// What the video side uses of the engine around it.
#pragma once

#include "ContentHandlerBase/Engine/EngineGraph.h"
#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Platform/Com/DirectShow.h"
#include "Settings/QVPCGraphSettings.h"

#include <functional>
#include <mutex>

struct VideoHost
{
    CQVPCGraphSettings& settings;
    CFilterInterfaceCache& cache;
    std::recursive_mutex& setupLock;
    const CEngineGraph& graph; // Only for a CGraphUse, around a use of the graph without the setup lock.

    // The child window's thread calls these three, so they must not take the setup lock.
    std::function<HRESULT(REFIID, void**)> getGraphInterface;
    std::function<bool()> isActive; // Neither uninitialized nor stopped.
    std::function<HWND()> getPollingWindow;

    std::function<void(REFIID)> addRuntimeControlInterface;
    std::function<void(const wchar_t*)> fireSimpleSignal;

    bool HasSurfaceOutput() const { return settings.m_bIsMediaTarget3D; }
    HRESULT GetGraph(IGraphBuilder** ppGraph) const { return GetGraphInterface(ppGraph); }

    template <class Interface>
    HRESULT GetGraphInterface(Interface** ppInterface) const
    {
        return getGraphInterface(IID_PPV_ARGS(ppInterface));
    }
};
