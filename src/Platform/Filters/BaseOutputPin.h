// The base of output pins that push samples into an IMemInputPin.
#pragma once

#include "Platform/Filters/BaseFilter.h"

class CBaseOutputPin : public CBasePin
{
public:
    // Commit and decommit the allocator; the latter frees a thread that waits for a buffer.
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Sets the allocator's properties. The request holds the downstream pin's wishes, with an alignment of at least 1.
    virtual HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) = 0;

    // All of these give VFW_E_NOT_CONNECTED without a connection.
    HRESULT GetDeliveryBuffer(IMediaSample** ppSample);
    virtual HRESULT Deliver(IMediaSample* pSample);
    virtual HRESULT DeliverEndOfStream();
    virtual HRESULT DeliverBeginFlush();
    virtual HRESULT DeliverEndFlush();
    virtual HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

    IMemAllocator* Allocator() const { return m_pAllocator; }

    // Agrees on an allocator with the connected pin, anew if there is one already.
    HRESULT NegotiateAllocator();

    // From the next connection on, offers an allocator of its own before the connected pin's, so that a thread that
    // waits for a buffer always wakes at a stop (see MemAllocator.h).
    void PreferOwnAllocator() { m_bOwnAllocatorFirst = true; }

protected:
    CBaseOutputPin(CBaseFilter& filter, std::wstring name);

    HRESULT CheckConnect(IPin* pPeer) override;
    HRESULT CompleteConnect(IPin* pPeer) override;
    HRESULT BreakConnect() override;

    // Prefers the downstream pin's allocator to the system's.
    virtual HRESULT DecideAllocator(IMemInputPin* pInput, IMemAllocator** ppAllocator);

    // Sets the buffer sizes and offers the allocator to the connected pin.
    HRESULT TryAllocator(IMemInputPin* pInput, IMemAllocator* pAllocator);

private:
    // These change only while the filter is stopped.
    CComPtr<IMemInputPin> m_pInput;
    CComPtr<IMemAllocator> m_pAllocator;
    bool m_bOwnAllocatorFirst = false;
};

// The usual end of DecideBufferSize: asks for the buffers, and fails with E_FAIL when fewer or smaller ones are
// granted.
HRESULT RequestBuffers(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest, LONG count, LONG size);
