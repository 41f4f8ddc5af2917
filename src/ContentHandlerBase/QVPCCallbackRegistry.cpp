/*
 * Holds one slot for each callback type and fills it by asking a registered object which of the
 * interfaces it offers. The calls to the host look up their slot through FindCallback, which takes
 * a reference under the lock and lets it go before the host is called. Registration and removal
 * work on the same slots, so a callback removed during a call stays alive until that call returns.
 */
#include "ContentHandlerBase/QVPCCallbackRegistry.h"

#include "RuntimeLogger/Log.h"

#include <algorithm>

HRESULT CQVPCCallbackRegistry::RegisterCallback(const VARIANT& varCallback, long* plRegisterId)
{
    if (!plRegisterId)
        return E_POINTER;
    *plRegisterId = 0;
    if ((varCallback.vt != VT_UNKNOWN && varCallback.vt != VT_DISPATCH) || !varCallback.punkVal)
        return E_POINTER;

    // The id is drawn before the object is tested, so an object that offers neither interface uses
    // one up too.
    const std::scoped_lock lock(m_lock);
    *plRegisterId = m_lNextId++;

    HRESULT hr = HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
    // An object that offers both interfaces fills both slots under the same id, and one
    // UnregisterCallback empties both.
    for (Registration& registration : m_registrations)
    {
        CComPtr<IUnknown> pAnswer;
        if (FAILED(varCallback.punkVal->QueryInterface(registration.iid, reinterpret_cast<void**>(&pAnswer))))
            continue;

        registration.lId = *plRegisterId;
        // Replaces and releases an earlier callback of this type; its id then no longer matches
        // this slot. The plain IUnknown is kept, and FindCallback asks for the interface again.
        registration.pCallback = varCallback.punkVal;
        QV_LOG_INFO(L"RegisterId = %d, %s", registration.lId, registration.pszType);
        hr = S_OK;
    }
    return hr;
}

HRESULT CQVPCCallbackRegistry::UnregisterCallback(long lRegisterId)
{
    const std::scoped_lock lock(m_lock);

    bool bRemoved = false;
    for (Registration& registration : m_registrations)
    {
        // The id stays in the slot after a release, so the pointer must be tested as well.
        if (registration.pCallback && registration.lId == lRegisterId)
        {
            registration.pCallback.Release();
            bRemoved = true;
        }
    }
    if (bRemoved)
        QV_LOG_INFO(L"RegisterId = %d", lRegisterId);
    // An unknown or already removed id also succeeds.
    return S_OK;
}

void CQVPCCallbackRegistry::UnregisterAllCallbacks()
{
    const std::scoped_lock lock(m_lock);
    for (Registration& registration : m_registrations)
        registration.pCallback.Release();
}

template <class Interface>
CComPtr<Interface> CQVPCCallbackRegistry::FindCallback()
{
    CComPtr<IUnknown> pObject;
    {
        const std::scoped_lock lock(m_lock);
        // The result is used without a test for the end, since both types asked for below have a
        // slot. A new type needs its entry in m_registrations first.
        pObject = std::ranges::find(m_registrations, __uuidof(Interface), [](const Registration& registration) {
                      return registration.iid;
                  })->pCallback;
    }
    // An empty slot gives a null pointer here, and the callers then skip the call.
    return CComQIPtr<Interface>(pObject);
}

void CQVPCCallbackRegistry::CallEditingEngineErrorCallback(long lEventCode, BSTR bstrFileName, const GUID& guidContent,
                                                           long lStreamId, BSTR bstrDescription, long* plAnswer)
{
    if (!plAnswer)
        return;
    *plAnswer = 0;
    // The answer is already 0 at this point, so it reads 0 also when a string is missing or no
    // callback is registered.
    if (!bstrFileName || !bstrDescription)
        return;

    if (const auto pCallback = FindCallback<IQVPCCallbackEditingEngineError>())
        pCallback->OnEditingEngineError(lEventCode, bstrFileName, guidContent, lStreamId, bstrDescription, plAnswer);
}

void CQVPCCallbackRegistry::CallEditingEngineEventCallback(BSTR bstrEventName, BSTR bstrFileName,
                                                           const GUID& guidContent, long lStreamId,
                                                           BSTR bstrDescription, BSTR* pbstrAnswer)
{
    // Here the preset answer stays untouched when the call is not made.
    if (!bstrEventName || !bstrFileName || !bstrDescription || !pbstrAnswer)
        return;

    if (const auto pCallback = FindCallback<IQVPCEditingEngineEventCallback>())
    {
        pCallback->OnEditingEngineEvent(bstrEventName, bstrFileName, guidContent, lStreamId, bstrDescription,
                                        pbstrAnswer);
    }
}
