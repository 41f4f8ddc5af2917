#include "Soak/Process.h"

#include "Platform/Com/Com.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace Soak
{
namespace
{
std::vector<DWORD> ThreadIds()
{
    std::vector<DWORD> ids;
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL bFound = Thread32First(snapshot.get(), &entry); bFound; bFound = Thread32Next(snapshot.get(), &entry))
    {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.push_back(entry.th32ThreadID);
    }
    return ids;
}

// Wine's GetProcessHandleCount always answers 0. Handles are small multiples of four, and the lowest free one is next.
void CountHandles(Usage& usage)
{
    constexpr int kLongestGap = 1024;
    for (long value = 4, gap = 0; gap < kLongestGap; value += 4, ++gap)
    {
        const HANDLE handle = LongToHandle(value);
        if (DWORD dwFlags = 0; !GetHandleInformation(handle, &dwFlags))
            continue;
        gap = 0;
        const bool bKey = RegQueryValueExW(static_cast<HKEY>(handle), nullptr, nullptr, nullptr, nullptr, nullptr) !=
                          ERROR_INVALID_HANDLE;
        ++(bKey ? usage.registryKeys : usage.handles);
    }
}
} // namespace

Usage MeasureUsage()
{
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    Usage usage{};
    usage.threads = static_cast<long>(ThreadIds().size());
    usage.kilobytes = static_cast<long>(memory.WorkingSetSize / 1024);
    CountHandles(usage);
    return usage;
}

void PrintStacksOfOtherThreads()
{
    for (const DWORD dwId : ThreadIds())
    {
        const UniqueHandle thread(OpenThread(THREAD_ALL_ACCESS, FALSE, dwId));
        CONTEXT context{};
        context.ContextFlags = CONTEXT_FULL;
        if (dwId == GetCurrentThreadId() || !GetThreadContext(thread.get(), &context))
            continue;
        std::fprintf(stderr, "Thread %04lx\n", dwId);
        PrintStack(context);
    }
}
} // namespace Soak
