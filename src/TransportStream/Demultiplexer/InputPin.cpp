#include "TransportStream/Demultiplexer/InputPin.h"

#include "Platform/Filters/Samples.h"
#include "TransportStream/Demultiplexer/Diagnostics.h"
#include "TransportStream/Demultiplexer/Filter.h"
#include "TransportStream/Demultiplexer/SampleAllocator.h"

namespace Demultiplexer
{
CInputPin::CInputPin(CFilter& filter, CTsDemultiplexer& core)
    : CBaseInputPin(filter, L"Input"), m_demultiplexer(filter), m_core(core)
{
}

HRESULT CInputPin::CheckMediaType(const CMediaType* pType)
{
    LogPrintf(LogControl, L"CInputPin::CheckMediaType()");
    if (pType->majortype != MEDIATYPE_Stream ||
        (pType->subtype != MEDIASUBTYPE_MPEG2_TRANSPORT && pType->subtype != MEDIASUBTYPE_MPEG2_TRANSPORT_STRIDE))
        return S_FALSE;
    LogPrintf(LogControl, L"CInputPin::CheckMediaType(). Media type is OK");
    return S_OK;
}

STDMETHODIMP CInputPin::GetAllocator(IMemAllocator** ppAllocator)
{
    if (!ppAllocator)
        return E_POINTER;
    const std::scoped_lock filterLock(Filter().FilterLock());
    if (!m_pAllocator)
        RETURN_IF_FAILED(CreateUnknown<CSampleAllocator>(&m_pAllocator));
    return m_pAllocator.CopyTo(ppAllocator);
}

// The content-advisory callback is called between slices, without the locks. The rest of a sample that it has flushed
// the input or stopped the filter in the middle of, as a seek upstream does, belongs before that.
STDMETHODIMP CInputPin::Receive(IMediaSample* pSample)
try
{
    std::vector<CContentAdvisory> advisoryChanges;
    ByteSpan rest;
    unsigned flushes = 0;
    {
        const std::scoped_lock filterLock(Filter().FilterLock());
        if (const HRESULT hr = CBaseInputPin::Receive(pSample); hr != S_OK)
            return hr;
        flushes = InputFlushes();
        rest = m_core.ProcessInput(std::as_bytes(SampleData(pSample)), advisoryChanges);
    }
    while (!advisoryChanges.empty())
    {
        m_demultiplexer.ReportAdvisoryChanges(advisoryChanges);
        const std::scoped_lock filterLock(Filter().FilterLock());
        if (const HRESULT hr = CheckStreaming(); hr != S_OK)
            return hr;
        if (rest.empty() || InputFlushes() != flushes)
            break;
        rest = m_core.ProcessInput(rest, advisoryChanges);
    }
    m_core.WaitForInputRelease();
    return S_OK;
}
QV_CATCH_RETURN()

unsigned CInputPin::InputFlushes()
{
    const std::scoped_lock coreLock(m_core.Lock());
    return m_core.InputFlushes();
}

STDMETHODIMP CInputPin::EndOfStream()
try
{
    LogPrintf(LogControl, L"CInputPin::EndOfStream()");
    const std::scoped_lock filterLock(Filter().FilterLock());
    if (CheckStreaming() == S_OK)
        m_demultiplexer.EndOfStream();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CInputPin::BeginFlush()
{
    LogPrintf(LogControl, L"CInputPin::BeginFlush()");
    const std::scoped_lock filterLock(Filter().FilterLock());
    RETURN_IF_FAILED(CBaseInputPin::BeginFlush());
    // Emptied now, or the pins' threads would go on offering old samples, one of which could outlast the flush.
    const std::scoped_lock coreLock(m_core.Lock());
    m_core.Flush();
    // The input flushes now, whatever an output answers: an upstream filter sends no end-flush after a refused begin,
    // and the input would flush until a stop. The outputs that took the begin take the end.
    if (const HRESULT hr = m_demultiplexer.BeginOutputFlush(kStreams, m_flushedOutputs); FAILED(hr))
        LogPrintf(LogControl, L"CInputPin::BeginFlush(). An output refused the flush, HRESULT: 0x%08x", hr);
    return S_OK;
}

STDMETHODIMP CInputPin::EndFlush()
{
    LogPrintf(LogControl, L"CInputPin::EndFlush()");
    const std::scoped_lock filterLock(Filter().FilterLock());
    m_demultiplexer.Flush();
    // The input's own flush ends whatever the outputs answer, or it would refuse all that comes until a stop.
    const HRESULT hr = m_demultiplexer.EndOutputFlush(m_flushedOutputs);
    RETURN_IF_FAILED(CBaseInputPin::EndFlush());
    return hr;
}

// Stopped, the outputs' connected pins flush no more.
HRESULT CInputPin::Inactive()
{
    m_flushedOutputs.reset();
    return CBaseInputPin::Inactive();
}

STDMETHODIMP CInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return m_demultiplexer.DeliverNewSegment(start, stop, rate);
}

HRESULT CInputPin::BreakConnect()
{
    LogPrintf(LogControl, L"CInputPin::BreakConnect()");
    {
        const std::scoped_lock coreLock(m_core.Lock());
        m_core.Reset();
    }
    return CBaseInputPin::BreakConnect();
}
} // namespace Demultiplexer
