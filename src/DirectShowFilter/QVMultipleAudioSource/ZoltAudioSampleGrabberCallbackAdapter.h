// Makes a member function the callback of a sample grabber. The adapter is a member of its owner and counts no
// references, so that the owner's graph does not keep the owner alive.
#pragma once

#include "Platform/Filters/Unknown.h"
#include "Public/AudioSampleGrabber.h"

template <class Owner>
class CZoltAudioSampleGrabberCallbackAdapter final : public IZoltAudioSampleGrabberCallback
{
public:
    using Handler = HRESULT (Owner::*)(const WAVEFORMATEX*, ULONG, const BYTE*);

    CZoltAudioSampleGrabberCallbackAdapter(Owner* pOwner, Handler handler) : m_pOwner(pOwner), m_handler(handler) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override
    {
        const bool answers = iid == IID_IUnknown || iid == __uuidof(IZoltAudioSampleGrabberCallback);
        RETURN_IF_FAILED(ReturnValue(ppObject, answers ? this : nullptr));
        return answers ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP ReceiveSamples(const WAVEFORMATEX* pFormat, ULONG frames, const BYTE* pData) override
    {
        return (m_pOwner->*m_handler)(pFormat, frames, pData);
    }
    STDMETHODIMP GetLatency(ULONG* pMilliseconds) override { return ReturnValue(pMilliseconds, 0u); }

private:
    Owner* const m_pOwner;
    const Handler m_handler;
};
