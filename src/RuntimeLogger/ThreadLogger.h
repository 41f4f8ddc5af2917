// Each thread's logger object. A thread's first request decides for good whether it has one, and with which sink.
#pragma once

#include "RuntimeLogger/CallSite.h"

#include <windows.h>

#include <memory>
#include <mutex>
#include <vector>

namespace QVRuntimeLogger
{

// A null text reaches the sink as a null BSTR. A record whose texts cannot be copied is dropped.
class IQVRuntimeLoggerAPI
{
public:
    virtual void Log(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function,
                     PCWSTR message) noexcept = 0;
    virtual void LogProfile(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function, PCWSTR name,
                            LONGLONG count, double reserved, double maximum, double total) noexcept = 0;
    virtual void LogMemberValue(Severity severity, PCWSTR category, DWORD processId, DWORD threadId, PCWSTR className,
                                LONGLONG ownerIdentity, PCWSTR memberName, PCWSTR value, bool alive) noexcept = 0;
    virtual long AskQuestion(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function,
                             PCWSTR question, PCWSTR answers, long defaultAnswer, bool remember) noexcept = 0;
    virtual void LogWithDump(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function,
                             PCWSTR message, DWORD threadId) noexcept = 0;
    virtual LONGLONG GetPerformanceFrequency() const noexcept = 0;
    virtual LONGLONG GetPerformanceCounter() const noexcept = 0;
    virtual ~IQVRuntimeLoggerAPI() = default;
};

// Owns the logger objects of all threads, also of those that have ended, until the component is unloaded.
class CRuntimeLoggerTLSManager
{
public:
    CRuntimeLoggerTLSManager() = default;
    virtual ~CRuntimeLoggerTLSManager();

    static IQVRuntimeLoggerAPI* GetThreadLogger() noexcept;
    static bool WasLoggerRequested() noexcept;

private:
    friend IQVRuntimeLoggerAPI* GetThreadLoggerApi() noexcept;

    const DWORD m_loggerSlot = TlsAlloc();
    const DWORD m_requestedSlot = TlsAlloc();
    std::recursive_mutex m_creationLock; // Guards the list, and serves first requests one after the other.
    std::vector<std::unique_ptr<IQVRuntimeLoggerAPI>> m_loggers;
};

// The thread's logger, created on its first request; null when there is neither a logging host nor a log file.
IQVRuntimeLoggerAPI* GetThreadLoggerApi() noexcept;

// The same, without taking a lock after the first request.
IQVRuntimeLoggerAPI* GetRuntimeLogger() noexcept;

} // namespace QVRuntimeLogger
