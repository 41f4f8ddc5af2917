#include "Platform/Filters/TransformFilter.h"

#include "Platform/Filters/Samples.h"

CTransformInputPin::CTransformInputPin(CTransformFilter& filter) : CBaseInputPin(filter, L"In"), m_transform(filter) {}

STDMETHODIMP CTransformInputPin::Receive(IMediaSample* pSample)
try
{
    const std::scoped_lock lock(m_transform.ReceiveLock());
    const HRESULT hr = CBaseInputPin::Receive(pSample);
    return hr == S_OK ? m_transform.Receive(pSample) : hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CTransformInputPin::EndOfStream()
try
{
    const std::scoped_lock lock(m_transform.ReceiveLock());
    const HRESULT hr = CheckStreaming();
    return hr == S_OK ? m_transform.EndOfStream() : hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CTransformInputPin::BeginFlush()
try
{
    CBaseInputPin::BeginFlush();
    return m_transform.BeginFlush();
}
QV_CATCH_RETURN()

STDMETHODIMP CTransformInputPin::EndFlush()
try
{
    const HRESULT hr = m_transform.EndFlush();
    CBaseInputPin::EndFlush();
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CTransformInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
try
{
    CBaseInputPin::NewSegment(start, stop, rate);
    return m_transform.NewSegment(start, stop, rate);
}
QV_CATCH_RETURN()

HRESULT CTransformInputPin::CheckMediaType(const CMediaType* pType)
{
    const HRESULT hr = m_transform.CheckInputType(pType);
    if (hr != S_OK || !m_transform.Output().IsConnected())
        return hr;
    return m_transform.CheckTransform(pType, &m_transform.Output().CurrentMediaType());
}

CTransformOutputPin::CTransformOutputPin(CTransformFilter& filter)
    : CBaseOutputPin(filter, L"Out"), m_transform(filter), m_position(*this, filter.Input())
{
}

HRESULT CTransformOutputPin::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (CPosPassThru::IsSeekingInterface(iid))
        return m_position.NonDelegatingQueryInterface(iid, ppObject);
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, ppObject);
}

STDMETHODIMP CTransformOutputPin::Notify(IBaseFilter*, Quality quality)
{
    const CComQIPtr<IQualityControl> pUpstream(m_transform.Input().GetConnected());
    return pUpstream ? pUpstream->Notify(&m_transform, quality) : VFW_E_NOT_FOUND;
}

HRESULT CTransformOutputPin::CheckMediaType(const CMediaType* pType)
{
    CMediaType input;
    RETURN_IF_FAILED(m_transform.Input().ConnectionMediaType(input.Put()));
    return m_transform.CheckTransform(&input, pType);
}

HRESULT CTransformOutputPin::GetMediaType(int position, CMediaType* pType)
{
    return m_transform.Input().IsConnected() ? m_transform.GetMediaType(position, pType) : VFW_S_NO_MORE_ITEMS;
}

HRESULT CTransformOutputPin::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    return m_transform.Input().IsConnected() ? m_transform.DecideBufferSize(pAllocator, pRequest) : E_UNEXPECTED;
}

HRESULT CTransformOutputPin::CheckConnect(IPin* pPeer)
{
    return m_transform.Input().IsConnected() ? CBaseOutputPin::CheckConnect(pPeer) : E_UNEXPECTED;
}

STDMETHODIMP CTransformFilter::Stop()
try
{
    // Stopping the pins first frees a streaming thread that waits for a buffer with the receive lock held.
    const std::scoped_lock lock(FilterLock());
    const HRESULT hr = CBaseFilter::Stop();

    const std::scoped_lock receiveLock(m_receiveLock);
    if (std::exchange(m_streaming, false))
        RETURN_IF_FAILED(StopStreaming());
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CTransformFilter::Pause()
try
{
    const std::scoped_lock lock(FilterLock());
    if (!IsStopped())
        return CBaseFilter::Pause();

    if (!Input().IsConnected())
    {
        Output().DeliverEndOfStream(); // Or a renderer would wait for its first sample for ever.
    }
    else if (Output().IsConnected())
    {
        const std::scoped_lock receiveLock(m_receiveLock);
        RETURN_IF_FAILED(StartStreaming());
        m_streaming = true;
        m_failureReported = false;
    }
    return CBaseFilter::Pause();
}
QV_CATCH_RETURN()

HRESULT CTransformFilter::Receive(IMediaSample* pSample)
{
    CComPtr<IMediaSample> pOutput;
    RETURN_IF_FAILED(Output().GetDeliveryBuffer(&pOutput));
    CopySampleProperties(pSample, pOutput);

    return DeliverTransformed(Transform(pSample, pOutput), pOutput);
}

HRESULT CTransformFilter::DeliverTransformed(HRESULT transformResult, IMediaSample* pSample)
{
    if (SUCCEEDED(transformResult))
        return transformResult == S_FALSE ? S_OK : Output().Deliver(pSample);

    // A source stops without a word when its sample is refused, and the graph would wait for the end for ever.
    if (!std::exchange(m_failureReported, true))
        NotifyEvent(EC_ERRORABORT, transformResult, 0);
    return transformResult;
}

HRESULT CTransformFilter::EndOfStream()
{
    return Output().DeliverEndOfStream();
}

HRESULT CTransformFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return Output().DeliverNewSegment(start, stop, rate);
}

HRESULT CTransformFilter::BeginFlush()
{
    return Output().DeliverBeginFlush();
}

HRESULT CTransformFilter::EndFlush()
{
    return Output().DeliverEndFlush();
}
