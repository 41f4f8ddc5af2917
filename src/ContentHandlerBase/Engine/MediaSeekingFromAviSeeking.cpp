#include "ContentHandlerBase/Engine/MediaSeekingFromAviSeeking.h"

#include "RuntimeLogger/Log.h"

HRESULT CMediaSeekingFromAviSeeking::Create(IAviSeeking* pInner, IUnknown** ppAdapter)
{
    QV_RETURN_IF_NULL_OUT(ppAdapter);
    *ppAdapter = nullptr;
    QV_RETURN_IF_NULL(pInner);

    CComPtr<CMediaSeekingFromAviSeeking> pAdapter;
    QV_RETURN_IF_FAILED(CreateComObject(&pAdapter));
    pAdapter->m_pInner = pInner;
    return pAdapter.QueryInterface(ppAdapter);
}

HRESULT CMediaSeekingFromAviSeeking::CreateMediaSeeking(IAviSeeking* pInner, IMediaSeeking** ppMediaSeeking)
{
    QV_RETURN_IF_NULL_OUT(ppMediaSeeking);
    *ppMediaSeeking = nullptr;

    CComPtr<IUnknown> pAdapter;
    QV_RETURN_IF_FAILED(Create(pInner, &pAdapter));
    return pAdapter.QueryInterface(ppMediaSeeking);
}

HRESULT CMediaSeekingFromAviSeeking::FinalConstruct()
{
    return CoCreateFreeThreadedMarshaler(GetUnknown(), &m_pMarshaler);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetCapabilities(DWORD* pCapabilities)
{
    return Forward(&IAviSeeking::GetCapabilities, pCapabilities);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::CheckCapabilities(DWORD* pCapabilities)
{
    return Forward(&IAviSeeking::CheckCapabilities, pCapabilities);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::IsFormatSupported(const GUID* pFormat)
{
    return Forward(&IAviSeeking::IsFormatSupported, pFormat);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::QueryPreferredFormat(GUID* pFormat)
{
    return Forward(&IAviSeeking::QueryPreferredFormat, pFormat);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetTimeFormat(GUID* pFormat)
{
    return Forward(&IAviSeeking::GetTimeFormat, pFormat);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::IsUsingTimeFormat(const GUID* pFormat)
{
    return Forward(&IAviSeeking::IsUsingTimeFormat, pFormat);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::SetTimeFormat(const GUID* pFormat)
{
    return Forward(&IAviSeeking::SetTimeFormat, pFormat);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetDuration(LONGLONG* pDuration)
{
    return Forward(&IAviSeeking::GetDuration, pDuration);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetStopPosition(LONGLONG* pStop)
{
    return Forward(&IAviSeeking::GetStopPosition, pStop);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetCurrentPosition(LONGLONG* pCurrent)
{
    return Forward(&IAviSeeking::GetCurrentPosition, pCurrent);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat,
                                                            LONGLONG llSource, const GUID* pSourceFormat)
{
    return Forward(&IAviSeeking::ConvertTimeFormat, pTarget, pTargetFormat, llSource, pSourceFormat);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop,
                                                       DWORD dwStopFlags)
{
    return Forward(&IAviSeeking::SetPositions, pCurrent, dwCurrentFlags, pStop, dwStopFlags);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    return Forward(&IAviSeeking::GetPositions, pCurrent, pStop);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    return Forward(&IAviSeeking::GetAvailable, pEarliest, pLatest);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::SetRate(double dblRate)
{
    return Forward(&IAviSeeking::SetRate, dblRate);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetRate(double* pdblRate)
{
    return Forward(&IAviSeeking::GetRate, pdblRate);
}

STDMETHODIMP CMediaSeekingFromAviSeeking::GetPreroll(LONGLONG* pllPreroll)
{
    return Forward(&IAviSeeking::GetPreroll, pllPreroll);
}
