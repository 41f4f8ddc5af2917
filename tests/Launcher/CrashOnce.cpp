// Crashes on its first run, and passes on the next, or ends with no word on every run: tests/check-launch runs it
// through the test launcher, to show which ends get a second run there.

#include "Platform/Com/Win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// Whether a run before this one has left its mark in the file that QV_CRASH_ONCE_MARK names, as a Unix path: each run
// has a scratch folder of its own.
bool RanBefore()
{
    const wchar_t* unixPath = _wgetenv(L"QV_CRASH_ONCE_MARK");
    if (!unixPath)
        return true;
    const std::filesystem::path mark = std::filesystem::path(L"Z:" + std::wstring(unixPath)).make_preferred();
    if (std::filesystem::exists(mark))
        return true;
    std::ofstream(mark).put('\n');
    return false;
}

// Where QV_END_SILENTLY is set, ends the program with no word from one of its static initialisers, before any test.
const bool kEndedSilently = [] {
    if (_wgetenv(L"QV_END_SILENTLY"))
        TerminateProcess(GetCurrentProcess(), 1);
    return false;
}();

TEST(CrashOnce, InTheCRuntimeFromOurCode)
{
    if (RanBefore())
        return;
    volatile size_t size = 64; // So that the compiler calls the C runtime's memcpy.
    const char source[64] = {};
    std::memcpy(reinterpret_cast<void*>(16), source, size);
}

TEST(CrashOnce, InWinmmWithNoFrameOfOurs)
{
    if (RanBefore())
        return;
    // The thread starts in winmm itself, which reads the string at the bad address that it takes for its parameter.
    const HMODULE hWinmm = LoadLibraryW(L"winmm.dll");
    ASSERT_TRUE(hWinmm);
    const auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(hWinmm, "mmioStringToFOURCCA")));
    ASSERT_TRUE(start);
    const HANDLE hThread = CreateThread(nullptr, 0, start, reinterpret_cast<void*>(16), 0, nullptr);
    ASSERT_TRUE(hThread);
    WaitForSingleObject(hThread, INFINITE);
}
} // namespace
