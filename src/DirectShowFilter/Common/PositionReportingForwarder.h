// The seeking of a pin that passes calls upstream, but can always tell the current position itself.
#pragma once

#include "Platform/Filters/SeekingForwarder.h"

// Adds AM_SEEKING_CanGetCurrentPos to whatever SeekingForwarder reports, and turns null pointers
// away before some of the calls go on. Nothing here reads the position, so the class built on this
// one must keep that promise.
template <class Base>
class PositionReportingForwarder : public SeekingForwarder<Base>
{
    using Forwarder = SeekingForwarder<Base>;

public:
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override
    {
        RETURN_IF_FAILED(ReturnValue(pCapabilities, 0u));
        const HRESULT hr = Forwarder::GetCapabilities(pCapabilities);
        if (SUCCEEDED(hr))
            *pCapabilities |= AM_SEEKING_CanGetCurrentPos;
        return hr;
    }

    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override
    {
        // Saved before the call, which may clear the bit in place. Only a flag that the caller
        // asked for is put back.
        const DWORD own = pCapabilities ? *pCapabilities & AM_SEEKING_CanGetCurrentPos : 0;
        const HRESULT hr = Forwarder::CheckCapabilities(pCapabilities);
        // S_FALSE counts as success, so the bit also returns after a partial match; the result
        // itself stays as it was.
        if (SUCCEEDED(hr))
            *pCapabilities |= own;
        return hr;
    }

    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override
    {
        return pEarliest && pLatest ? Forwarder::GetAvailable(pEarliest, pLatest) : E_POINTER;
    }

    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG source,
                                   const GUID* pSourceFormat) override
    {
        if (!pTarget || !pTargetFormat || !pSourceFormat)
            return E_POINTER;
        return Forwarder::ConvertTimeFormat(pTarget, pTargetFormat, source, pSourceFormat);
    }

protected:
    using Forwarder::Forwarder;
};
