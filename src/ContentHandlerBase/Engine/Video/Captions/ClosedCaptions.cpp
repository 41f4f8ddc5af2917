/*
 * Links a handler to the caption decoder, which it finds through the host's filter cache. Watch
 * registers a callback that leads to OnClosedCaptionChanged and so to a signal of the host;
 * StopWatching cuts that path. CreateClosedCaptionControl works independently of watching and
 * looks the decoder up anew.
 */
#include "ContentHandlerBase/Engine/Video/Captions/ClosedCaptions.h"

#include "ContentHandlerBase/Engine/Video/Captions/ClosedCaptionControl.h"
#include "Public/Ids/Signals.h"
#include "RuntimeLogger/Log.h"

HRESULT CClosedCaptions::Watch()
{
    // Watching again replaces the earlier callback, so a change is not signalled through both.
    StopWatching();
    CComPtr<IKyClosedCaptionService> pClosedCaptionService;
    if (FAILED(m_host.cache.FindFilterInterface(&pClosedCaptionService)))
        return S_FALSE;

    const auto onChanged = [this] { return OnClosedCaptionChanged(); };
    CComPtr<CQVClosedCaptionCallback> pCCCallback;
    QV_RETURN_IF_FAILED_AS("call",
                           "CQVClosedCaptionCallback::CreateClosedCaptionCallback( "
                           "boost::bind(&CQVPCContentHandlerDirectShowBase::OnClosedCaptionChanged, this), "
                           "&pCCCallback)",
                           CQVClosedCaptionCallback::CreateClosedCaptionCallback(onChanged, &pCCCallback));
    // Kept before it is registered, so that StopWatching can detach it even if AddCallback fails.
    m_pCallback = pCCCallback;
    QV_RETURN_IF_FAILED(pClosedCaptionService->AddCallback(pCCCallback));
    return S_OK;
}

void CClosedCaptions::StopWatching()
{
    // The decoder was given the callback too, so dropping this reference need not end it. Its
    // lambda holds a plain this, hence the detaching first.
    if (m_pCallback)
        m_pCallback->Detach();
    m_pCallback.Release();
}

HRESULT CClosedCaptions::CreateClosedCaptionControl(IUnknown** ppUnk) const
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(ppUnk);
    *ppUnk = nullptr;

    CComPtr<IKyClosedCaptionService> pClosedCaptionService;
    // A missing decoder is a failure here, whereas Watch answers it with S_FALSE. It is stored in
    // hr for the logger that runs on exit.
    if (FAILED(hr = m_host.cache.FindFilterInterface(&pClosedCaptionService)))
        return hr;

    CComPtr<IBaseFilter> pFilter;
    QV_RETURN_IF_FAILED(pClosedCaptionService.QueryInterface(&pFilter));
    CComPtr<IQVPCRTClosedCaptionControl> pClosedCaptionControl;
    QV_RETURN_IF_FAILED(CQVPCClosedCaptionControl::CreateClosedCaptionControl(pFilter, &pClosedCaptionControl));
    QV_RETURN_IF_FAILED(pClosedCaptionControl.QueryInterface(ppUnk));
    return S_OK;
}

HRESULT CClosedCaptions::OnClosedCaptionChanged() const
{
    m_host.fireSimpleSignal(QVPC::Signal::ClosedCaption);
    return S_OK;
}
