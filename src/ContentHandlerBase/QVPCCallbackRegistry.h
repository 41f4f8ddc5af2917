// The host's callbacks for an editing engine's reports: the latest registration of each type, under a running id.
// Callbacks are called outside the lock, so they may register and unregister.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/CallbackRegistry.h"

#include <array>
#include <mutex>

class CQVPCCallbackRegistry
{
public:
    virtual ~CQVPCCallbackRegistry() = default;

    HRESULT RegisterCallback(const VARIANT& varCallback, long* plRegisterId);
    HRESULT UnregisterCallback(long lRegisterId);
    void UnregisterAllCallbacks();

    void CallEditingEngineErrorCallback(long lEventCode, BSTR bstrFileName, const GUID& guidContent, long lStreamId,
                                        BSTR bstrDescription, long* plAnswer);
    // The caller presets the answer; the host may replace it.
    void CallEditingEngineEventCallback(BSTR bstrEventName, BSTR bstrFileName, const GUID& guidContent, long lStreamId,
                                        BSTR bstrDescription, BSTR* pbstrAnswer);

private:
    struct Registration
    {
        const wchar_t* const pszType;
        const IID& iid;
        long lId = 0;
        CComPtr<IUnknown> pCallback = {};
    };

    template <class Interface>
    CComPtr<Interface> FindCallback();

    std::recursive_mutex m_lock; // Guards the two members below.
    long m_lNextId = 1;
    std::array<Registration, 2> m_registrations = {{
        {L"QVPCCallbackType_EditingEngineErrorOld", __uuidof(IQVPCCallbackEditingEngineError)},
        {L"QVPCCallbackType_EditingEngineEvent", __uuidof(IQVPCEditingEngineEventCallback)},
    }};
};
