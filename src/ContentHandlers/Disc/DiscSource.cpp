/*
 * Queries a source for optional disc interfaces, and turns a missing interface into an ordinary
 * negative answer.
 */
#include "ContentHandlers/Disc/DiscSource.h"

HRESULT DiscSource::GetDiscType(IQVPCMediaSource* pSource, LONG& lDiscType)
{
    const CComQIPtr<IQVPCDiscSource> pDiscSource(pSource);
    const HRESULT hr = pDiscSource ? pDiscSource->GetDiscType(&lDiscType) : E_NOINTERFACE;
    // Overwrites whatever the source may have stored before it failed.
    if (FAILED(hr))
        lDiscType = QVPC_DISC_UNKNOWN;
    return hr;
}

bool DiscSource::WantsDirectAccess(IQVPCMediaSource* pSource)
{
    const CComQIPtr<IQVPCDiscSourceDirectAccess> pAccess(pSource);
    VARIANT_BOOL bDirectAccess = VARIANT_FALSE;
    return pAccess && SUCCEEDED(pAccess->get_DirectAccess(&bDirectAccess)) && bDirectAccess;
}
