/*
 * Runs a thread that pops the TV server's events from a queue and fires their names as signals of
 * the handler. Start creates the queue before the thread, and Stop joins the thread before it
 * releases the queue, so the thread uses m_pEventQueue without a lock. Only the stop flag is
 * shared under m_stopLock.
 */
#include "ContentHandlers/TVStream/ServerEventRelay.h"

#include "ContentHandlerBase/Signals/QVPCEventSignal.h"
#include "Outside/EventQueue.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Marks the relay's own event. Any event of this name in the queue ends the thread.
constexpr wchar_t ABORT_EVENT[] = L"ABORT..{6A546128-954E-43b0-90F5-AC7F659DF237}";
constexpr DWORD kPollTimeoutMs = 1000;

// Fails for a null event and for one without a name, which makes the thread skip both.
HRESULT ReadName(const CComPtr<IQVCFEvent>& pEvent, CComBSTR& bstrEvent)
{
    QV_RETURN_IF_NULL(pEvent);
    CComPtr<IQVCFNamedEvent> pNamedEvent;
    QV_RETURN_IF_FAILED(pEvent.QueryInterface(&pNamedEvent));
    return QV_LOG_IF_FAILED(pNamedEvent->GetName(&bstrEvent));
}
} // namespace

// The thread's function uses the other members, so m_thread is declared last and is built after
// them.
CServerEventRelay::CServerEventRelay(CQVPCContentHandlerBase& handler)
    : m_handler(handler), m_bStopEventPolling(false, L"m_bStopEventPolling", QVRuntimeLogger::Severity::Trace,
                                              kLogCategory, &handler, L"CQVPCTVStreamContentHandler"),
      m_thread(nullptr, [this] { return EventQueuePollingThread(); })
{
}

HRESULT CServerEventRelay::Start()
{
    // An existing queue means that the relay was started, so a second call makes no second thread.
    if (m_pEventQueue)
        return S_OK;
    QV_RETURN_IF_FAILED(m_pEventQueue.CoCreateInstance(__uuidof(QVCFEventQueue)));
    m_thread.Start(); // The channel also plays without the server's events.
    return S_OK;
}

void CServerEventRelay::Stop()
{
    // The event ends the thread at once; the flag does so within one poll, should the event get lost.
    if (m_pEventQueue)
        PushAbortEvent();
    {
        const std::scoped_lock lock(m_stopLock);
        m_bStopEventPolling = true;
    }
    m_thread.Join();
    m_pEventQueue.Release();
}

HRESULT CServerEventRelay::PushAbortEvent()
{
    CComPtr<IQVCFEvent> pEvent;
    QV_RETURN_IF_FAILED_AS("call", "CQVPCEventSignal::Create(NULL, CComBSTR(ABORT_EVENT), &pEvent)",
                           CQVPCEventSignal::Create(nullptr, ABORT_EVENT, CComVariant(), CComVariant(), &pEvent));
    return QV_LOG_IF_FAILED(m_pEventQueue->PushEvent(pEvent));
}

bool CServerEventRelay::IsStopping()
{
    const std::scoped_lock lock(m_stopLock);
    return m_bStopEventPolling;
}

DWORD CServerEventRelay::EventQueuePollingThread()
{
    while (!IsStopping())
    {
        CComPtr<IQVCFEvent> pEvent;
        CComBSTR bstrEvent;
        // Whatever goes wrong with one event, the loop goes on and looks at the stop flag again.
        if (FAILED(m_pEventQueue->PopEvent(kPollTimeoutMs, &pEvent)) || FAILED(ReadName(pEvent, bstrEvent)))
            continue;
        // Tested before the signal is fired, so the host never hears of the abort event.
        if (bstrEvent.View() == ABORT_EVENT)
            break;
        m_handler.FireSimpleSignal(bstrEvent);
    }
    return S_OK;
}
