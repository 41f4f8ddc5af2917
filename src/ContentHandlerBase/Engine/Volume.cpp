// The volume of the graph, and the ramps that the host lays over the volume setting.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/Settings/AudioLevels.h"
#include "ContentHandlerBase/Engine/VolumeRules.h"
#include "RuntimeLogger/Log.h"

using QVRuntimeLogger::DefaultStringConverter;

// The graph hands IBasicAudio's calls to the renderer under its own lock, which a stop holds until the graph has stopped,
// and a streaming thread's callback may want the setup lock meanwhile: a push under the setup lock during a stop would
// keep that stop from ending. So the levels wait, and the stop pushes them once the graph has stopped.
void CQVPCContentHandlerDirectShowBase::PushAudioLevels(IGraphBuilder* pGraph)
{
    const std::scoped_lock lock(m_setupLock);
    if (IsGraphStopping())
    {
        m_bAudioLevelsKept = true;
        return;
    }
    PutAudioVolume();
    ApplyBalance(pGraph, m_dBalance.value);
}

HRESULT CQVPCContentHandlerDirectShowBase::PutAudioVolume()
{
    const std::scoped_lock lock(m_setupLock);
    if (IsGraphStopping())
    {
        m_bAudioLevelsKept = true;
        return S_FALSE;
    }
    const double dblRampVolume = m_volumeRamp.GetVolume();
    const double dblVolume = m_dVolume.value * dblRampVolume;
    const double dblLevel = m_bMute.value ? kSilentLevel : VolumeToLevel(dblVolume);
    QV_LOG_INFO(L"Changing Volume to %.2f (log: %2f, orig: %2f, ramp: %2f))", dblVolume, dblLevel, m_dVolume.value,
                dblRampVolume);

    CComPtr<IBasicAudio> pBasicAudio;
    const HRESULT hr = GetGraphInterface(&pBasicAudio);
    return FAILED(hr) ? hr : pBasicAudio->put_Volume(static_cast<long>(dblLevel));
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetCurrentRampVolume(double* pdblRampVolume)
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL_OUT(pdblRampVolume);
    QV_LOG_OUT_PARAMETER(pdblRampVolume);
    *pdblRampVolume = m_volumeRamp.GetVolume();
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::SetCurrentRampVolume(double dblRampVolume)
try
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"SetCurrentRampVolume (%s)", DefaultStringConverter::ToString(dblRampVolume));
    QV_RETURN_IF_FALSE((dblRampVolume >= 0.0) && (dblRampVolume <= 1.0), E_INVALIDARG);
    m_volumeRamp.SetVolume(dblRampVolume);
    ApplySettings();
    TellRendererOrders();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerDirectShowBase::RampToVolume(double dblTargetRampVolume, LONGLONG llRampDuration)
try
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"RampToVolume (%s, %I64d)", DefaultStringConverter::ToString(dblTargetRampVolume), llRampDuration);
    QV_RETURN_IF_FALSE((dblTargetRampVolume >= 0.0) && (dblTargetRampVolume <= 1.0), E_INVALIDARG);
    QV_RETURN_IF_FALSE(llRampDuration > 0, E_INVALIDARG);
    QV_RETURN_IF_FALSE(llRampDuration <= kMaxRampDuration, E_INVALIDARG);
    m_volumeRamp.StartVolumeRamp(dblTargetRampVolume, llRampDuration);
    return S_OK;
}
QV_CATCH_RETURN()

void CQVPCContentHandlerDirectShowBase::StepVolumeRamp()
{
    if (m_volumeRamp.Step())
    {
        ApplySettings();
        TellRendererOrders();
    }
}
