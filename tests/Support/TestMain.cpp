// Runs the tests in the multithreaded apartment.

#include "Platform/Com/Win32.h"
#include "Support/ScopedRegistryRoot.h"
#include "Support/Stack.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>

namespace
{
constexpr int kCrashed = 3;
constexpr int kSkipped = 77; // What CTest is told to take for a skipped test.

// Names the module where the crash happened, and every frame on the crashing thread's stack, and ends the report with
// a line that says whether that stack was read whole: the test launcher runs a program again after a crash of Wine's
// own, in which none of them lies outside Wine's modules, and only where it has seen them all.
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* pException)
{
    // A second thread that crashes waits for the first one's report to end the process; a crash in the report ends it.
    static std::atomic<DWORD> reporter;
    if (DWORD dwReporter = 0; !reporter.compare_exchange_strong(dwReporter, GetCurrentThreadId()))
    {
        if (dwReporter != GetCurrentThreadId())
            Sleep(INFINITE);
        TerminateProcess(GetCurrentProcess(), kCrashed);
    }

    const EXCEPTION_RECORD& record = *pException->ExceptionRecord;
    HMODULE hModule = nullptr;
    char path[MAX_PATH] = {};
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, static_cast<LPCSTR>(record.ExceptionAddress), &hModule);
    GetModuleFileNameA(hModule, path, MAX_PATH);
    const auto offset = static_cast<unsigned long long>(static_cast<char*>(record.ExceptionAddress) -
                                                        reinterpret_cast<char*>(hModule));
    std::fprintf(stderr, "Crash: exception 0x%08lX at %s+0x%llX\n", record.ExceptionCode, path, offset);
    std::fflush(nullptr);
    const bool bWhole = Support::PrintStack(*pException->ContextRecord);
    std::fputs(bWhole ? "End of the crash report.\n" : "End of the crash report, whose stack was not read whole.\n",
               stderr);
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), kCrashed);
    return EXCEPTION_EXECUTE_HANDLER;
}

int RunTests()
{
    // Wine's device enumerator rewrites its list under this root at every use, which breaks another process's search.
    const Support::ScopedRegistryRoot ownUserKeys(HKEY_CURRENT_USER);
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const int result = RUN_ALL_TESTS();

    const testing::UnitTest& tests = *testing::UnitTest::GetInstance();
    return result == 0 && tests.skipped_test_count() > 0 && tests.successful_test_count() == 0 ? kSkipped : result;
}
} // namespace

int main(int argc, char** argv)
{
    SetUnhandledExceptionFilter(EndOnCrash);
    testing::InitGoogleMock(&argc, argv);
    const int exitCode = RunTests();

    // An ordinary exit runs the clean-up of Mesa and GStreamer, and Wine kills a process that is too slow over that.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), exitCode);
}
