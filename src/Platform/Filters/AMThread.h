// A worker thread that takes one request at a time, while the caller waits for the reply.
#pragma once

#include "Platform/Com/Com.h"

#include <atomic>
#include <mutex>
#include <thread>

// The owner makes ThreadProc return and calls Close before it is destroyed.
class CAMThread
{
public:
    // Starts the thread, in the multithreaded apartment.
    HRESULT Create();

    // Waits for ThreadProc to return.
    void Close();

    bool ThreadExists() const { return m_exists; }

    // Returns the worker's reply; E_FAIL when there is no thread.
    HRESULT CallWorker(DWORD request);

protected:
    virtual ~CAMThread() = default;
    virtual void ThreadProc() = 0;

    // For the worker. A request stays pending, and its event set, until it is replied to.
    DWORD GetRequest();
    bool CheckRequest() const;
    HANDLE GetRequestHandle() const { return m_requested.Handle(); }
    void Reply(HRESULT result);

private:
    std::mutex m_accessLock; // Serialises callers, and guards m_thread.
    std::thread m_thread;
    std::atomic<bool> m_exists = false;
    CEvent m_requested{CEvent::ManualReset};
    // Set and reset with m_requested, for CheckRequest: a source asks before every buffer, and testing the event
    // would be a call to the system each time.
    std::atomic<bool> m_bRequestPending = false;
    CEvent m_replied{CEvent::AutoReset};
    DWORD m_request = 0;
    HRESULT m_reply = S_OK;
};
