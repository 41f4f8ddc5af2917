#include "Support/Stack.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace Support
{
namespace
{
void PrintFrame(ULONG_PTR address)
{
    MEMORY_BASIC_INFORMATION region{};
    char path[MAX_PATH] = {};
    VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof(region));
    if (region.AllocationBase)
        GetModuleFileNameA(static_cast<HMODULE>(region.AllocationBase), path, MAX_PATH);
    std::fprintf(stderr, "    %s+0x%zX\n", path,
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

bool PrintStack(CONTEXT context)
{
    constexpr int kDeepestFrame = 40;
#ifdef _WIN64
    for (int frame = 0; frame < kDeepestFrame && context.Rip; ++frame)
    {
        PrintFrame(context.Rip);
        // Past the first frame, where the thread stands, each address is one that a call returns to: where the call
        // was a function's last instruction, that lies past the function's end, so its function is that of the
        // address before it.
        const DWORD64 lookUp = frame == 0 ? context.Rip : context.Rip - 1;
        DWORD64 base = 0, establisher = 0;
        void* pHandlerData = nullptr;
        if (RUNTIME_FUNCTION* pFunction = RtlLookupFunctionEntry(lookUp, &base, nullptr))
            RtlVirtualUnwind(0, base, context.Rip, pFunction, &context, &pHandlerData, &establisher, nullptr);
        else if (ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(context.Rsp), &context.Rip, 8, nullptr))
            context.Rsp += 8;
        else
            return false;
    }
    return !context.Rip; // The thread's first frame returns to nowhere.
#else
    // 32-bit code has no unwind tables, and ours keeps no frame pointer. After the address where the thread stands come
    // the words on its stack that look like return addresses: some may be stale, but the callers are among them.
    PrintFrame(context.Eip);
    MEMORY_BASIC_INFORMATION stack{};
    if (!VirtualQuery(reinterpret_cast<void*>(context.Esp), &stack, sizeof(stack)))
        return false;
    constexpr ULONG_PTR kDeepestScan = 64 * 1024;
    const ULONG_PTR stackEnd = reinterpret_cast<ULONG_PTR>(stack.BaseAddress) + stack.RegionSize;
    const ULONG_PTR end = std::min(context.Esp + kDeepestScan, stackEnd);
    int frames = 1;
    ULONG_PTR words[256];
    for (ULONG_PTR position = context.Esp; position < end; position += sizeof(words))
    {
        const size_t size = std::min<size_t>(sizeof(words), end - position);
        if (!ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<void*>(position), words, size, nullptr))
            return false;
        for (size_t index = 0; index < size / sizeof(ULONG_PTR); ++index)
        {
            if (!IsReturnAddress(words[index]))
                continue;
            if (frames++ == kDeepestFrame)
                return false;
            PrintFrame(words[index]);
        }
    }
    return end == stackEnd;
#endif
}
} // namespace Support
