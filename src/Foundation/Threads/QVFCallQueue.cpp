#include "Foundation/Threads/QVFCallQueue.h"

namespace QVFParallel
{

void CQVFCallQueue::QueueCall(Call call)
{
    {
        const std::scoped_lock lock(m_lock);
        m_pending.push_back(std::move(call));
    }
    if (m_notifier)
        m_notifier();
}

void CQVFCallQueue::ExecuteQueuedCalls()
{
    std::vector<Call> calls;
    {
        const std::scoped_lock lock(m_lock);
        calls.swap(m_pending);
    }
    for (const Call& call : calls)
        call();
}

} // namespace QVFParallel
