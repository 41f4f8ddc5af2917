#include "DirectShowFilter/KyCustomFileWriter/CustomVoduRidurudFileWriterInput.h"

#include "Helper/Graph/Pins.h"

STDMETHODIMP CCustomRendererPosPassThru::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat,
                                                           LONGLONG source, const GUID* pSourceFormat)
{
    const bool sameFormat =
        !pTargetFormat || *pTargetFormat == (pSourceFormat ? *pSourceFormat : TIME_FORMAT_MEDIA_TIME);
    return ReturnValue(pTarget, sameFormat ? source : 0);
}

CCustomVoduRidurudFileWriterInput::CCustomVoduRidurudFileWriterInput(CBaseFilter& filter, unsigned int fifoCapacity)
    : WithInterfaces(filter, L"Input"), m_fifo(fifoCapacity), m_position(filter, *this)
{
}

HRESULT CCustomVoduRidurudFileWriterInput::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (iid == IID_ISequentialStream)
        return GetInterface<IStream>(this, ppObject);
    return WithInterfaces::NonDelegatingQueryInterface(iid, ppObject);
}

HRESULT CCustomVoduRidurudFileWriterInput::Active()
{
    m_fifo.Reset();
    m_errorReported = false;
    AllowWaiting(true);
    return CRenderedInputPin::Active();
}

HRESULT CCustomVoduRidurudFileWriterInput::Inactive()
{
    m_fifo.BeginFlush();
    AllowWaiting(false);
    m_position.ResetMediaTime();
    return CRenderedInputPin::Inactive();
}

HRESULT CCustomVoduRidurudFileWriterInput::Run(REFERENCE_TIME start)
{
    m_gate.Resume();
    m_position.RegisterMediaTime(start);
    return CRenderedInputPin::Run(start);
}

STDMETHODIMP CCustomVoduRidurudFileWriterInput::EndOfStream()
{
    if (IsFlushing())
        return S_FALSE; // The end of what is being discarded must not close the queue.

    m_fifo.SetEndOfStream();
    m_position.EOS();
    return CRenderedInputPin::EndOfStream();
}

STDMETHODIMP CCustomVoduRidurudFileWriterInput::BeginFlush()
{
    const HRESULT hr = CRenderedInputPin::BeginFlush();
    AllowWaiting(false);
    return hr;
}

STDMETHODIMP CCustomVoduRidurudFileWriterInput::EndFlush()
{
    AllowWaiting(!Filter().IsStopped());
    m_position.ResetMediaTime();
    return CRenderedInputPin::EndFlush();
}

// Whatever the state: the filter in front has counted these bytes into the header that it writes when it stops.
STDMETHODIMP CCustomVoduRidurudFileWriterInput::Receive(IMediaSample* pSample)
{
    QV_RETURN_IF_FALSE(pSample, E_UNEXPECTED);
    m_position.RegisterMediaTime(pSample);

    BYTE* pData = nullptr;
    const LONG length = pSample->GetActualDataLength();
    ScopeExit endStream([this] { m_fifo.SetEndOfStream(); });
    QV_RETURN_IF_FAILED(pSample->GetPointer(&pData));
    QV_RETURN_IF_FALSE(length >= 0, E_FAIL);
    endStream.Dismiss();

    for (std::span<const BYTE> rest(pData, length); !rest.empty();)
    {
        ULONG written = 0;
        if (FAILED(WriteData(rest.data(), static_cast<ULONG>(rest.size()), &written)))
            break;
        if (written == 0)
        {
            ReportFailure(STG_E_MEDIUMFULL);
            break;
        }
        rest = rest.subspan(std::min<size_t>(written, rest.size()));
    }

    // Nothing holds a source back during a flush, so it is told to stop.
    m_gate.Pass(m_mustNotWait.Handle());
    return IsFlushing() ? S_FALSE : S_OK;
}

STDMETHODIMP CCustomVoduRidurudFileWriterInput::Write(const void* pData, ULONG size, ULONG* pWritten)
{
    if (const CComQIPtr<IMediaSeeking> pUpstream(GetConnected()); pUpstream)
    {
        LONGLONG current = 0;
        LONGLONG stop = 0;
        pUpstream->GetPositions(&current, &stop);
        pUpstream->GetCurrentPosition(&current);
        m_position.RegisterMediaTime(current);
    }

    const HRESULT hr = WriteData(pData, size, pWritten);
    m_gate.Pass(m_mustNotWait.Handle());
    return hr;
}

STDMETHODIMP CCustomVoduRidurudFileWriterInput::GetCurrentPosition(LONGLONG* pCurrent)
{
    const HRESULT hr = WithInterfaces::GetCurrentPosition(pCurrent);
    return SUCCEEDED(hr) && *pCurrent != 0 ? hr : m_position.GetMediaTime(pCurrent);
}

void CCustomVoduRidurudFileWriterInput::SetOutputStream(CComPtr<IStream> pStream)
{
    const std::scoped_lock lock(m_streamLock);
    std::swap(m_pOutputStream, pStream);
}

void CCustomVoduRidurudFileWriterInput::BeginFifoFlush()
{
    QV_LOG_INFO(L"BeginFifoFlush");
    m_fifo.BeginFlush();
}

HRESULT CCustomVoduRidurudFileWriterInput::GetUpstreamSeeking(IMediaSeeking** ppSeeking)
{
    CComPtr<IPin> pUpstream;
    RETURN_IF_FAILED(ConnectedTo(&pUpstream));
    if (SUCCEEDED(pUpstream.QueryInterface(ppSeeking)))
        return S_OK;

    CComPtr<IBaseFilter> pFilter;
    RETURN_IF_FAILED(DirectShowHelper::GetPinFilter(pUpstream, &pFilter));
    return SUCCEEDED(pFilter.QueryInterface(ppSeeking)) ? S_OK : E_POINTER;
}

CComPtr<IStream> CCustomVoduRidurudFileWriterInput::OutputStream()
{
    const std::scoped_lock lock(m_streamLock);
    return m_pOutputStream;
}

HRESULT CCustomVoduRidurudFileWriterInput::WriteData(const void* pData, ULONG size, ULONG* pWritten)
{
    const CComPtr<IStream> pStream = OutputStream();
    const HRESULT hr = pStream ? pStream->Write(pData, size, pWritten) : WriteToFifo(pData, size, pWritten);
    if (FAILED(hr))
        ReportFailure(hr);
    return hr;
}

// Bytes that a flush drops count as written.
HRESULT CCustomVoduRidurudFileWriterInput::WriteToFifo(const void* pData, ULONG size, ULONG* pWritten)
{
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    if (!std::in_range<int>(size) || m_fifo.Write(size, pBytes, nullptr, INFINITE) == FifoStatus::Refused)
        return E_FAIL;
    if (pWritten)
        *pWritten = size;
    return S_OK;
}

void CCustomVoduRidurudFileWriterInput::ReportFailure(HRESULT hr)
{
    if (m_errorReported.exchange(true))
        return;
    QV_LOG_ERROR(L"Writing failed: hr=0x%08X", hr);
    Filter().NotifyEvent(EC_ERRORABORT, hr, 0);
}

// A stop or a seek waits for the streaming thread, which therefore must not wait for the host meanwhile.
void CCustomVoduRidurudFileWriterInput::AllowWaiting(bool allow)
{
    m_fifo.SetWriterMayWait(allow);
    if (allow)
        m_mustNotWait.Reset();
    else
        m_mustNotWait.Set();
}
