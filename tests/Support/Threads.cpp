/*
 * Picks this process's threads out of a system-wide snapshot, and goes through that list to print
 * the stack of each one but the caller whose context can be read.
 */
#include "Support/Threads.h"

#include "Platform/Com/UniqueHandle.h"
#include "Support/Stack.h"

#include <cstdio>

#include <tlhelp32.h>

namespace Support
{
std::vector<DWORD> ThreadIds()
{
    std::vector<DWORD> ids;
    // Holds the threads of all processes, whatever process identifier is passed, hence the filter
    // by owner below.
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL bFound = Thread32First(snapshot.get(), &entry); bFound; bFound = Thread32Next(snapshot.get(), &entry))
    {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.push_back(entry.th32ThreadID);
    }
    return ids;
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
} // namespace Support
