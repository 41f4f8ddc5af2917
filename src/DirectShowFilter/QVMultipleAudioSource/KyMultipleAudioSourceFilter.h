// The source filter that plays an audio sample sequence: the host's own, a live one to which it appends files, or one
// that it makes over a stream of raw PCM. The work is its pin's.
#pragma once

#include "DirectShowFilter/QVMultipleAudioSource/KyMultipleAudioSourcePin.h"
#include "Outside/SourceFilters.h"
#include "Public/AudioSampleFormat.h"
#include "Public/CustomFileWriter.h"

class CKyMultipleAudioSourceFilter
    : public WithInterfaces<CSource, IKyMultipleAudioSource2, IZoltIStreamFileSource, IQVMAAudioSampleFormat,
                            IQVMAPlaybackRate, IQVMAWorkOrderConfig, IDataFlowControl>
{
public:
    static HRESULT CreateMultipleAudioSource(IBaseFilter** ppFilter);

    CKyMultipleAudioSourceFilter();

    // IKyMultipleAudioSource2
    STDMETHODIMP AppendUri(LPCWSTR uri) override { return m_pin.Sequence().AppendUri(uri); }
    STDMETHODIMP AppendDirectoryEntry(IUnknown* pDirectory, LPCWSTR entryId) override;
    STDMETHODIMP ClearSequences() override { return m_pin.Sequence().Clear(); }
    STDMETHODIMP GetSequenceCount(LONG* pCount) override { return m_pin.Sequence().GetCount(pCount); }
    STDMETHODIMP SkipToNext() override;
    STDMETHODIMP EnableCrossfade(VARIANT_BOOL enable) override;
    STDMETHODIMP GetCurrentInformation(BSTR key, VARIANT* pValue) override;
    STDMETHODIMP FinishPlayback() override { return m_pin.Sequence().Finish(); }
    STDMETHODIMP SetStopPosition(LONGLONG stop) override;
    STDMETHODIMP SetSequence(IQVMAAudioSampleSequence* pSequence) override { return m_pin.Sequence().Set(pSequence); }

    // IZoltIStreamFileSource. The stream is big-endian, in the format that has been set by then.
    STDMETHODIMP OpenStream(IStream* pStream, const AM_MEDIA_TYPE* pMediaType) override;

    // IQVMAAudioSampleFormat
    STDMETHODIMP SetChannels(LONG channels) override;
    STDMETHODIMP GetChannels(LONG* pChannels) override { return ReturnValue(pChannels, m_channels.load()); }
    STDMETHODIMP SetSampleRate(LONG sampleRate) override;
    STDMETHODIMP GetSampleRate(LONG* pSampleRate) override { return ReturnValue(pSampleRate, m_sampleRate.load()); }
    STDMETHODIMP SetBitsPerSample(LONG bits) override;
    STDMETHODIMP GetBitsPerSample(LONG* pBits) override { return ReturnValue(pBits, m_bitsPerSample.load()); }

    // IQVMAPlaybackRate
    STDMETHODIMP SetPlaybackRate(double rate) override { return m_pin.ChangeRate(rate, 1.0); }
    STDMETHODIMP GetPlaybackRate(double* pRate) override { return m_pin.GetRate(pRate); }

    // IQVMAWorkOrderConfig
    STDMETHODIMP SetWorkOrder(IUnknown* pWorkOrder) override { return m_pin.WorkOrder().Set(pWorkOrder); }

    // IDataFlowControl
    STDMETHODIMP PauseDataFlow() override;
    STDMETHODIMP ResumeDataFlow() override;

private:
    CKyMultipleAudioSourcePin& m_pin;
    std::atomic<LONG> m_sampleRate = kDefaultSequenceFormat.sampleRate;
    std::atomic<LONG> m_channels = kDefaultSequenceFormat.channels;
    std::atomic<LONG> m_bitsPerSample = kDefaultSequenceFormat.bitsPerSample;
};
