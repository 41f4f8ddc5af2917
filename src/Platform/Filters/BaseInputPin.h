// The base of input pins that receive samples through IMemInputPin.
#pragma once

#include "Platform/Filters/BaseFilter.h"

class CBaseInputPin : public WithInterfaces<CBasePin, IMemInputPin>
{
public:
    // IPin. These only keep the flag; an override passes the flush on.
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL readOnly) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProperties) override;
    STDMETHODIMP ReceiveMultiple(IMediaSample** ppSamples, LONG count, LONG* pProcessed) override;
    STDMETHODIMP ReceiveCanBlock() override;

    // Checks the state and takes over a media type that the sample carries. An override goes on only after S_OK.
    STDMETHODIMP Receive(IMediaSample* pSample) override;

    HRESULT Inactive() override;

    // S_OK when samples are welcome, S_FALSE during a flush, VFW_E_WRONG_STATE when stopped.
    HRESULT CheckStreaming() const;
    bool IsFlushing() const { return m_flushing; }

    // What the upstream pin has chosen.
    IMemAllocator* Allocator() const { return m_pAllocator; }
    bool IsReadOnly() const { return m_readOnly; }
    HRESULT GetAllocatorProperties(ALLOCATOR_PROPERTIES* pProperties);

protected:
    CBaseInputPin(CBaseFilter& filter, std::wstring name);

    HRESULT BreakConnect() override;

private:
    CComPtr<IMemAllocator> m_pAllocator;
    bool m_readOnly = false;
    std::atomic<bool> m_flushing = false;
};
