/*
 * Counts the calls that are inside the gate; closing it refuses new ones and blocks until those
 * inside have left.
 */
#include "ContentHandlerBase/HandlerLink.h"

bool CHandlerLink::CGate::Enter()
{
    const std::scoped_lock lock(m_lock);
    if (m_bClosed)
        return false;
    ++m_nCalls;
    return true;
}

void CHandlerLink::CGate::Leave()
{
    const std::scoped_lock lock(m_lock);
    if (--m_nCalls == 0)
        m_idle.notify_all();
}

void CHandlerLink::CGate::Close()
{
    std::unique_lock lock(m_lock);
    // Set before the wait, which gives up the lock: a call that arrives meanwhile is refused and
    // cannot prolong it.
    m_bClosed = true;
    m_idle.wait(lock, [this] { return m_nCalls == 0; });
}
