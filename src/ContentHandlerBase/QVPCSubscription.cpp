#include "ContentHandlerBase/QVPCSubscription.h"

#include "RuntimeLogger/Log.h"

HRESULT CQVPCSubscription::CreateSubscription(const UnsubscribeCall& call, CQVPCSubscription** ppSubscription)
try
{
    if (!ppSubscription)
        return E_POINTER;

    *ppSubscription = nullptr;
    return CreateComObject(ppSubscription, call);
}
QV_CATCH_RETURN()

void CQVPCSubscription::FinalRelease()
{
    if (m_bActive)
        QV_LOG_WARNING(L"The event subscription was not unsubscribed actively");
    Unsubscribe();
}

STDMETHODIMP CQVPCSubscription::Unsubscribe()
try
{
    return m_bActive.exchange(false) && m_call ? m_call() : S_OK;
}
QV_CATCH_RETURN()
