#include "Platform/Filters/MediaSample.h"

#include "Platform/Filters/MediaType.h"

#include <utility>

CMediaSample::~CMediaSample()
{
    DeleteMediaType(m_pType);
}

void CMediaSample::HandOut(LONG size)
{
    m_size = size;
    m_actual = size;
    m_start = m_stop = m_mediaStart = m_mediaStop = 0;
    m_bTime = m_bStop = m_bMediaTime = m_bSyncPoint = m_bPreroll = m_bDiscontinuity = false;
    DeleteMediaType(std::exchange(m_pType, nullptr));
    m_references = 1;
}

STDMETHODIMP CMediaSample::QueryInterface(REFIID iid, void** ppObject)
{
    if (!ppObject)
        return E_POINTER;
    if (iid != IID_IUnknown && iid != IID_IMediaSample)
    {
        *ppObject = nullptr;
        return E_NOINTERFACE;
    }
    *ppObject = static_cast<IMediaSample*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CMediaSample::Release()
{
    const ULONG references = --m_references;
    if (references == 0)
        GiveBack();
    return references;
}

STDMETHODIMP CMediaSample::GetPointer(BYTE** ppBuffer)
{
    if (!ppBuffer)
        return E_POINTER;
    *ppBuffer = m_pBuffer;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetTime(REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd)
{
    if (!pStart || !pEnd)
        return E_POINTER;
    if (!m_bTime)
        return VFW_E_SAMPLE_TIME_NOT_SET;
    *pStart = m_start;
    *pEnd = m_bStop ? m_stop : m_start + 1;
    return m_bStop ? S_OK : VFW_S_NO_STOP_TIME;
}

STDMETHODIMP CMediaSample::SetTime(REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd)
{
    m_bTime = pStart != nullptr;
    m_bStop = m_bTime && pEnd;
    m_start = m_bTime ? *pStart : 0;
    m_stop = m_bStop ? *pEnd : 0;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetActualDataLength(LONG length)
{
    if (length < 0 || length > m_size)
        return VFW_E_BUFFER_OVERFLOW;
    m_actual = length;
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaType(AM_MEDIA_TYPE** ppType)
{
    if (!ppType)
        return E_POINTER;
    *ppType = nullptr;
    if (!m_pType)
        return S_FALSE;
    *ppType = CreateMediaType(m_pType);
    return *ppType ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMediaSample::SetMediaType(AM_MEDIA_TYPE* pType)
{
    AM_MEDIA_TYPE* pCopy = nullptr;
    if (pType && !(pCopy = CreateMediaType(pType)))
        return E_OUTOFMEMORY;
    DeleteMediaType(std::exchange(m_pType, pCopy));
    return S_OK;
}

STDMETHODIMP CMediaSample::GetMediaTime(LONGLONG* pStart, LONGLONG* pEnd)
{
    if (!pStart || !pEnd)
        return E_POINTER;
    if (!m_bMediaTime)
        return VFW_E_MEDIA_TIME_NOT_SET;
    *pStart = m_mediaStart;
    *pEnd = m_mediaStop;
    return S_OK;
}

STDMETHODIMP CMediaSample::SetMediaTime(LONGLONG* pStart, LONGLONG* pEnd)
{
    m_bMediaTime = pStart && pEnd;
    m_mediaStart = m_bMediaTime ? *pStart : 0;
    m_mediaStop = m_bMediaTime ? *pEnd : 0;
    return S_OK;
}
