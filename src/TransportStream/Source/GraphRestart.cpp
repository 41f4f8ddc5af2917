/*
 * Remembers a graph's state in Begin, so that Stop and Resume can act on it later; the calls
 * belong in that order.
 */
#include "TransportStream/Source/GraphRestart.h"

#include "RuntimeLogger/Log.h"

HRESULT CGraphRestart::Begin(IUnknown* pGraph, long lTimeoutMs)
{
    QV_RETURN_IF_NULL(pGraph);
    QV_RETURN_IF_FAILED(pGraph->QueryInterface(IID_PPV_ARGS(&m_pMediaControl)));
    OAFilterState fs = State_Running;
    QV_RETURN_IF_FAILED(m_pMediaControl->GetState(lTimeoutMs, &fs));
    // Set only after GetState has succeeded. Until then the member says stopped, which turns Stop
    // and Resume into no-ops.
    m_formerState = fs;
    return S_OK;
}

HRESULT CGraphRestart::Stop() const
{
    if (WasActive())
        QV_RETURN_IF_FAILED(m_pMediaControl->Stop());
    return S_OK;
}

HRESULT CGraphRestart::Resume() const
{
    if (m_formerState == State_Running)
        QV_RETURN_IF_FAILED(m_pMediaControl->Run());
    else if (m_formerState == State_Paused)
        QV_RETURN_IF_FAILED(m_pMediaControl->Pause());
    return S_OK;
}
