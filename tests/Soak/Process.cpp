#include "Soak/Process.h"

#include "Platform/Com/Com.h"
#include "Support/Threads.h"

#include <psapi.h>

#include <cstdio>
#include <vector>

namespace Soak
{
using Support::ThreadIds;

namespace
{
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
