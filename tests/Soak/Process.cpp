/*
 * Measures the threads, handles, registry keys and working set of this process, and works out
 * their growth between two measurements. Threads are counted first, because the ids of the clock
 * threads found there let the handle count recognize the handles held on them.
 * GrowthWithoutClockThreads then takes those threads out, with one handle for each held one and
 * the memory that KilobytesOfAThread estimates. The breakdown by kind goes to stderr, apart from
 * the line of figures that Main prints to stdout.
 */
#include "Soak/Process.h"

#include "Platform/Com/Com.h"
#include "Platform/Com/DynamicLibrary.h"
#include "Support/Threads.h"
#include "Support/Wait.h"

#include <psapi.h>
#include <winternl.h>

#include <cstdio>
#include <set>
#include <vector>

namespace Soak
{
using Support::ThreadIds;

namespace
{
// The kind of object that a handle stands for, as the system names it: Event, Thread, File, Section, Key...
std::wstring TypeOf(HANDLE handle)
{
    static const CDynamicLibrary ntdll(L"ntdll.dll");
    static const auto query =
        ntdll.Find<NTSTATUS WINAPI(HANDLE, OBJECT_INFORMATION_CLASS, PVOID, ULONG, PULONG)>("NtQueryObject");
    // Takes the structure and, behind it, the text that its TypeName points to, so the name must
    // be copied out before returning.
    alignas(PUBLIC_OBJECT_TYPE_INFORMATION) std::byte buffer[512] = {};
    if (!query || query(handle, ObjectTypeInformation, buffer, sizeof(buffer), nullptr) != 0)
        return L"?";
    const UNICODE_STRING& name = reinterpret_cast<const PUBLIC_OBJECT_TYPE_INFORMATION*>(buffer)->TypeName;
    // Length counts bytes: "Event" has 10, which makes 5 characters.
    return std::wstring(name.Buffer, name.Length / sizeof(wchar_t));
}

// A handle of a thread that still runs.
bool IsRunningThread(HANDLE handle)
{
    DWORD dwExitCode = 0;
    return GetExitCodeThread(handle, &dwExitCode) && dwExitCode == STILL_ACTIVE;
}

// The file name of the module in which a thread started.
std::wstring StartModuleOf(DWORD dwThread)
{
    static const CDynamicLibrary ntdll(L"ntdll.dll");
    static const auto query =
        ntdll.Find<NTSTATUS WINAPI(HANDLE, THREADINFOCLASS, PVOID, ULONG, PULONG)>("NtQueryInformationThread");
    // The thread may have ended since its id was listed; it then counts under "?" rather than
    // failing the measurement.
    const UniqueHandle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, dwThread));
    void* pStart = nullptr;
    HMODULE hModule = nullptr;
    wchar_t path[MAX_PATH] = {};
    if (!thread || !query || query(thread.get(), ThreadQuerySetWin32StartAddress, &pStart, sizeof(pStart), nullptr) ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(pStart), &hModule) ||
        !GetModuleFileNameW(hModule, path, MAX_PATH))
        return L"?";
    // A path that ends in "\system32\ntdll.dll" gives "ntdll.dll".
    const wchar_t* pszName = wcsrchr(path, L'\\');
    return pszName ? pszName + 1 : path;
}

// The module in which Wine's graph starts the thread of its clock, and the one in which the thread pool starts its own.
constexpr wchar_t kGraphModule[] = L"quartz.dll";
constexpr wchar_t kThreadPoolModule[] = L"ntdll.dll";

std::vector<DWORD> ThreadsStartedIn(const wchar_t* pszModule)
{
    std::vector<DWORD> started;
    for (const DWORD dwThread : ThreadIds())
    {
        if (_wcsicmp(StartModuleOf(dwThread).c_str(), pszModule) == 0)
            started.push_back(dwThread);
    }
    return started;
}

// The threads by the module in which they started, and those of Wine's clocks.
void CountThreads(Usage& usage, std::set<DWORD>& clockThreads)
{
    const std::vector<DWORD> threads = ThreadIds();
    usage.threads = static_cast<long>(threads.size());
    for (const DWORD dwThread : threads)
    {
        const std::wstring module = StartModuleOf(dwThread);
        ++usage.threadsByModule[module];
        if (_wcsicmp(module.c_str(), kGraphModule) == 0)
            clockThreads.insert(dwThread);
    }
    usage.clockThreads = static_cast<long>(clockThreads.size());
}

// Wine's GetProcessHandleCount always answers 0. Handles are small multiples of four, and the lowest free one is next.
void CountHandles(Usage& usage, const std::set<DWORD>& clockThreads)
{
    // A set, so that a clock thread counts once however many handles it has. With two handles to
    // one such thread, handles grows by 2 and heldClockThreads by 1, which leaves the extra handle
    // visible as growth.
    std::set<DWORD> heldClockThreads;
    constexpr int kLongestGap = 1024;
    // Nothing tells where the handles end, so the scan stops after a run of about 1024 free
    // values.
    for (long value = 4, gap = 0; gap < kLongestGap; value += 4, ++gap)
    {
        const HANDLE handle = LongToHandle(value);
        if (DWORD dwFlags = 0; !GetHandleInformation(handle, &dwFlags))
            continue;
        gap = 0;
        // Any answer but ERROR_INVALID_HANDLE marks a key, even the one that says the key has no
        // default value.
        const bool bKey = RegQueryValueExW(static_cast<HKEY>(handle), nullptr, nullptr, nullptr, nullptr, nullptr) !=
                          ERROR_INVALID_HANDLE;
        std::wstring type = TypeOf(handle);
        const bool bRunningThread = type == L"Thread" && IsRunningThread(handle);
        if (type == L"Thread" && !bRunningThread)
            type += L" (ended)";
        // Includes registry keys, so these counts add up to handles and registryKeys together.
        ++usage.byType[type];
        if (bKey)
            ++usage.registryKeys;
        else
            ++usage.handles;
        if (bRunningThread && clockThreads.contains(GetThreadId(handle)))
            heldClockThreads.insert(GetThreadId(handle));
    }
    usage.heldClockThreads = static_cast<long>(heldClockThreads.size());
}

long WorkingSetKilobytes()
{
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return static_cast<long>(memory.WorkingSetSize / 1024);
}

// Signals its arrival before it waits, so the creator knows that the thread has really run and
// touched its stack.
DWORD WINAPI ArriveAndWait(void* pEvents)
{
    const auto events = static_cast<HANDLE*>(pEvents);
    ReleaseSemaphore(events[0], 1, nullptr);
    return WaitForSingleObject(events[1], INFINITE);
}
} // namespace

long PoolThreads()
{
    return static_cast<long>(ThreadsStartedIn(kThreadPoolModule).size());
}

std::vector<DWORD> ClockThreads()
{
    return ThreadsStartedIn(kGraphModule);
}

Usage MeasureUsage()
{
    Usage usage{};
    std::set<DWORD> clockThreads;
    CountThreads(usage, clockThreads);
    // Read before the scan of handles, to keep the scan's own allocations out of this figure.
    usage.kilobytes = WorkingSetKilobytes();
    CountHandles(usage, clockThreads);
    return usage;
}

// Averages over 16 threads, as the working set grows by whole pages and one thread would give a
// coarse figure. A growth of 640 kilobytes gives 40 for each.
long KilobytesOfAThread()
{
    constexpr int kThreads = 16;
    const UniqueHandle arrived(CreateSemaphoreW(nullptr, 0, kThreads, nullptr));
    const UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // The threads read this array on the caller's stack, so they must all have ended before the
    // function returns.
    HANDLE events[] = {arrived.get(), stop.get()};
    const long before = WorkingSetKilobytes();
    std::vector<UniqueHandle> threads;
    for (int i = 0; i < kThreads; ++i)
    {
        threads.emplace_back(CreateThread(nullptr, 0, ArriveAndWait, events, 0, nullptr));
        WaitForSingleObject(arrived.get(), INFINITE);
    }
    const long kilobytes = (WorkingSetKilobytes() - before) / kThreads;
    // A manual-reset event, so one call releases all the threads.
    SetEvent(stop.get());
    for (const UniqueHandle& thread : threads)
        WaitForSingleObject(thread.get(), INFINITE);
    return kilobytes;
}

// Takes the number of pool threads that counts as idle. Running out of time is only reported, and
// the threads left over then show up in the growth.
void WaitForIdleThreadPool(long poolThreads)
{
    constexpr auto kLongestWait = std::chrono::seconds(10);
    if (!Support::WaitUntil([&] { return PoolThreads() <= poolThreads; }, kLongestWait))
        std::fprintf(stderr, "Threads of the thread pool left after %lld s: %ld more than at the start\n",
                     static_cast<long long>(kLongestWait.count()), PoolThreads() - poolThreads);
}

Growth GrowthWithoutClockThreads(const Usage& before, const Usage& after, long threadKilobytes)
{
    // If threads grew by 4, of which 3 are clocks, 1 remains. With 40 kilobytes for each thread, a
    // growth of 500 kilobytes becomes 380. The number is negative when clocks have gone, and the
    // same sums then add their share back.
    const long clockThreads = after.clockThreads - before.clockThreads;
    return {
        .threads = after.threads - before.threads - clockThreads,
        .handles = after.handles - before.handles - (after.heldClockThreads - before.heldClockThreads),
        .registryKeys = after.registryKeys - before.registryKeys,
        .kilobytes = after.kilobytes - before.kilobytes - clockThreads * threadKilobytes,
        .clockThreads = clockThreads,
    };
}

namespace
{
void PrintGrowth(const char* pszWhat, const std::map<std::wstring, long>& before,
                 const std::map<std::wstring, long>& after)
{
    // Missing names start at zero, so a kind found on one side only still shows: 12 events
    // becoming 15 print "Event +3", and 4 files that are all gone print "File -4".
    std::map<std::wstring, long> growth;
    for (const auto& [name, count] : after)
        growth[name] += count;
    for (const auto& [name, count] : before)
        growth[name] -= count;
    std::fprintf(stderr, "%s, grown:", pszWhat);
    for (const auto& [name, count] : growth)
    {
        if (count != 0)
            std::fprintf(stderr, " %ls %+ld", name.c_str(), count);
    }
    std::fputs("\n", stderr);
}
} // namespace

void PrintGrowthByKind(const Usage& before, const Usage& after)
{
    PrintGrowth("Handles by type", before.byType, after.byType);
    PrintGrowth("Threads by the module they started in", before.threadsByModule, after.threadsByModule);
}
} // namespace Soak
