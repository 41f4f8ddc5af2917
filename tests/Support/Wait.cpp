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
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMilliseconds, QS_ALLINPUT);
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
            DispatchMessageW(&message);
    }
    return true;
}

void RunInSta(const std::function<void()>& body)
{
    std::thread([&] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        body();
        CoUninitialize();
    }).join();
}

CallOnThread::State::~State()
{
    if (void* const hThread = thread.load())
        CloseHandle(hThread);
}

CallOnThread::CallOnThread(std::function<long()> call)
{
    std::thread([pState = m_pState, call = std::move(call)] {
        HANDLE hThread = nullptr;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hThread, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
        pState->thread = hThread;
        pState->threadId = GetCurrentThreadId();
        pState->bStarted = true;
        pState->result = call();
        pState->bEnded = true;
    }).detach();
}

CallOnThread::~CallOnThread()
{
    if (Ended())
        return;
    ADD_FAILURE() << "A call never ended (" << Standing() << "): the program ends here";
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), 1);
}

std::string CallOnThread::Standing() const
{
    char text[160] = {};
    const unsigned long threadId = m_pState->threadId;
    if (Ended())
        std::snprintf(text, sizeof(text), "it ended on thread %04lx", threadId);
    else if (!m_pState->bStarted)
        std::snprintf(text, sizeof(text), "its thread has not started");
    else if (DWORD dwCode = STILL_ACTIVE; GetExitCodeThread(m_pState->thread.load(), &dwCode) && dwCode == STILL_ACTIVE)
        std::snprintf(text, sizeof(text), "its thread %04lx is in the call", threadId);
    else
        std::snprintf(text, sizeof(text), "its thread %04lx has gone without ending the call, with exit code 0x%08lX",
                      threadId, dwCode);
    return text;
}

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
    std::fflush(nullptr);
    PrintStacksOfOtherThreads();
    std::fflush(nullptr);
    return failure;
}
} // namespace Support
