/*
 * Copies every pushed event into a list that a test can examine from another thread. PushEvent
 * reads the event, appends it under the lock and then calls the hook, while the readers lock just
 * long enough to copy or count.
 */
#include "Support/RecordingEventQueue.h"

#include "Support/OutValue.h"
#include "Support/Wait.h"

#include <algorithm>

namespace Support
{
void RecordingEventQueue::OnPush(std::function<void(const RecordedSignal&)> hook)
{
    const std::scoped_lock lock(m_lock);
    m_hook = std::move(hook);
}

std::vector<RecordedSignal> RecordingEventQueue::Signals() const
{
    const std::scoped_lock lock(m_lock);
    return m_signals;
}

std::vector<std::wstring> RecordingEventQueue::Names() const
{
    std::vector<std::wstring> names;
    for (const RecordedSignal& signal : Signals())
        names.push_back(signal.name);
    return names;
}

size_t RecordingEventQueue::Count(const std::wstring& name) const
{
    const std::scoped_lock lock(m_lock);
    return std::ranges::count(m_signals, name, &RecordedSignal::name);
}

bool RecordingEventQueue::WaitFor(const std::wstring& name, size_t count) const
{
    // Counts from the last Clear, not from this call. The lock is taken anew inside Count, so
    // PushEvent can get in between checks.
    return WaitUntil([&] { return Count(name) >= count; });
}

void RecordingEventQueue::Clear()
{
    const std::scoped_lock lock(m_lock);
    m_signals.clear();
}

STDMETHODIMP RecordingEventQueue::PushEvent(IQVCFEvent* pEvent)
{
    const CComQIPtr<IQVPCNamedEvent> pNamed(pEvent);
    // Read before locking, so that no call into the event runs under the lock.
    const RecordedSignal signal{ValueOf(pNamed, &IQVPCNamedEvent::GetName), ValueOf(pNamed, &IQVPCNamedEvent::GetValue1),
                                ValueOf(pNamed, &IQVPCNamedEvent::GetValue2), ValueOf(pEvent, &IQVCFEvent::GetSender),
                                GetCurrentThreadId()};

    std::unique_lock lock(m_lock);
    m_signals.push_back(signal);
    // The hook is copied and run unlocked, since it may call Count, Clear or OnPush, which lock
    // this non-recursive mutex again.
    const auto hook = m_hook;
    lock.unlock();
    if (hook)
        hook(signal);
    return S_OK;
}
} // namespace Support
