#include "Support/Wait.h"

#include "Platform/Com/Win32.h"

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
} // namespace Support
