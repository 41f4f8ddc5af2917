// Pushes the graph settings that have changed into the graph.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

HRESULT CQVPCContentHandlerDirectShowBase::ApplySettings()
{
    const std::scoped_lock lock(m_setupLock);
    if (!m_graph.Exists())
        return E_POINTER;
    const bool bRampChanged = m_volumeRamp.TakeChange();
    if (TakeChanges(m_dVolume, m_bMute) || bRampChanged)
        PutAudioVolume();
    return S_OK;
}
