/*
 * Pushing appends to the list and sets a manual-reset event; popping takes the oldest entry or
 * waits on that event until one arrives or the time runs out. List and event change together under
 * the object's lock, so the event is set just while the list has entries.
 */
#include "Services/EventQueue.h"

#include "Foundation/Threads/ApartmentWait.h"

STDMETHODIMP CEventQueue::PushEvent(IQVCFEvent* pEvent)
try
{
    QV_RETURN_IF_NULL(pEvent);
    CComGITPtr<IQVCFEvent> event;
    QV_RETURN_IF_FAILED(event.Attach(pEvent));

    const ObjectLock lock(this);
    m_events.push_back(std::move(event));
    m_notEmpty.Set();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CEventQueue::PopEvent(DWORD dwTimeoutMs, IQVCFEvent** ppEvent)
{
    QV_CLEAR_OUT(ppEvent);

    // Another waiter may take the event that woke this one.
    const ULONGLONG start = GetTickCount64();
    for (;;)
    {
        if (const CComGITPtr<IQVCFEvent> event = TakeOldest())
            return QV_LOG_IF_FAILED(event.CopyTo(ppEvent));

        // With a timeout of 500 and 200 ms gone, the next wait lasts 300 ms. A timeout of 0 only
        // polls.
        const ULONGLONG waited = dwTimeoutMs == INFINITE ? 0 : GetTickCount64() - start;
        if (waited >= dwTimeoutMs || !WaitInApartment(m_notEmpty.Handle(), dwTimeoutMs - static_cast<DWORD>(waited)))
            return QV_E_TIMEOUT;
    }
}

CComGITPtr<IQVCFEvent> CEventQueue::TakeOldest()
{
    const ObjectLock lock(this);
    if (m_events.empty())
        return {};

    CComGITPtr<IQVCFEvent> event = std::move(m_events.front());
    m_events.pop_front();
    if (m_events.empty())
        m_notEmpty.Reset();
    return event;
}
