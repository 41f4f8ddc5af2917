// Writes single records through the calling thread's logger. Each function does nothing on a thread without one, and
// drops a record that cannot be built.
#pragma once

#include "RuntimeLogger/CallSite.h"

#include <windows.h>

namespace QVRuntimeLogger
{

// True when the thread has a logger or gets one now.
bool IsThreadLoggerAvailable() noexcept;

void LogText(Severity severity, const CallSite& site, const wchar_t* text) noexcept;

// Logs the text and asks the logging host for a dump of the given thread; 0 is the calling one.
void LogWithDump(Severity severity, const CallSite& site, const wchar_t* text, DWORD threadId = 0) noexcept;

// Returns the index of the entry of answers ("Yes;No") that the logging host chose, or the default without a host.
// A remembered question is asked once a process.
long AskDebugQuestion(Severity severity, const CallSite& site, const wchar_t* question, const wchar_t* answers,
                      long defaultAnswer, bool remember) noexcept;

// Logs a failure as coming from the "call" or "expression" with the given source text. Returns hr.
HRESULT LogIfFailed(const CallSite& site, HRESULT hr, const char* kind, const char* sourceText) noexcept;

void LogFailedCheck(const CallSite& site, const char* complaint) noexcept;

// Restores GetLastError() at the end of its scope, so that logging can stand between a call and its error.
class CLastErrorKeeper
{
public:
    CLastErrorKeeper() = default;
    CLastErrorKeeper(const CLastErrorKeeper&) = delete;
    CLastErrorKeeper& operator=(const CLastErrorKeeper&) = delete;
    ~CLastErrorKeeper() { SetLastError(m_error); }

private:
    const DWORD m_error = GetLastError();
};

} // namespace QVRuntimeLogger
