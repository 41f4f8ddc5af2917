// Receives the closed-caption decoder's reports of changed services. The decoder may outlive the handler, because a
// control in the host's hands keeps it alive, so the handler detaches the callback when its graph ends.
#pragma once

#include "Outside/ClosedCaptionDecoder.h"
#include "Platform/Com/Com.h"

#include <functional>

class CQVClosedCaptionCallback : public CComObjectRootEx<CComMultiThreadModel>, public IKyClosedCaptionServiceCallback
{
public:
    using BoundCall = std::function<HRESULT()>;

    BEGIN_COM_MAP(CQVClosedCaptionCallback)
        COM_INTERFACE_ENTRY(IKyClosedCaptionServiceCallback)
    END_COM_MAP()

    static HRESULT CreateClosedCaptionCallback(BoundCall call, CQVClosedCaptionCallback** ppCallback);

    // Waits for a report in progress; later reports do nothing.
    void Detach();

    STDMETHODIMP OnServicesChanged(long, long) override;
    STDMETHODIMP OnCurrentServiceChanged(long, long) override;

private:
    HRESULT Report();

    BoundCall m_call; // Guarded by the object lock.
};
