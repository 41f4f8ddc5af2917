// The logging forms that all code uses. A statement on a thread without a logger evaluates no argument, formats
// nothing and allocates nothing; no statement throws or changes GetLastError(). Do not log from DllMain: a thread's
// first statement asks the running object table for the logging host.
#pragma once

#include "RuntimeLogger/CallSite.h"
#include "RuntimeLogger/ProfileScope.h"
#include "RuntimeLogger/Records.h"
#include "RuntimeLogger/ScopeLoggers.h"
#include "RuntimeLogger/Text.h"

// The macros name this unqualified, so a named namespace, a class or a function chooses its own category by
// shadowing it.
inline constexpr auto kLogCategory = LogCategory::Main;

// Every failure that a QV_RETURN_ macro returns passes through this name. QV_LOG_FAILURE_ON_EXIT shadows it with its
// watcher, which so learns of the failure.
inline constexpr auto qvNoteFailure = [](HRESULT hr) { return hr; };

#define QV_CALL_SITE (::QVRuntimeLogger::CallSite{kLogCategory, __FILE__, __LINE__, __PRETTY_FUNCTION__})

#define QV_JOIN_EXPANDED(a, b) a##b
#define QV_JOIN(a, b) QV_JOIN_EXPANDED(a, b)

// Runs a statement that builds a record, if the thread has a logger. A record that cannot be built is dropped.
#define QV_WHEN_LOGGING(...)                                                                                           \
    do                                                                                                                 \
    {                                                                                                                  \
        if (::QVRuntimeLogger::IsThreadLoggerAvailable())                                                              \
        {                                                                                                              \
            const ::QVRuntimeLogger::CLastErrorKeeper qvLastError;                                                     \
            try                                                                                                        \
            {                                                                                                          \
                __VA_ARGS__;                                                                                           \
            }                                                                                                          \
            catch (const std::exception&)                                                                              \
            {                                                                                                          \
            }                                                                                                          \
        }                                                                                                              \
    } while (false)

// Messages, formatted as FormatToWString does. The AT form logs them under another call site, such as that of the
// caller that a helper works for.
#define QV_LOG_AT(severity, site, ...)                                                                                 \
    QV_WHEN_LOGGING(::QVRuntimeLogger::LogText(severity, site, ::FormatToWString(__VA_ARGS__).c_str()))
#define QV_LOG(severity, ...) QV_LOG_AT(severity, QV_CALL_SITE, __VA_ARGS__)
#define QV_LOG_TRACE(...) QV_LOG(::QVRuntimeLogger::Severity::Trace, __VA_ARGS__)
#define QV_LOG_INFO(...) QV_LOG(::QVRuntimeLogger::Severity::Info, __VA_ARGS__)
#define QV_LOG_WARNING(...) QV_LOG(::QVRuntimeLogger::Severity::Warning, __VA_ARGS__)
#define QV_LOG_ERROR(...) QV_LOG(::QVRuntimeLogger::Severity::Error, __VA_ARGS__)
#define QV_LOG_SEVERE(...) QV_LOG(::QVRuntimeLogger::Severity::Severe, __VA_ARGS__)

// Logs entry to the enclosing scope, with an optional formatted text, and the exit with the time it took.
#define QV_TRACE_METHOD(...)                                                                                           \
    const ::QVRuntimeLogger::CMethodScopeLogger QV_JOIN(qvMethodScope, __LINE__)(                                      \
        ::QVRuntimeLogger::Severity::Trace, QV_CALL_SITE __VA_OPT__(, [&] { return ::FormatToWString(__VA_ARGS__); }))

// Evaluates the call once, logs a failure with the call's text, and yields the HRESULT. The AS forms log a text of
// their own in place of the call's source, where the logged text is fixed and the code's names differ from it.
#define QV_LOG_IF_FAILED_AS(kind, text, ...) ::QVRuntimeLogger::LogIfFailed(QV_CALL_SITE, (__VA_ARGS__), kind, text)
#define QV_LOG_IF_FAILED(...) QV_LOG_IF_FAILED_AS("call", #__VA_ARGS__, __VA_ARGS__)
#define QV_LOG_IF_FAILED_EXPR(...) QV_LOG_IF_FAILED_AS("expression", #__VA_ARGS__, __VA_ARGS__)

#define QV_RETURN_IF_FAILED_AS(kind, text, ...)                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (const HRESULT qvResult = (__VA_ARGS__); FAILED(qvResult))                                                  \
            return qvNoteFailure(::QVRuntimeLogger::LogIfFailed(QV_CALL_SITE, qvResult, kind, text));                  \
    } while (false)
#define QV_RETURN_IF_FAILED(...) QV_RETURN_IF_FAILED_AS("call", #__VA_ARGS__, __VA_ARGS__)
#define QV_RETURN_IF_FAILED_EXPR(...) QV_RETURN_IF_FAILED_AS("expression", #__VA_ARGS__, __VA_ARGS__)

#define QV_RETURN_UNLESS(condition, hr, complaint)                                                                     \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(condition))                                                                                              \
        {                                                                                                              \
            ::QVRuntimeLogger::LogFailedCheck(QV_CALL_SITE, complaint);                                                \
            return qvNoteFailure(hr);                                                                                  \
        }                                                                                                              \
    } while (false)
#define QV_RETURN_IF_NULL(pointer) QV_RETURN_UNLESS(pointer, E_POINTER, "pointer " #pointer " is null")
#define QV_RETURN_IF_NULL_OUT(pointer) QV_RETURN_UNLESS(pointer, E_POINTER, "retval pointer " #pointer " is null")
#define QV_RETURN_IF_FALSE(condition, hr) QV_RETURN_UNLESS(condition, hr, #condition " is false")

// Logs when the scope ends with a failure in the variable, which the QV_RETURN_ macros of the scope also set. An
// optional second argument is a context text. Once a scope.
#define QV_LOG_FAILURE_ON_EXIT(hr, ...)                                                                                \
    const ::CExitScopeHResultLogger qvNoteFailure(hr, ::QVRuntimeLogger::Severity::Error,                              \
                                                  QV_CALL_SITE __VA_OPT__(, ) __VA_ARGS__)

// Logs the value behind an out pointer when the scope ends. An optional second argument is the converter type.
#define QV_LOG_OUT_PARAMETER(pointer, ...)                                                                             \
    const ::QVRuntimeLogger::LogOutParameterOnExit<std::remove_reference_t<decltype(*(pointer))> __VA_OPT__(, )        \
                                                       __VA_ARGS__>                                                    \
    QV_JOIN(qvOutParameter, __LINE__)(pointer, L"" #pointer, ::QVRuntimeLogger::Severity::Trace, QV_CALL_SITE)

// Adds the time until the end of the scope to the timing profile of this place.
#define QV_PROFILE_SCOPE(name)                                                                                         \
    static constinit ::QVRuntimeLogger::CProfilePlace QV_JOIN(qvProfilePlace, __LINE__);                               \
    const ::CProfileScope QV_JOIN(qvProfileScope, __LINE__)(QV_JOIN(qvProfilePlace, __LINE__).Get(QV_CALL_SITE, name))
#define QV_PROFILE_METHOD() QV_PROFILE_SCOPE(L"")
