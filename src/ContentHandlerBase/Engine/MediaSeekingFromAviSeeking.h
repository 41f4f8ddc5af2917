// Presents a source filter's own seeking interface as IMediaSeeking.
#pragma once

#include "Outside/RateControl.h"
#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"

class CMediaSeekingFromAviSeeking : public CComObjectRootEx<CComMultiThreadModel>, public IMediaSeeking
{
public:
    BEGIN_COM_MAP(CMediaSeekingFromAviSeeking)
        COM_INTERFACE_ENTRY(IMediaSeeking)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pMarshaler)
    END_COM_MAP()

    static HRESULT Create(IAviSeeking* pInner, IUnknown** ppAdapter);
    static HRESULT CreateMediaSeeking(IAviSeeking* pInner, IMediaSeeking** ppMediaSeeking);

    HRESULT FinalConstruct();

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override;
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG llSource,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD dwCurrentFlags, LONGLONG* pStop, DWORD dwStopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double dblRate) override;
    STDMETHODIMP GetRate(double* pdblRate) override;
    STDMETHODIMP GetPreroll(LONGLONG* pllPreroll) override;

private:
    template <class Method, class... Args>
    HRESULT Forward(Method method, Args... args)
    {
        return m_pInner ? (static_cast<IAviSeeking*>(m_pInner)->*method)(args...) : E_UNEXPECTED;
    }

    CComPtr<IUnknown> m_pMarshaler;
    CComPtr<IAviSeeking> m_pInner;
};
