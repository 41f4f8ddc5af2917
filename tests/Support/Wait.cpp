#include "Support/Wait.h"

#include "Platform/Com/Win32.h"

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

CallOnThread::CallOnThread(std::function<long()> call)
{
    std::thread([pState = m_pState, call = std::move(call)] {
        pState->result = call();
        pState->bEnded = true;
    }).detach();
}

CallOnThread::~CallOnThread()
{
    if (Ended())
        return;
    ADD_FAILURE() << "A call never ended: the program ends here";
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), 1);
}

bool WaitUntilEnded(std::initializer_list<const CallOnThread*> calls)
{
    return WaitUntil(
        [&] { return std::ranges::all_of(calls, [](const CallOnThread* pCall) { return pCall->Ended(); }); });
}
} // namespace Support
