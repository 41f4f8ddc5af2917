#include "DirectShowFilter/QVMultipleAudioSource/KyMultipleAudioSourceFilter.h"

namespace
{

HRESULT StoreIfPositive(std::atomic<LONG>& target, LONG value)
{
    if (value <= 0)
        return E_INVALIDARG;
    target = value;
    return S_OK;
}

} // namespace

HRESULT CKyMultipleAudioSourceFilter::CreateMultipleAudioSource(IBaseFilter** ppFilter)
{
    return CreateUnknown<CKyMultipleAudioSourceFilter>(ppFilter);
}

CKyMultipleAudioSourceFilter::CKyMultipleAudioSourceFilter()
    : WithInterfaces(CLSID_KyMultipleAudioSourceFilter), m_pin(AddPin<CKyMultipleAudioSourcePin>(*this))
{
}

STDMETHODIMP CKyMultipleAudioSourceFilter::AppendDirectoryEntry(IUnknown* pDirectory, LPCWSTR entryId)
{
    return m_pin.Sequence().AppendDirectoryEntry(pDirectory, entryId);
}

STDMETHODIMP CKyMultipleAudioSourceFilter::SkipToNext()
{
    m_pin.Sequence().SkipToNext();
    return S_OK;
}

STDMETHODIMP CKyMultipleAudioSourceFilter::EnableCrossfade(VARIANT_BOOL enable)
{
    m_pin.Sequence().EnableCrossfade(enable != VARIANT_FALSE);
    return S_OK;
}

STDMETHODIMP CKyMultipleAudioSourceFilter::GetCurrentInformation(BSTR key, VARIANT* pValue)
{
    return m_pin.Sequence().GetCurrentInformation(key, pValue);
}

STDMETHODIMP CKyMultipleAudioSourceFilter::SetStopPosition(LONGLONG stop)
{
    m_pin.SetStopPosition(stop);
    return S_OK;
}

STDMETHODIMP CKyMultipleAudioSourceFilter::OpenStream(IStream* pStream, const AM_MEDIA_TYPE*)
{
    if (!pStream)
        return E_POINTER;

    CComPtr<IQVPCAudioSampleSequenceFactory> pFactory;
    CComPtr<IQVMAAudioSampleSequence> pSequence;
    RETURN_IF_FAILED(pFactory.CoCreateInstance(CLSID_QVPCAudioSampleSequenceFactory));
    RETURN_IF_FAILED(pFactory->CreatePCMAudioSequence(pStream, m_sampleRate, m_channels, m_bitsPerSample,
                                                      QVMAPCMBigEndian, &pSequence));
    return SetSequence(pSequence);
}

STDMETHODIMP CKyMultipleAudioSourceFilter::SetChannels(LONG channels)
{
    return StoreIfPositive(m_channels, channels);
}

STDMETHODIMP CKyMultipleAudioSourceFilter::SetSampleRate(LONG sampleRate)
{
    return StoreIfPositive(m_sampleRate, sampleRate);
}

STDMETHODIMP CKyMultipleAudioSourceFilter::SetBitsPerSample(LONG bits)
{
    return StoreIfPositive(m_bitsPerSample, bits);
}

STDMETHODIMP CKyMultipleAudioSourceFilter::PauseDataFlow()
{
    m_pin.Gate().Pause();
    return S_OK;
}

STDMETHODIMP CKyMultipleAudioSourceFilter::ResumeDataFlow()
{
    m_pin.Gate().Resume();
    return S_OK;
}
