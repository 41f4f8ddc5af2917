// A content handler's way to its host: the signal helper for the current event queue, if there is one. Any thread may
// fire while another replaces the helper.
#pragma once

#include "ContentHandlerBase/Signals/QVPCSignalHelper.h"

#include <memory>
#include <mutex>

class CSignalChannel
{
public:
    ~CSignalChannel();

    // These two wait until the old queue has received its signals, and the host may call back meanwhile: the caller
    // must hold no lock. A failure leaves the old queue connected.
    HRESULT Connect(IQVCFEventQueue* pQueue, IQVCFEventSender* pSender);
    void Disconnect();

    // S_FALSE when there is no queue.
    HRESULT Fire(const wchar_t* pszName, const VARIANT& vValue1, const VARIANT& vValue2);

private:
    void Replace(std::unique_ptr<CQVPCSignalHelper> pHelper);

    std::mutex m_lock;
    std::unique_ptr<CQVPCSignalHelper> m_pHelper;
};
