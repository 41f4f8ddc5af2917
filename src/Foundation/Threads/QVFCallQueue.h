// Calls that any thread queues and that the queue's owner runs on a thread of its choice.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace QVFParallel
{

class CQVFCallQueue
{
public:
    using Call = std::function<void()>;

    // The notifier tells the owner that there is something to run. It is called outside the queue's lock.
    explicit CQVFCallQueue(Call notifier) : m_notifier(std::move(notifier)) {}
    virtual ~CQVFCallQueue() = default;

    void QueueCall(Call call);
    // Runs the calls queued so far, in order. Those that they queue wait for the next run.
    void ExecuteQueuedCalls();

private:
    const Call m_notifier;
    std::mutex m_lock; // Guards the list only.
    std::vector<Call> m_pending;
};

} // namespace QVFParallel
