// Carries signals to one event queue of the host: in firing order, on a thread of its own, so that firing never waits
// for the host. Destroying the helper delivers what is queued and waits for that thread.
#pragma once

#include "ContentHandlerBase/WorkQueueThread.h"
#include "Platform/Com/GITPtr.h"
#include "Public/Events.h"

#include <string>

class CQVPCSignalHelper
{
public:
    CQVPCSignalHelper();

    // A sender that is null or cannot be registered leaves the events without one.
    HRESULT Start(IQVCFEventQueue* pQueue, IQVCFEventSender* pSender);
    HRESULT FireSignal(const wchar_t* pszName, const VARIANT& vValue1, const VARIANT& vValue2);
    // The caller is the host, inside the PushEvent that the helper's thread is waiting for.
    bool IsDeliveringToCaller() const { return m_thread.IsCaller(); }

private:
    struct Signal
    {
        std::wstring name;
        CComVariant vValue1;
        CComVariant vValue2;
    };

    HRESULT Dispatch(const Signal& signal);

    CGITPtr<IQVCFEventQueue> m_queue;
    CGITPtr<IQVCFEventSender> m_sender;
    CWorkQueueThread<Signal> m_thread; // Last, so that it ends before the two above are revoked.
};
