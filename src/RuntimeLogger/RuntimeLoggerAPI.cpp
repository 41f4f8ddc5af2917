/*
 * Carries one thread's records to COM interfaces. The constructor looks for a host in the running
 * object table, takes the fallback sink if the host offers none, and asks the host for the
 * optional question and dump interfaces. The logging methods copy their texts into BSTRs and call
 * the interface inside DropOnFailure, so a failed copy loses the record and not the caller.
 * Remembered answers live in the CRememberedAnswers object passed in, which must outlive the
 * logger.
 */
#include "RuntimeLogger/RuntimeLoggerAPI.h"

#include "Platform/Com/Com.h"
#include "RuntimeLogger/ProfileScope.h"
#include "RuntimeLogger/StringManager.h"

namespace QVRuntimeLogger
{
namespace
{

// Returns null when a step fails, including when no object is registered under the name.
CComPtr<IUnknown> FindLoggingHost()
{
    CComPtr<IRunningObjectTable> pTable;
    CComPtr<IMoniker> pName;
    CComPtr<IUnknown> pHost;
    if (SUCCEEDED(GetRunningObjectTable(0, &pTable)) && SUCCEEDED(CreateFileMoniker(L"QVRuntimeLogger", &pName)))
        pTable->GetObject(pName, &pHost);
    return pHost;
}

// A text as a BSTR, for the length of one call.
CComBSTR Copy(PCWSTR text)
{
    // A failed copy becomes an exception, so that DropOnFailure abandons the whole call before the
    // interface sees a missing text.
    CComBSTR copy;
    if (FAILED(CComUtils::AssignBSTR(&copy, text)))
        throw std::bad_alloc();
    return copy;
}

// Only std::exception and its descendants are swallowed. Anything else would end the process at
// noexcept, so the calls must throw nothing else.
template <class Call>
void DropOnFailure(const Call& call) noexcept
try
{
    call();
}
catch (const std::exception&)
{
}

} // namespace

CQVRuntimeLoggerAPI::CQVRuntimeLoggerAPI(IQVRuntimeLogger* pFallbackSink, CRememberedAnswers& answers)
    : m_answers(answers)
{
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    m_frequency = frequency.QuadPart;

    const CComPtr<IUnknown> pHost = FindLoggingHost();
    // The fallback is stored without AddRef, so its owner must keep it alive as long as this
    // logger.
    if (!pHost || FAILED(pHost->QueryInterface(IID_PPV_ARGS(&m_pSink))))
        m_pSink = pFallbackSink;
    // Without a host both pointers stay null, which AskQuestion and LogWithDump test before use.
    if (pHost && m_pSink)
    {
        pHost->QueryInterface(IID_PPV_ARGS(&m_pQuestion));
        pHost->QueryInterface(IID_PPV_ARGS(&m_pDump));
    }
}

void CQVRuntimeLoggerAPI::Log(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function,
                              PCWSTR message) noexcept
{
    if (!m_pSink)
        return;
    DropOnFailure([&] {
        m_pSink->Log(static_cast<LONG>(severity), Copy(category), m_processId, m_threadId, Copy(file), line,
                     Copy(function), Copy(message));
    });
}

void CQVRuntimeLoggerAPI::LogProfile(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function,
                                     PCWSTR name, LONGLONG count, double reserved, double maximum,
                                     double total) noexcept
{
    if (!m_pSink)
        return;
    // No thread id is sent, since a profile sums up the passes of several threads.
    DropOnFailure([&] {
        m_pSink->LogProfile(static_cast<LONG>(severity), Copy(category), m_processId, Copy(file), line, Copy(function),
                            Copy(name), count, reserved, maximum, total);
    });
}

void CQVRuntimeLoggerAPI::LogMemberValue(Severity severity, PCWSTR category, DWORD processId, DWORD threadId,
                                         PCWSTR className, LONGLONG ownerIdentity, PCWSTR memberName, PCWSTR value,
                                         bool alive) noexcept
{
    if (!m_pSink)
        return;
    DropOnFailure([&] {
        m_pSink->LogMemberValue(static_cast<LONG>(severity), Copy(category), processId, threadId, Copy(className),
                                ownerIdentity, Copy(memberName), Copy(value), alive ? VARIANT_TRUE : VARIANT_FALSE);
    });
}

long CQVRuntimeLoggerAPI::AskQuestion(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function,
                                      PCWSTR question, PCWSTR answers, long defaultAnswer, bool remember) noexcept
{
    using CComUtils::NullToEmpty;

    // Starts as the default, so that is the result when an exception ends the call before the host
    // has answered.
    LONG answer = defaultAnswer;
    DropOnFailure([&] {
        if (!m_pQuestion)
        {
            // A null question needs its own text, because a std::wstring cannot be built from a
            // null pointer.
            const std::wstring message = std::wstring(L"Cannot ask question: ") + (question ? question : L"<null>");
            Log(severity, category, file, line, function, message.c_str());
            return;
        }

        // The key owns copies of the texts, so a stored one does not depend on the caller's
        // pointers. Null and empty texts give the same key.
        const CRememberedAnswers::Key key{severity,
                                          NullToEmpty(category),
                                          NullToEmpty(file),
                                          line,
                                          NullToEmpty(function),
                                          NullToEmpty(question),
                                          NullToEmpty(answers)};
        // Without remember, the answers are neither searched nor stored, and the host is asked
        // again.
        if (const auto known = remember ? m_answers.Find(key) : std::nullopt)
        {
            answer = *known;
            return;
        }
        m_pQuestion->AskQuestion(static_cast<LONG>(severity), Copy(category), m_processId, m_threadId, Copy(file), line,
                                 Copy(function), Copy(question), Copy(answers), defaultAnswer, &answer);
        // Stored after the answer is set: if this runs out of memory, the caller still gets the
        // host's answer.
        if (remember)
            m_answers.Store(key, answer);
    });
    return answer;
}

void CQVRuntimeLoggerAPI::LogWithDump(Severity severity, PCWSTR category, PCWSTR file, long line, PCWSTR function,
                                      PCWSTR message, DWORD threadId) noexcept
{
    // For 0 the thread that made this logger is the subject.
    const DWORD subject = threadId != 0 ? threadId : m_threadId;
    DropOnFailure([&] {
        if (m_pDump)
        {
            m_pDump->LogWithDump(static_cast<LONG>(severity), Copy(category), m_processId, subject, Copy(file), line,
                                 Copy(function), Copy(message));
        }
        else if (m_pSink)
        {
            // Without a dump interface the message still reaches the sink, marked as lacking its
            // dump. Without a sink as well, it is dropped.
            const auto text = std::wstring(CComUtils::NullToEmpty(message)) + L" <a dump could not be created>";
            m_pSink->Log(static_cast<LONG>(severity), Copy(category), m_processId, subject, Copy(file), line,
                         Copy(function), Copy(text.c_str()));
        }
    });
}

LONGLONG CQVRuntimeLoggerAPI::GetPerformanceCounter() const noexcept
{
    // Qualified, because the bare name would find this method itself and recurse without end.
    return QVRuntimeLogger::GetPerformanceCounter();
}

} // namespace QVRuntimeLogger
