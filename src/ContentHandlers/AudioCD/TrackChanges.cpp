#include "ContentHandlers/AudioCD/TrackChanges.h"

#include "ContentHandlerBase/QVPCContentHandlerBase.h"

using QVRuntimeLogger::Severity;

namespace
{
constexpr long kNoTrack = -1;
constexpr DWORD kUsualReportTimeMs = 500;
constexpr DWORD kExtraReportTimeMs = 2000;
} // namespace

CTrackChanges::CTrackChanges(CQVPCContentHandlerBase& handler, const wchar_t* pszHandlerClass)
    : m_handler(handler),
      m_lCurrentTrack(kNoTrack, L"m_lCurrentTrack", Severity::Info, kLogCategory, &handler, pszHandlerClass),
      m_bManualTrackChangePending(false, L"m_bManualTrackChangePending", Severity::Info, kLogCategory, &handler,
                                  pszHandlerClass)
{
}

void CTrackChanges::OnPreTrackChanged()
{
    std::unique_lock lock(m_csTrackChange);
    if (m_bManualTrackChangePending)
    {
        m_hManualTrackChangeEvent.Reset();
        lock.unlock();
        WaitForReport();
        lock.lock();
    }
    m_bManualTrackChangePending = true;
}

void CTrackChanges::WaitForReport() const
{
    if (m_hManualTrackChangeEvent.Wait(kUsualReportTimeMs))
        return;
    QV_LOG_WARNING(L"The manual track change event was not sent in time");
    if (!m_hManualTrackChangeEvent.Wait(kExtraReportTimeMs))
        QV_LOG_ERROR(L"The manual track change event was never sent, ignoring");
}

void CTrackChanges::OnPostTrackChanged(HRESULT hrRequest)
{
    const std::scoped_lock lock(m_csTrackChange);
    if (FAILED(hrRequest))
        EndManualChange(); // No report will come.
}

bool CTrackChanges::IsManualChangePending() const
{
    const std::scoped_lock lock(m_csTrackChange);
    return m_bManualTrackChangePending;
}

void CTrackChanges::OnTrackStart(long lTrack)
{
    const std::scoped_lock lock(m_csTrackChange);
    FireTrackEndSignals();
    EndManualChange(); // Also when no track was playing.
    m_lCurrentTrack = lTrack;
    FireTrackSignal(QVPC::Signal::TrackStart);
    m_handler.FireSimpleSignal(QVPC::Signal::UpdateMetaData);
}

void CTrackChanges::OnDiscEnd()
{
    const std::scoped_lock lock(m_csTrackChange);
    FireTrackEndSignals();
    EndManualChange();
    m_lCurrentTrack = kNoTrack;
}

void CTrackChanges::FireTrackEndSignals()
{
    if (m_lCurrentTrack < 0)
        return;
    FireTrackSignal(m_bManualTrackChangePending ? QVPC::Signal::TrackCancelled : QVPC::Signal::TrackComplete);
    FireTrackSignal(QVPC::Signal::TrackEnd);
}

void CTrackChanges::EndManualChange()
{
    m_bManualTrackChangePending = false;
    m_hManualTrackChangeEvent.Set();
}

void CTrackChanges::FireTrackSignal(const wchar_t* pszName)
{
    m_handler.FireSignal(pszName, CComVariant(m_lCurrentTrack.Get()), CComVariant());
}
