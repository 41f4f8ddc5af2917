// The numeric properties of a media source.

#include "Media/QVPCGenericSource.h"

#include <utility>

// Reads one property under the object's lock and starts a search only when the record has neither
// a value nor a completed search behind it. A failure leaves *pValue at 0.
template <class T>
HRESULT CQVPCGenericSource::GetMetadataProperty(SourcePropertyKey key, T* pValue)
{
    if (!pValue)
        return E_POINTER;
    *pValue = 0;

    const ObjectLock lock(this);
    // The reference stays good across GetMetadata, as the records sit in a fixed array that Gather
    // fills in place.
    const SourcePropertyRecord& record = m_mapProperties[key];
    if (record.IsOpen())
        QV_RETURN_IF_FAILED(GetMetadata());
    // No value here means that the search found none. A value too large for T fails as well: a
    // duration of 2200000 s is kept as 2200000000 ms, above the LONG limit of 2147483647.
    if (!record.value || !std::in_range<T>(*record.value))
        return E_FAIL;
    *pValue = static_cast<T>(*record.value);
    return S_OK;
}

template <class T>
HRESULT CQVPCGenericSource::SetMetadataProperty(const wchar_t* setter, SourcePropertyKey key, T value)
{
    QV_LOG_INFO(L"%s ( %s )", setter, QVRuntimeLogger::DefaultStringConverter::ToString(value));
    const ObjectLock lock(this);
    // From now on the record has a value, even if it is 0, so reading it starts no search.
    m_mapProperties[key].SetByHost(value);
    return S_OK;
}

HRESULT CQVPCGenericSource::GetMetadata()
try
{
    // A failure here is only logged; it leaves the kind undecided, and the next line then answers
    // E_UNEXPECTED, as it does for folders, timelines and TV streams.
    QV_LOG_IF_FAILED(CheckSourceType());
    return m_eSourceKind == SourceKind::File ? m_mapProperties.Gather(m_bstrLocalPath, m_bstrUri) : E_UNEXPECTED;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCGenericSource::GetHostDuration(LONG* plDurationInMs)
{
    if (!plDurationInMs)
        return E_POINTER;
    *plDurationInMs = 0;
    const ObjectLock lock(this);
    // The flag is set together with a value, so this read never starts a search. The lock is taken
    // a second time inside and has to be re-entrant.
    return m_mapProperties[KeyDurationInMs].bSetByHost ? GetMetadataProperty(KeyDurationInMs, plDurationInMs) : E_FAIL;
}

STDMETHODIMP CQVPCGenericSource::GetFileFinalSize(LONGLONG* pllFinalSize)
{
    return QV_LOG_IF_FAILED(GetMetadataProperty(KeyFinalSize, pllFinalSize));
}

// Equals the final size when both come from the file, since SetSizes writes one number to both.
STDMETHODIMP CQVPCGenericSource::GetFileCurrentSize(LONGLONG* pllCurrentSize)
{
    return QV_LOG_IF_FAILED(GetMetadataProperty(KeyCurrentSize, pllCurrentSize));
}

STDMETHODIMP CQVPCGenericSource::GetDuration(LONG* plDurationInMs)
{
    return QV_LOG_IF_FAILED(GetMetadataProperty(KeyDurationInMs, plDurationInMs));
}

STDMETHODIMP CQVPCGenericSource::GetAudioSamplingRate(LONG* plSamplingRate)
{
    return QV_LOG_IF_FAILED(GetMetadataProperty(KeySamplingRate, plSamplingRate));
}

STDMETHODIMP CQVPCGenericSource::GetAudioNumberOfChannels(LONG* plNumberOfChannels)
{
    return QV_LOG_IF_FAILED(GetMetadataProperty(KeyNumberOfChannels, plNumberOfChannels));
}

STDMETHODIMP CQVPCGenericSource::GetAudioBitsPerSample(LONG* plBitsPerSample)
{
    return QV_LOG_IF_FAILED(GetMetadataProperty(KeyBitsPerSample, plBitsPerSample));
}

STDMETHODIMP CQVPCGenericSource::SetFileFinalSize(LONGLONG llFinalSize)
{
    return SetMetadataProperty(L"SetFileFinalSize", KeyFinalSize, llFinalSize);
}

STDMETHODIMP CQVPCGenericSource::SetFileCurrentSize(LONGLONG llCurrentSize)
{
    return SetMetadataProperty(L"SetFileCurrentSize", KeyCurrentSize, llCurrentSize);
}

STDMETHODIMP CQVPCGenericSource::SetDuration(LONG lDurationInMs)
{
    return SetMetadataProperty(L"SetDuration", KeyDurationInMs, lDurationInMs);
}

STDMETHODIMP CQVPCGenericSource::SetAudioSamplingRate(LONG lSamplingRate)
{
    return SetMetadataProperty(L"SetAudioSamplingRate", KeySamplingRate, lSamplingRate);
}

STDMETHODIMP CQVPCGenericSource::SetAudioNumberOfChannels(LONG lNumberOfChannels)
{
    return SetMetadataProperty(L"SetAudioNumberOfChannels", KeyNumberOfChannels, lNumberOfChannels);
}

STDMETHODIMP CQVPCGenericSource::SetAudioBitsPerSample(LONG lBitsPerSample)
{
    return SetMetadataProperty(L"SetAudioBitsPerSample", KeyBitsPerSample, lBitsPerSample);
}
