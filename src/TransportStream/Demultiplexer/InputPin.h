// The demultiplexer's input pin. It works under the filter lock, and waits outside it while the output has enough.
#pragma once

#include "Platform/Filters/BaseInputPin.h"
#include "TransportStream/Demultiplexer/TsDemultiplexer.h"

namespace Demultiplexer
{
class CFilter;

class CInputPin : public CBaseInputPin
{
public:
    CInputPin(CFilter& filter, CTsDemultiplexer& core);

    HRESULT CheckMediaType(const CMediaType* pType) override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_OK; }
    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override; // Ours: see SampleAllocator.h.
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    HRESULT BreakConnect() override;
    unsigned InputFlushes();
    HRESULT Inactive() override;

    CFilter& m_demultiplexer;
    CTsDemultiplexer& m_core;
    CComPtr<IMemAllocator> m_pAllocator; // Made on the first request, under the filter lock.
    StreamSet m_flushedOutputs;          // On which the flush in progress began; under the filter lock.
};
} // namespace Demultiplexer
