// IMediaSeeking for an object that does not seek itself, but asks the filter in front of it.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Platform/Filters/Unknown.h"

template <class Base>
class SeekingForwarder : public WithInterfaces<Base, IMediaSeeking>
{
public:
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override
    {
        return ForwardChecked(&IMediaSeeking::GetCapabilities, pCapabilities);
    }
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override
    {
        return ForwardChecked(&IMediaSeeking::CheckCapabilities, pCapabilities);
    }
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override
    {
        return ForwardChecked(&IMediaSeeking::IsFormatSupported, pFormat);
    }
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override
    {
        return ForwardChecked(&IMediaSeeking::QueryPreferredFormat, pFormat);
    }
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override
    {
        return ForwardChecked(&IMediaSeeking::GetTimeFormat, pFormat);
    }
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override
    {
        return ForwardChecked(&IMediaSeeking::IsUsingTimeFormat, pFormat);
    }
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override
    {
        return ForwardChecked(&IMediaSeeking::SetTimeFormat, pFormat);
    }
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override
    {
        return ForwardChecked(&IMediaSeeking::GetDuration, pDuration);
    }
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override
    {
        return ForwardChecked(&IMediaSeeking::GetStopPosition, pStop);
    }
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override
    {
        return ForwardChecked(&IMediaSeeking::GetCurrentPosition, pCurrent);
    }
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG source,
                                   const GUID* pSourceFormat) override
    {
        return Forward(&IMediaSeeking::ConvertTimeFormat, pTarget, pTargetFormat, source, pSourceFormat);
    }
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags) override
    {
        return Forward(&IMediaSeeking::SetPositions, pCurrent, currentFlags, pStop, stopFlags);
    }
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override
    {
        return Forward(&IMediaSeeking::GetPositions, pCurrent, pStop);
    }
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override
    {
        return Forward(&IMediaSeeking::GetAvailable, pEarliest, pLatest);
    }
    STDMETHODIMP SetRate(double rate) override { return Forward(&IMediaSeeking::SetRate, rate); }
    STDMETHODIMP GetRate(double* pRate) override { return ForwardChecked(&IMediaSeeking::GetRate, pRate); }
    STDMETHODIMP GetPreroll(LONGLONG* pPreroll) override
    {
        return ForwardChecked(&IMediaSeeking::GetPreroll, pPreroll);
    }

protected:
    using WithInterfaces<Base, IMediaSeeking>::WithInterfaces;

    // Asked anew for every call; its failure is the call's result.
    virtual HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) = 0;

private:
    template <class Method, class... Arguments>
    HRESULT Forward(Method method, Arguments... arguments)
    {
        CComPtr<IMediaSeeking> pSeeking;
        RETURN_IF_FAILED(GetUpstreamSeeking(&pSeeking));
        return (static_cast<IMediaSeeking*>(pSeeking)->*method)(arguments...);
    }

    template <class Method, class Value>
    HRESULT ForwardChecked(Method method, Value* pValue)
    {
        return pValue ? Forward(method, pValue) : E_POINTER;
    }
};
