#include "Platform/Filters/BaseRenderer.h"

#include "Platform/Filters/Samples.h"

#include <chrono>

CRendererInputPin::CRendererInputPin(CBaseRenderer& renderer, std::wstring name)
    : CRenderedInputPin(renderer, std::move(name)), m_renderer(renderer)
{
}

STDMETHODIMP CRendererInputPin::Receive(IMediaSample* pSample)
try
{
    const std::scoped_lock lock(m_renderer.m_receiveLock);
    if (const HRESULT hr = CRenderedInputPin::Receive(pSample); hr != S_OK)
        return hr;
    return IsAtEndOfStream() ? VFW_E_SAMPLE_REJECTED_EOS : m_renderer.Render(pSample);
}
QV_CATCH_RETURN()

STDMETHODIMP CRendererInputPin::EndOfStream()
{
    if (const HRESULT hr = CheckStreaming(); hr != S_OK)
        return hr;

    m_renderer.m_position->EOS();
    m_renderer.SetCued(true);
    return CRenderedInputPin::EndOfStream();
}

STDMETHODIMP CRendererInputPin::BeginFlush()
{
    CRenderedInputPin::BeginFlush();
    m_renderer.Wake();
    return S_OK;
}

STDMETHODIMP CRendererInputPin::EndFlush()
{
    // Not before the streaming thread has seen the flush, or it would go on holding a sample from before it.
    const std::scoped_lock lock(m_renderer.m_receiveLock);
    m_renderer.m_position->ResetMediaTime();
    m_renderer.SetCued(false);
    return CRenderedInputPin::EndFlush();
}

HRESULT CRendererInputPin::CheckMediaType(const CMediaType* pType)
{
    return m_renderer.CheckMediaType(pType);
}

HRESULT CBaseRenderer::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (CPosPassThru::IsSeekingInterface(iid))
        return m_position->NonDelegatingQueryInterface(iid, ppObject);
    return WithInterfaces::NonDelegatingQueryInterface(iid, ppObject);
}

STDMETHODIMP CBaseRenderer::Stop()
{
    const std::scoped_lock lock(FilterLock());
    const HRESULT hr = CBaseFilter::Stop();
    Wake();

    const std::scoped_lock receiveLock(m_receiveLock);
    m_position->ResetMediaTime();
    SetCued(false);
    return hr;
}

STDMETHODIMP CBaseRenderer::Pause()
{
    const std::scoped_lock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Pause());

    FILTER_STATE state;
    return CBaseRenderer::GetState(0, &state) == S_OK ? S_OK : S_FALSE;
}

STDMETHODIMP CBaseRenderer::Run(REFERENCE_TIME start)
{
    const std::scoped_lock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Run(start));
    Wake();

    if (!Input().IsConnected())
        NotifyEvent(EC_COMPLETE, S_OK, 0);
    return S_OK;
}

STDMETHODIMP CBaseRenderer::GetState(DWORD timeoutMs, FILTER_STATE* pState)
{
    if (!pState)
        return E_POINTER;

    std::unique_lock lock(m_waitLock);
    const bool settled = m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return m_cued || State() != State_Paused || !Input().IsConnected();
    });
    *pState = State();
    return settled ? S_OK : VFW_S_STATE_INTERMEDIATE;
}

HRESULT CBaseRenderer::Render(IMediaSample* pSample)
{
    m_position->RegisterMediaTime(pSample, Input().CurrentStartTime());
    SetCued(true);

    const HRESULT hr = WaitForRenderTime(pSample);
    return hr == S_OK ? DoRenderSample(pSample) : hr;
}

HRESULT CBaseRenderer::WaitForRenderTime(IMediaSample* pSample)
{
    const auto due = SampleStartTime(pSample);
    std::unique_lock lock(m_waitLock);
    while (Input().CheckStreaming() == S_OK)
    {
        if (State() == State_Paused)
        {
            m_changed.wait(lock);
            continue;
        }

        REFERENCE_TIME now = 0;
        if (!due || FAILED(StreamTime(&now)) || now >= *due)
            return S_OK;
        m_changed.wait_for(lock, std::chrono::milliseconds((*due - now) / kUnitsPerMillisecond + 1));
    }
    return S_FALSE;
}

void CBaseRenderer::SetCued(bool cued)
{
    const std::scoped_lock lock(m_waitLock);
    m_cued = cued;
    m_changed.notify_all();
}

void CBaseRenderer::Wake()
{
    const std::scoped_lock lock(m_waitLock);
    m_changed.notify_all();
}
