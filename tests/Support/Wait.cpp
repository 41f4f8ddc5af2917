/*
 * Waits for conditions without blocking the calling thread's messages, and runs calls that may
 * hang on threads of their own. CallOnThread and its thread share a State, which the thread marks
 * as it starts and ends the call; WaitUntilEnded polls those marks through WaitUntil, and on
 * time-out reports each call's standing and the other threads' stacks.
 */
#include "Support/Wait.h"

#include "Platform/Com/Win32.h"
#include "Support/Threads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace Support
{
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    constexpr DWORD kPollMilliseconds = 5;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition comes before the deadline, so it is tested once even with a time-out of 0, and
    // again after the last wait.
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        // Wakes at once for a message, and otherwise after 5 ms, since a condition may come true
        // without one.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMilliseconds, QS_ALLINPUT);
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
            DispatchMessageW(&message);
    }
    return true;
}

void RunInSta(const std::function<void()>& body)
{
    // The body can be captured by reference because the thread is joined before the return.
    std::thread([&] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        body();
        CoUninitialize();
    }).join();
}

struct CallOnThread::Start
{
    std::shared_ptr<State> pState;
    std::function<long()> call;
};

DWORD WINAPI CallOnThread::Run(void* pParameter)
{
    // Owns the block from here on, and with it a share of the state, which thus outlives a
    // CallOnThread that goes first. The call's captures are destroyed only as this function
    // returns, after bEnded is set.
    const std::unique_ptr<Start> pStart(static_cast<Start*>(pParameter));
    State& state = *pStart->pState;
    state.bStarted = true;
    const HRESULT hrCom = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    state.result = pStart->call();
    if (SUCCEEDED(hrCom))
        CoUninitialize();
    // Set after the result, so that whoever sees the call ended reads its final result.
    state.bEnded = true;
    return 0;
}

CallOnThread::CallOnThread(std::function<long()> call)
{
    auto pStart = std::make_unique<Start>(Start{m_pState, std::move(call)});
    DWORD dwThreadId = 0;
    m_hThread = CreateThread(nullptr, 0, Run, pStart.get(), 0, &dwThreadId);
    // The block still belongs to pStart here, which frees it. Ended stays false, so the destructor
    // will end the process.
    if (!m_hThread)
    {
        m_createError = GetLastError();
        ADD_FAILURE() << "A call's thread could not be made: error " << m_createError;
        return;
    }
    m_threadId = dwThreadId;
    // By now the thread may have freed the block already; release only forgets the pointer.
    pStart.release(); // The thread's now.
}

CallOnThread::~CallOnThread()
{
    if (!Ended())
    {
        ADD_FAILURE() << "A call never ended (" << Standing() << "): the program ends here";
        // TerminateProcess does not flush the C streams, and the message above could be lost.
        std::fflush(nullptr);
        TerminateProcess(GetCurrentProcess(), 1);
    }
    if (WaitForSingleObject(m_hThread, static_cast<DWORD>(kTimeout.count())) != WAIT_OBJECT_0)
        ADD_FAILURE() << "The thread " << std::hex << m_threadId << std::dec << " of a call that ended did not end";
    CloseHandle(m_hThread);
}

std::string CallOnThread::Standing() const
{
    char text[160] = {};
    DWORD dwCode = STILL_ACTIVE;
    // Read before Ended: the thread sets bEnded before it exits, so one seen gone here after a
    // finished call is reported as ended. The other way round, a call that finished between the
    // two would seem to have broken off.
    const bool bAlive = m_hThread && GetExitCodeThread(m_hThread, &dwCode) && dwCode == STILL_ACTIVE;
    if (!m_hThread)
        std::snprintf(text, sizeof(text), "its thread could not be made: error %lu", m_createError);
    else if (Ended())
        std::snprintf(text, sizeof(text), "it ended on thread %04lx", m_threadId);
    else if (!m_pState->bStarted)
        std::snprintf(text, sizeof(text), bAlive ? "its thread %04lx has not started" :
                                                   "its thread %04lx has gone before it started, with exit code 0x%08lX",
                      m_threadId, dwCode);
    else if (bAlive)
        std::snprintf(text, sizeof(text), "its thread %04lx is in the call", m_threadId);
    else
        std::snprintf(text, sizeof(text), "its thread %04lx has gone without ending the call, with exit code 0x%08lX",
                      m_threadId, dwCode);
    return text;
}

// A null pointer counts as unended, so it takes the whole time-out before it is reported as never
// made.
testing::AssertionResult WaitUntilEnded(std::initializer_list<const CallOnThread*> calls)
{
    if (WaitUntil([&] {
            return std::ranges::all_of(calls, [](const CallOnThread* pCall) { return pCall && pCall->Ended(); });
        }))
        return testing::AssertionSuccess();

    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "calls unended on thread " << std::hex << GetCurrentThreadId() << std::dec << ":";
    for (const CallOnThread* pCall : calls)
        failure << " " << (pCall ? pCall->Standing() : "one was never made") << ";";
    // Puts out what is buffered so far ahead of the stacks.
    std::fflush(nullptr);
    PrintStacksOfOtherThreads();
    std::fflush(nullptr);
    return failure;
}
} // namespace Support
