// A handler thread that takes items from a queue and handles them one by one, in order and outside the queue's lock.
#pragma once

#include "ContentHandlerBase/HandlerThread.h"

#include <deque>
#include <mutex>
#include <optional>

template <class Item>
class CWorkQueueThread
{
public:
    CWorkQueueThread(const char* pszName, std::function<void(const Item&)> handle)
        : m_handle(std::move(handle)), m_thread(pszName, [this] { return ThreadProc(); })
    {
    }
    ~CWorkQueueThread() { Stop(); }

    bool Start() { return m_thread.Start(); }
    bool IsRunning() const { return m_thread.IsRunning(); }
    bool IsCaller() const { return m_thread.IsCaller(); }

    // From any thread. False, and the item is dropped, when the thread does not run.
    bool Post(Item item)
    {
        const std::scoped_lock lock(m_lock);
        if (!IsRunning())
            return false;
        m_queue.push_back(std::move(item));
        m_work.Set();
        return true;
    }

    // What is queued by now is still handled.
    void Stop()
    {
        if (!IsRunning())
            return;
        m_stop.Set();
        m_thread.Join();
    }

private:
    DWORD ThreadProc()
    {
        const HANDLE handles[] = {m_work.Handle(), m_stop.Handle()};
        DWORD dwWait = WAIT_OBJECT_0;
        while (dwWait == WAIT_OBJECT_0)
        {
            dwWait = WaitForMultipleObjects(std::size(handles), handles, FALSE, INFINITE);
            while (const std::optional<Item> item = TakeNext())
                m_handle(*item);
        }
        return dwWait == WAIT_FAILED ? WAIT_FAILED : 0;
    }

    std::optional<Item> TakeNext()
    {
        const std::scoped_lock lock(m_lock);
        if (m_queue.empty())
            return std::nullopt;
        std::optional<Item> item(std::move(m_queue.front()));
        m_queue.pop_front();
        return item;
    }

    const std::function<void(const Item&)> m_handle;
    std::mutex m_lock;
    std::deque<Item> m_queue;
    CEvent m_work;
    CEvent m_stop;
    CHandlerThread m_thread;
};
