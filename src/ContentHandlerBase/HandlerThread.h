// A named thread of a content handler, in the multithreaded apartment. Such threads call the host's objects and send
// messages to its windows, so whoever waits for one goes on serving COM calls and sent messages meanwhile.
#pragma once

#include "Foundation/Threads/RunnableThread.h"
#include "Platform/Com/Com.h"
#include "Platform/Com/Event.h"

#include <atomic>
#include <functional>
#include <span>

// Waits for one of the handles, serving COM calls and sent messages meanwhile; returns the index of the handle that
// ended the wait.
DWORD WaitServingCalls(std::span<HANDLE> handles);

// Start and Join are for one thread at a time.
class CHandlerThread
{
public:
    CHandlerThread(const char* pszName, std::function<DWORD()> body);

    // True once the body runs; false also while an earlier run has not been joined.
    bool Start();
    // From Start until Join.
    bool IsRunning() const { return m_bRunning; }
    // The caller is this thread, or serves a COM call that this thread is waiting for.
    bool IsCaller() const;
    // Waits until the event is set or the thread has ended; true for the event.
    bool WaitFor(const CEvent& event);
    // Waits for the end of the thread, unless that would be waiting for the caller itself.
    void Join();

private:
    DWORD Run();

    const std::function<DWORD()> m_body;
    CComThreadRunnableAdapter<CHandlerThread> m_runnable;
    CRunnableThread m_thread;
    CEvent m_entered;
    GUID m_logicalThreadId{}; // Written before m_entered is set.
    std::atomic<bool> m_bRunning = false;
};
