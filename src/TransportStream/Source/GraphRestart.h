// For changes that are made in a stopped graph: stops it, and afterwards returns it to the state that it had.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"

class CGraphRestart
{
public:
    // Notes the state of the graph, waiting that long for a change of state to complete.
    HRESULT Begin(IUnknown* pGraph, long lTimeoutMs);
    bool WasActive() const { return m_formerState != State_Stopped; }

    // Both do nothing to a graph that was stopped, or unless Begin has succeeded.
    HRESULT Stop() const;
    HRESULT Resume() const;

private:
    CComPtr<IMediaControl> m_pMediaControl;
    OAFilterState m_formerState = State_Stopped;
};
