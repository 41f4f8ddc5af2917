/*
 * Forwards records to the calling thread's IQVRuntimeLoggerAPI, with file, line and function taken
 * from the call site. LogIfFailed and LogFailedCheck format their text and go through LogText,
 * while dumps and questions have their own calls on the logger.
 */
#include "RuntimeLogger/Records.h"

#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/ThreadLogger.h"

namespace QVRuntimeLogger
{

bool IsThreadLoggerAvailable() noexcept
{
    return GetRuntimeLogger() != nullptr;
}

void LogText(Severity severity, const CallSite& site, const wchar_t* text) noexcept
{
    // The logger is used without a null test, so QV_WHEN_LOGGING must run its statement only on a
    // thread that has one.
    QV_WHEN_LOGGING(GetRuntimeLogger()->Log(severity, site.category, site.File().c_str(), site.line,
                                            site.Function().c_str(), text));
}

void LogWithDump(Severity severity, const CallSite& site, const wchar_t* text, DWORD threadId) noexcept
{
    QV_WHEN_LOGGING(GetRuntimeLogger()->LogWithDump(severity, site.category, site.File().c_str(), site.line,
                                                    site.Function().c_str(), text, threadId));
}

long AskDebugQuestion(Severity severity, const CallSite& site, const wchar_t* question, const wchar_t* answers,
                      long defaultAnswer, bool remember) noexcept
{
    // The return inside the macro leaves this function with the host's answer; the default below
    // is reached when the statement did not complete.
    QV_WHEN_LOGGING(return GetRuntimeLogger()->AskQuestion(severity, site.category, site.File().c_str(), site.line,
                                                           site.Function().c_str(), question, answers, defaultAnswer,
                                                           remember));
    return defaultAnswer;
}

HRESULT LogIfFailed(const CallSite& site, HRESULT hr, const char* kind, const char* sourceText) noexcept
{
    // Success codes such as S_FALSE pass through without a record. E_FAIL is logged as
    // hr=0x80004005.
    if (FAILED(hr))
    {
        QV_WHEN_LOGGING(
            LogText(Severity::Error, site,
                    FormatToWString(L"ERROR: hr=0x%08X (\"%s\"), from %hs %hs", hr, HResultToText(hr), kind, sourceText)
                        .c_str()));
    }
    return hr;
}

void LogFailedCheck(const CallSite& site, const char* complaint) noexcept
{
    QV_WHEN_LOGGING(LogText(Severity::Error, site, FormatToWString(L"ERROR: %hs", complaint).c_str()));
}

} // namespace QVRuntimeLogger
