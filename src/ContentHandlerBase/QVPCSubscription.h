// The object that the host holds for a time event. It runs the engine's unregistration exactly once: at Unsubscribe,
// or at its final release.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/Subscription.h"

#include <atomic>
#include <functional>

class CQVPCSubscription : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCSubscription
{
public:
    // Bound through the handler's CHandlerLink, because the subscription may outlive the handler.
    using UnsubscribeCall = std::function<HRESULT()>;

    static HRESULT CreateSubscription(const UnsubscribeCall& call, CQVPCSubscription** ppSubscription);

    explicit CQVPCSubscription(UnsubscribeCall call) : m_call(std::move(call)) {}
    void FinalRelease();

    BEGIN_COM_MAP(CQVPCSubscription)
        COM_INTERFACE_ENTRY(IQVPCSubscription)
    END_COM_MAP()

    STDMETHODIMP Unsubscribe() override;

private:
    const UnsubscribeCall m_call;
    std::atomic<bool> m_bActive = true;
};
