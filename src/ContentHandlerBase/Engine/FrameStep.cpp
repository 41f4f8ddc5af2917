// Stepping the paused video forward by one frame, with the sound muted until the step is over.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/VolumeRules.h"
#include "RuntimeLogger/Log.h"

STDMETHODIMP CQVPCContentHandlerDirectShowBase::FrameStepCanGoForward(VARIANT_BOOL* pbCan)
{
    QV_RETURN_IF_NULL_OUT(pbCan);
    *pbCan = VARIANT_FALSE;

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IVideoFrameStep> pFrameStep;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pFrameStep));
    const HRESULT hr = pFrameStep->CanStep(0, nullptr);
    *pbCan = ToVariantBool(hr == S_OK);
    return hr;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::FrameStepGoForward()
{
    CComPtr<IVideoFrameStep> pFrameStep;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pFrameStep));
    if (const HRESULT hrCanStep = pFrameStep->CanStep(0, nullptr); hrCanStep != S_OK)
        return hrCanStep;

    CComPtr<IBasicAudio> pBasicAudio;
    if (SUCCEEDED(GetGraphInterface(&pBasicAudio)))
        pBasicAudio->put_Volume(kSilentLevel);

    // EC_STEP_COMPLETE brings the sound back, but only a step that has begun sends it.
    const HRESULT hr = QV_LOG_IF_FAILED(pFrameStep->Step(1, nullptr));
    if (FAILED(hr))
        PutAudioVolume();
    return hr;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::FrameStepCanGoBackward(VARIANT_BOOL* pbCan)
{
    QV_RETURN_IF_NULL_OUT(pbCan);
    *pbCan = VARIANT_FALSE;
    return S_FALSE;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::FrameStepGoBackward()
{
    return E_NOTIMPL;
}

void CQVPCContentHandlerDirectShowBase::CancelFrameStep()
{
    CComPtr<IVideoFrameStep> pFrameStep;
    if (FAILED(GetGraphInterface(&pFrameStep)))
        return;
    pFrameStep->CancelStep();
    PutAudioVolume(); // A cancelled step sends no EC_STEP_COMPLETE.
}
