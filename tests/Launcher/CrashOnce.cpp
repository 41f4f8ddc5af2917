// Crashes on its first run in a scratch folder, and passes on the next: tests/check-launch runs it through the test
// launcher, to show which crashes get a second run there.

#include "Support/Media.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace
{
// Whether the scratch folder, which both runs of one launch share, has seen a run before this one.
bool RanBefore()
{
    const std::filesystem::path mark = Support::TempDir() / L"ran";
    if (std::filesystem::exists(mark))
        return true;
    std::ofstream(mark).put('\n');
    return false;
}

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
