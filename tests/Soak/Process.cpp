#include "Soak/Process.h"

#include "Platform/Com/Com.h"

#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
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

void PrintFrame(ULONG_PTR address)
{
    MEMORY_BASIC_INFORMATION region{};
    char path[MAX_PATH] = {};
    VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof(region));
    if (region.AllocationBase)
        GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), path, MAX_PATH);
    std::fprintf(stderr, "    %s+0x%zX\n", std::filesystem::path(path).filename().string().c_str(),
                 static_cast<size_t>(address - reinterpret_cast<ULONG_PTR>(region.AllocationBase)));
}

#ifndef _WIN64
// Whether the address lies in a module's code just after a call instruction: E8 with a 32-bit offset, or FF /2 with a
// register, a base register and a displacement, or a scaled index.
bool IsReturnAddress(ULONG_PTR address)
{
    MEMORY_BASIC_INFORMATION region{};
    constexpr DWORD kExecutable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (!VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof(region)) || region.Type != MEM_IMAGE ||
        !(region.Protect & kExecutable))
        return false;

    constexpr size_t kLongestCall = 7;
    unsigned char code[kLongestCall] = {};
    if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(address - kLongestCall), code, kLongestCall,
                           nullptr))
        return false;
    const auto callsThrough = [&](size_t length) {
        const unsigned char modRm = code[kLongestCall - length + 1];
        return code[kLongestCall - length] == 0xFF && (modRm & 0x38) == 0x10;
    };
    return code[kLongestCall - 5] == 0xE8 || callsThrough(2) || callsThrough(3) || callsThrough(4) || callsThrough(6) ||
           callsThrough(7);
}
#endif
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

void PrintStack(CONTEXT context)
{
    constexpr int kDeepestFrame = 40;
#ifdef _WIN64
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
#else
    // 32-bit code has no unwind tables, and ours keeps no frame pointer. After the address where the thread stands come
    // the words on its stack that look like return addresses: some may be stale, but the callers are among them.
    PrintFrame(context.Eip);
    MEMORY_BASIC_INFORMATION stack{};
    if (!VirtualQuery(reinterpret_cast<void*>(context.Esp), &stack, sizeof(stack)))
        return;
    constexpr ULONG_PTR kDeepestScan = 64 * 1024;
    const ULONG_PTR end =
        std::min(context.Esp + kDeepestScan, reinterpret_cast<ULONG_PTR>(stack.BaseAddress) + stack.RegionSize);
    int frames = 1;
    ULONG_PTR words[256];
    for (ULONG_PTR position = context.Esp; position < end && frames < kDeepestFrame; position += sizeof(words))
    {
        const size_t size = std::min<size_t>(sizeof(words), end - position);
        if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(position), words, size, nullptr))
            return;
        for (size_t index = 0; index < size / sizeof(ULONG_PTR) && frames < kDeepestFrame; ++index)
        {
            if (IsReturnAddress(words[index]))
            {
                PrintFrame(words[index]);
                ++frames;
            }
        }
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
