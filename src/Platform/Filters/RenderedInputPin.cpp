/*
 * Reports EC_COMPLETE once per run, whichever comes last, the end of the stream or the run; an end
 * that arrives while paused is kept until Run.
 */
#include "Platform/Filters/RenderedInputPin.h"

STDMETHODIMP CRenderedInputPin::EndOfStream()
{
    if (const HRESULT hr = CheckStreaming(); hr != S_OK)
        return hr;

    const std::scoped_lock lock(m_completionLock);
    m_atEnd = true;
    ReportCompletionOnce();
    return S_OK;
}

STDMETHODIMP CRenderedInputPin::EndFlush()
{
    const std::scoped_lock lock(m_completionLock);
    // The announced run stays, since a flush while running brings no new Run.
    m_atEnd = m_completionReported = false;
    return CBaseInputPin::EndFlush();
}

HRESULT CRenderedInputPin::Active()
{
    const std::scoped_lock lock(m_completionLock);
    m_atEnd = m_runAnnounced = false;
    return S_OK;
}

HRESULT CRenderedInputPin::Run(REFERENCE_TIME)
{
    // The graph counts completions afresh with every run.
    const std::scoped_lock lock(m_completionLock);
    m_runAnnounced = true;
    m_completionReported = false;
    ReportCompletionOnce();
    return S_OK;
}

void CRenderedInputPin::ReportCompletionOnce()
{
    // The exchange comes last, so the report is marked as made only when the other conditions
    // hold. Callers hold m_completionLock.
    if (m_atEnd && m_runAnnounced && Filter().State() == State_Running && !std::exchange(m_completionReported, true))
        Filter().NotifyEvent(EC_COMPLETE, S_OK, 0);
}
