// An event queue that any thread of any apartment may fill, poll or wait on.
#pragma once

#include "Outside/EventQueue.h"
#include "Services/Service.h"

#include <deque>

class CEventQueue : public CFreeThreadedObject, public IQVCFEventQueue
{
public:
    BEGIN_COM_MAP(CEventQueue)
        COM_INTERFACE_ENTRY(IQVCFEventQueue)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    // QV_E_TIMEOUT when no event comes in time. A single-threaded apartment goes on serving COM calls meanwhile.
    STDMETHODIMP PopEvent(DWORD dwTimeoutMs, IQVCFEvent** ppEvent) override;
    STDMETHODIMP PushEvent(IQVCFEvent* pEvent) override;
    QV_RESERVED_SLOT(2)
    QV_RESERVED_SLOT(3)

private:
    CComGITPtr<IQVCFEvent> TakeOldest();

    std::deque<CComGITPtr<IQVCFEvent>> m_events;
    CEvent m_notEmpty{CEvent::ManualReset}; // Changes with the list, under the object's lock.
};
