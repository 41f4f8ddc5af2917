// One thread's logger: routes its records to the logging host of the running object table, or else to the file sink.
#pragma once

#include "Outside/RuntimeLogger.h"
#include "RuntimeLogger/RememberedAnswers.h"
#include "RuntimeLogger/ThreadLogger.h"

namespace QVRuntimeLogger
{

// Used only by the thread that made it, so it has no lock.
class CQVRuntimeLoggerAPI final : public IQVRuntimeLoggerAPI
{
public:
    // The fallback sink, which may be null, serves when no host is registered.
    CQVRuntimeLoggerAPI(IQVRuntimeLogger* pFallbackSink, CRememberedAnswers& answers);
    CQVRuntimeLoggerAPI(const CQVRuntimeLoggerAPI&) = delete;
    CQVRuntimeLoggerAPI& operator=(const CQVRuntimeLoggerAPI&) = delete;

    bool HasSink() const { return m_pSink != nullptr; }

    void Log(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function,
             PCWSTR message) noexcept override;
    void LogProfile(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function, PCWSTR name,
                    LONGLONG count, double reserved, double maximum, double total) noexcept override;
    void LogMemberValue(Severity severity, PCWSTR category, DWORD processId, DWORD threadId, PCWSTR className,
                        LONGLONG ownerIdentity, PCWSTR memberName, PCWSTR value, bool alive) noexcept override;
    long AskQuestion(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function, PCWSTR question,
                     PCWSTR answers, long defaultAnswer, bool remember) noexcept override;
    void LogWithDump(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function, PCWSTR message,
                     DWORD threadId) noexcept override;
    LONGLONG GetPerformanceFrequency() const noexcept override { return m_frequency; }
    LONGLONG GetPerformanceCounter() const noexcept override;

private:
    // Never released: the logger dies while the component is unloaded, when the host must not be called.
    IQVRuntimeLogger* m_pSink = nullptr;
    IQVRuntimeLoggerQuestion* m_pQuestion = nullptr;
    IQVRuntimeLoggerDump* m_pDump = nullptr;

    const DWORD m_threadId = GetCurrentThreadId();
    const DWORD m_processId = GetCurrentProcessId();
    LONGLONG m_frequency = 0;
    CRememberedAnswers& m_answers;
};

} // namespace QVRuntimeLogger
