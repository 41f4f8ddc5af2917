// The queue that a host gives the component for its signals. This one keeps nothing: it lives in the single-threaded
// apartment, so COM delivers each signal on the main thread, where it goes straight to a callback.
#pragma once

#include "Public/Events.h"

#include <comdef.h>
#include <wrl/client.h>

#include <functional>
#include <string_view>

class EventQueue final : public IQVCFEventQueue
{
public:
    using Callback = std::function<void(std::wstring_view name)>;

    static Microsoft::WRL::ComPtr<IQVCFEventQueue> Create(Callback onSignal)
    {
        return new EventQueue(std::move(onSignal));
    }

    STDMETHODIMP PushEvent(IQVCFEvent* pEvent) override
    {
        Microsoft::WRL::ComPtr<IQVPCNamedEvent> pSignal;
        BSTR name = nullptr;
        if (SUCCEEDED(pEvent->QueryInterface(IID_PPV_ARGS(&pSignal))) && SUCCEEDED(pSignal->GetName(&name)))
            m_onSignal({name, SysStringLen(name)});
        SysFreeString(name);
        return S_OK;
    }

    // The component calls none of these on a host's queue.
    STDMETHODIMP PopEvent(DWORD, IQVCFEvent**) override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppv) override
    {
        *ppv = iid == __uuidof(IUnknown) || iid == __uuidof(IQVCFEventQueue) ? this : nullptr;
        return *ppv ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG references = --m_references;
        if (references == 0)
            delete this;
        return references;
    }

private:
    explicit EventQueue(Callback onSignal) : m_onSignal(std::move(onSignal)) {}

    const Callback m_onSignal;
    ULONG m_references = 0;
};
