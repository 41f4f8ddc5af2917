#include "Soak/Process.h"

#include "Platform/Com/Com.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <filesystem>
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
long CountHandles()
{
    constexpr int kLongestGap = 1024;
    long count = 0;
    DWORD dwFlags = 0;
    for (long value = 4, gap = 0; gap < kLongestGap; value += 4)
    {
        const bool bValid = GetHandleInformation(LongToHandle(value), &dwFlags);
        count += bValid;
        gap = bValid ? 0 : gap + 1;
    }
    return count;
}

[[maybe_unused]] void PrintFrame(ULONG_PTR address)
{
    MEMORY_BASIC_INFORMATION region{};
    char path[MAX_PATH] = {};
    VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof(region));
    if (region.AllocationBase)
        GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), path, MAX_PATH);
    std::fprintf(stderr, "    %s+0x%zX\n", std::filesystem::path(path).filename().string().c_str(),
                 static_cast<size_t>(address - reinterpret_cast<ULONG_PTR>(region.AllocationBase)));
}
} // namespace

Usage MeasureUsage()
{
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    return {static_cast<long>(ThreadIds().size()), CountHandles(), static_cast<long>(memory.WorkingSetSize / 1024)};
}

void PrintStack([[maybe_unused]] CONTEXT context)
{
#ifdef _WIN64 // Only 64-bit code has unwind tables.
    constexpr int kDeepestFrame = 40;
    for (int frame = 0; frame < kDeepestFrame && context.Rip; ++frame)
    {
        PrintFrame(context.Rip);
        DWORD64 base = 0, establisher = 0;
        void* pHandlerData = nullptr;
        if (RUNTIME_FUNCTION* pFunction = RtlLookupFunctionEntry(context.Rip, &base, nullptr))
            RtlVirtualUnwind(0, base, context.Rip, pFunction, &context, &pHandlerData, &establisher, nullptr);
        else if (ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(context.Rsp), &context.Rip, 8, nullptr))
            context.Rsp += 8;
        else
            return;
    }
#endif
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
