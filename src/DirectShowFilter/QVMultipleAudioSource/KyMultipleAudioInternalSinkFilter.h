// The end of a file sequence's private graph. It takes 44.1 kHz 16-bit stereo and hands each sample to a callback.
#pragma once

#include "Platform/Filters/BaseRenderer.h"
#include "Public/AudioSampleGrabber.h"

class CKyMultipleAudioInternalSinkFilter : public WithInterfaces<CBaseRenderer, IZoltAudioSampleGrabber>
{
public:
    static HRESULT Create(IBaseFilter** ppFilter);

    CKyMultipleAudioInternalSinkFilter();

    // The callback gets the samples as they come, whatever buffer size is asked for.
    STDMETHODIMP RegisterCallback(IZoltAudioSampleGrabberCallback* pCallback, LONG framesPerBuffer) override;

protected:
    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT DoRenderSample(IMediaSample* pSample) override;

private:
    std::mutex m_callbackLock; // Held during the callback.
    CComPtr<IZoltAudioSampleGrabberCallback> m_pCallback;
};
