// Subscriptions to the moments at which playback passes a media time.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/QVPCSubscription.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

// Registers the event first, then wraps its removal in a subscription object for the host. Each
// time playback passes the time stamp, the host gets a signal with the given event name, the cause
// and its user data.
STDMETHODIMP CQVPCContentHandlerDirectShowBase::SubscribeForTimeEventNotification(LONGLONG llTimeStamp,
                                                                                  BSTR bstrEventName, LONG lFlags,
                                                                                  VARIANT* pvUserData,
                                                                                  IQVPCSubscription** ppSubscription)
try
{
    QV_PROFILE_METHOD();
    QV_TRACE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_LOG_INFO(L"SubscribeForTimeEventNotification( %I64d, %s, %d, pvUserData, ppSubscription)", llTimeStamp,
                bstrEventName ? bstrEventName : L"<invalid event name>", lFlags);
    // Cleared ahead of the argument checks, so the caller finds null after a rejected argument
    // too.
    if (ppSubscription)
        *ppSubscription = nullptr;
    QV_RETURN_IF_FALSE(llTimeStamp >= 0, E_INVALIDARG);
    QV_RETURN_IF_FALSE(!::IsEmptyString(bstrEventName), E_INVALIDARG);
    QV_RETURN_IF_NULL_OUT(ppSubscription);

    // The name is copied because the BSTR belongs to the caller and the signal fires long after
    // this call.
    const auto fire = [this, name = std::wstring(bstrEventName)](const VARIANT& vCause, const VARIANT& vUserData) {
        FireSignal(name, vCause, vUserData);
    };
    const LONGLONG llCookie = RegisterTimeNotification(llTimeStamp, lFlags, pvUserData, fire);
    // Undoes the registration on an early return or an exception; otherwise signals would go on
    // with no subscription to end them.
    ScopeExit unregister([&] { UnregisterTimeNotification(llCookie); });

    const auto unsubscribe =
        m_subscriptionLink.Bind([this, llCookie] { return UnregisterTimeNotification(llCookie); }, S_OK);
    CComPtr<CQVPCSubscription> pSubscription;
    QV_RETURN_IF_FAILED_AS("call",
                           "CQVPCSubscription::CreateSubscription(boost::bind(&CQVPCContentHandlerDirectShowBase::"
                           "UnregisterTimeNotification, this, llCookie), &pSubscription)",
                           CQVPCSubscription::CreateSubscription(unsubscribe, &pSubscription));
    QV_RETURN_IF_FAILED(pSubscription.QueryInterface(ppSubscription));
    // From here on the host's subscription is in charge of the removal.
    unregister.Dismiss();
    return S_OK;
}
QV_CATCH_RETURN()

LONGLONG CQVPCContentHandlerDirectShowBase::RegisterTimeNotification(LONGLONG llTime, LONG lFlags,
                                                                     const VARIANT* pvUserData,
                                                                     CTimeEventTable::Callback callback)
{
    // CComVariant makes a copy of its own, so the caller may clear its VARIANT afterwards; a null
    // pointer becomes VT_EMPTY.
    return m_timeEvents.Register(llTime, lFlags, pvUserData ? CComVariant(*pvUserData) : CComVariant(),
                                 std::move(callback));
}

// Succeeds for an unknown cookie too, so ending a subscription whose event a seek has already
// removed is no error.
HRESULT CQVPCContentHandlerDirectShowBase::UnregisterTimeNotification(LONGLONG llCookie)
{
    m_timeEvents.Unregister(llCookie);
    return S_OK;
}
