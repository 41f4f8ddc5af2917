// Runs the tests in the multithreaded apartment.

#include "Platform/Com/DynamicLibrary.h"
#include "Platform/Com/UniqueHandle.h"
#include "Platform/Com/Win32.h"
#include "Support/ScopedRegistryRoot.h"
#include "Support/Stack.h"
#include "Support/Threads.h"

#include <gmock/gmock.h>

#include <winternl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace
{
constexpr int kCrashed = 3;
constexpr int kSkipped = 77; // What CTest is told to take for a skipped test.

// Makes the file that QV_BEGUN_MARK names, as a Unix path (Wine shows the build machine's file system as drive Z),
// before any other code of the program's runs, static initialisers included: the test launcher runs a program again
// after an end with no word only where the program never began, so that a silent end of ours is never taken for Wine's.
__attribute__((constructor(101))) void MarkTheBeginning()
{
    wchar_t path[MAX_PATH + 2] = L"Z:";
    const DWORD length = GetEnvironmentVariableW(L"QV_BEGUN_MARK", path + 2, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    std::replace(path, path + 2 + length, L'/', L'\\');
    if (const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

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
    const auto offset =
        static_cast<unsigned long long>(static_cast<char*>(record.ExceptionAddress) - reinterpret_cast<char*>(hModule));
    std::fprintf(stderr, "Crash: exception 0x%08lX at %s+0x%llX\n", record.ExceptionCode, path, offset);
    std::fflush(nullptr);
    const bool bWhole = Support::PrintStack(*pException->ContextRecord);
    std::fputs(bWhole ? "End of the crash report.\n" : "End of the crash report, whose stack was not read whole.\n",
               stderr);
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), kCrashed);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Whether the thread started in one of the system's modules, in the Windows folder, and not in the program's own code.
bool StartedInTheSystem(HANDLE thread)
{
    const CDynamicLibrary ntdll(L"ntdll.dll");
    const auto query =
        ntdll.Find<NTSTATUS WINAPI(HANDLE, THREADINFOCLASS, PVOID, ULONG, PULONG)>("NtQueryInformationThread");
    void* pStart = nullptr;
    if (!query || query(thread, ThreadQuerySetWin32StartAddress, &pStart, sizeof(pStart), nullptr) != 0)
        return true;
    HMODULE hModule = nullptr;
    wchar_t path[MAX_PATH] = {}, windows[MAX_PATH] = {};
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(pStart), &hModule);
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    return !hModule || (GetModuleFileNameW(hModule, path, MAX_PATH) && _wcsnicmp(path, windows, length) == 0 &&
                        path[length] == L'\\');
}

constexpr DWORD kLongestWait = 1000;

struct Ending
{
    const std::vector<DWORD>& threadsAtStart;
    ULONGLONG deadline;
    HANDLE done; // Set once the threads have ended or the deadline has passed.
};

// Waits until the threads of the system's modules that the process did not have at its start have ended, or until the
// deadline; the program's own threads may rightly outlive its tests. It then says so and never ends itself, so that the
// process's end never meets it while it is ending.
DWORD WINAPI WaitForNewThreadsOfTheSystem(void* pParameter)
{
    const Ending& ending = *static_cast<const Ending*>(pParameter);
    std::vector<UniqueHandle> threads;
    for (const DWORD dwThread : Support::ThreadIds())
    {
        if (dwThread == GetCurrentThreadId() ||
            std::ranges::find(ending.threadsAtStart, dwThread) != ending.threadsAtStart.end())
            continue;
        if (UniqueHandle thread(OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, dwThread));
            thread && StartedInTheSystem(thread.get()))
            threads.push_back(std::move(thread));
    }
    for (size_t first = 0; first < threads.size(); first += MAXIMUM_WAIT_OBJECTS)
    {
        std::vector<HANDLE> handles;
        for (size_t index = first; index < std::min(threads.size(), first + MAXIMUM_WAIT_OBJECTS); ++index)
            handles.push_back(threads[index].get());
        const ULONGLONG now = GetTickCount64();
        if (now >= ending.deadline || WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE,
                                                             static_cast<DWORD>(ending.deadline - now)) == WAIT_TIMEOUT)
            break;
    }
    threads.clear();
    SetEvent(ending.done);
    Sleep(INFINITE);
    return 0;
}

// Ends the process once the threads of the system's modules that it did not have at its start have ended, or a second
// has passed. A system library's thread may still be ending itself after the tests, as Direct3D's does just after a
// device was released, and where TerminateProcess meets such a thread, Wine 8's signal handler faults in it and the
// process ends with a segmentation fault in place of its result. Telling those threads from the others takes the loader
// lock, which a thread that waits in a library's detach holds for good: the sorting runs on a thread of its own, which
// the process waits for no longer than that second (a new thread, too, needs the loader lock before it runs).
[[noreturn]] void EndProcess(const std::vector<DWORD>& threadsAtStart, int exitCode)
{
    const UniqueHandle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // Lives on, with the event: this function never returns.
    Ending ending{threadsAtStart, GetTickCount64() + kLongestWait, done.get()};
    if (const UniqueHandle waiter(CreateThread(nullptr, 0, WaitForNewThreadsOfTheSystem, &ending, 0, nullptr));
        waiter && done)
        WaitForSingleObject(done.get(), kLongestWait);
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), exitCode);
    ExitProcess(exitCode); // Never reached.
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
    const std::vector<DWORD> threadsAtStart = Support::ThreadIds();
    testing::InitGoogleMock(&argc, argv);
    const int exitCode = RunTests();

    // An ordinary exit runs the clean-up of Mesa and GStreamer, and Wine kills a process that is too slow over that.
    EndProcess(threadsAtStart, exitCode);
}
