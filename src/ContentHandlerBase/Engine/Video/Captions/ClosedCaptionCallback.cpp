/*
 * Turns both kinds of decoder report into the same bound call, whose arguments are dropped, until
 * Detach empties it.
 */
#include "ContentHandlerBase/Engine/Video/Captions/ClosedCaptionCallback.h"

#include "RuntimeLogger/Log.h"

HRESULT CQVClosedCaptionCallback::CreateClosedCaptionCallback(BoundCall call, CQVClosedCaptionCallback** ppCallback)
{
    QV_RETURN_IF_NULL_OUT(ppCallback);
    *ppCallback = nullptr;

    CComPtr<CQVClosedCaptionCallback> pCallback;
    QV_RETURN_IF_FAILED(CreateComObject(&pCallback));
    pCallback->m_call = std::move(call);
    *ppCallback = pCallback.Detach();
    return S_OK;
}

void CQVClosedCaptionCallback::Detach()
{
    const ObjectLock lock(this);
    m_call = nullptr;
}

STDMETHODIMP CQVClosedCaptionCallback::OnServicesChanged(long, long)
{
    return Report();
}

STDMETHODIMP CQVClosedCaptionCallback::OnCurrentServiceChanged(long, long)
{
    return Report();
}

HRESULT CQVClosedCaptionCallback::Report()
try
{
    // Held during the call itself, which is what makes Detach on another thread wait. Once
    // detached, a report answers S_OK, so the decoder sees no failure.
    const ObjectLock lock(this);
    return m_call ? m_call() : S_OK;
}
QV_CATCH_RETURN()
