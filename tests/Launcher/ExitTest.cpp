// A test program ends with its result while another of its threads holds the loader lock for good, as a thread that
// waits in a library's detach does: CTest gives it far less time than the programs' own time-out.

#include "Platform/Com/Win32.h"
#include "Support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using LockLoaderLock = LONG WINAPI(ULONG flags, ULONG* pResult, ULONG_PTR* pCookie);

std::atomic<bool> bHeld = false; // Read after the test, by a thread that lives on.
} // namespace

TEST(TestProgram, EndsWithItsResultWhileAThreadHoldsTheLoaderLock)
{
    // Looked up before the lock is taken, since the lookup takes it too.
    const auto lock = reinterpret_cast<LockLoaderLock*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "LdrLockLoaderLock")));
    ASSERT_NE(nullptr, lock);
    std::thread([lock] {
        ULONG_PTR cookie = 0;
        bHeld = lock(0, nullptr, &cookie) == 0;
        Sleep(INFINITE);
    }).detach();
    EXPECT_TRUE(Support::WaitUntil([] { return bHeld.load(); }));
}
