// A logging host that keeps the records it gets.
#pragma once

#include "Outside/RuntimeLogger.h"
#include "RuntimeLogger/Text.h"
#include "Support/Expect.h"
#include "Support/ScopedClass.h"

#include <thread>

namespace Support
{
// Keeps what a client of the runtime logger sends, so that a test can compare it afterwards. The
// host sorts its calls into records, messages and profiles, and LogCapture publishes it in the
// running object table for the lifetime of the fixture. MessagesOf registers the host on first
// use, empties the messages, runs the body on a fresh thread and returns what arrived. The vectors
// have no lock of their own; a test reads them after the thread has been joined.
class CLoggingHost : public CComObjectRootEx<>,
                     public IQVRuntimeLogger,
                     public IQVRuntimeLoggerQuestion,
                     public IQVRuntimeLoggerDump
{
public:
    BEGIN_COM_MAP(CLoggingHost)
        COM_INTERFACE_ENTRY(IQVRuntimeLogger)
        COM_INTERFACE_ENTRY_FUNC_BLIND(QueryExtras)
    END_COM_MAP()

    struct Record
    {
        LONG severity;
        std::wstring category;
        DWORD threadId;
        std::wstring file;
        LONG line;
        std::wstring function;
    };

    // When cleared, QueryExtras refuses the question and dump interfaces, so the host passes for
    // one that can only log.
    bool hasExtras = true;
    std::vector<Record> records;
    std::vector<std::string> messages;
    std::vector<std::pair<std::wstring, LONGLONG>> profiles; // Name and count.
    LONG questions = 0;

    STDMETHODIMP Log(LONG severity, BSTR category, LONG, LONG threadId, BSTR file, LONG line, BSTR function,
                     BSTR message) override
    {
        records.push_back({severity, category, static_cast<DWORD>(threadId), file, line, function});
        return Note(message);
    }

    STDMETHODIMP LogProfile(LONG, BSTR category, LONG, BSTR, LONG, BSTR, BSTR name, LONGLONG count, double reserved,
                            double maximum, double total) override
    {
        EXPECT_STREQ(category, L"PROFILE");
        EXPECT_EQ(reserved, 0);
        EXPECT_LE(maximum, total);
        profiles.emplace_back(name, count);
        return S_OK;
    }

    STDMETHODIMP LogMemberValue(LONG, BSTR, LONG, LONG, BSTR owner, LONGLONG, BSTR name, BSTR value,
                                VARIANT_BOOL alive) override
    {
        return Note(FormatToWString(L"%s::%s = %s%s", owner, name, value, alive ? L"" : L" (gone)"));
    }

    STDMETHODIMP AskQuestion(LONG, BSTR, LONG, LONG, BSTR, LONG, BSTR, BSTR, BSTR, LONG, LONG* pAnswer) override
    {
        *pAnswer = ++questions;
        return S_OK;
    }

    STDMETHODIMP LogWithDump(LONG, BSTR, LONG, LONG threadId, BSTR, LONG, BSTR, BSTR message) override
    {
        return Note(FormatToWString(L"dump of %d: %s", threadId, message));
    }

private:
    // Narrows character by character, so only ASCII text comes through unchanged.
    HRESULT Note(const std::wstring& message)
    {
        messages.emplace_back(message.begin(), message.end());
        return S_OK;
    }

    HRESULT QueryExtras(REFIID iid, void** ppv)
    {
        if (!hasExtras || (iid != IID_IQVRuntimeLoggerQuestion && iid != IID_IQVRuntimeLoggerDump))
            return E_NOINTERFACE;
        // The pointer handed out needs its own reference. Each cast goes through the interface
        // asked for, as the bases lie at different addresses in the object.
        AddRef();
        *ppv = iid == IID_IQVRuntimeLoggerDump ? static_cast<void*>(static_cast<IQVRuntimeLoggerDump*>(this))
                                               : static_cast<IQVRuntimeLoggerQuestion*>(this);
        return S_OK;
    }
};

// A thread's first request decides for good, so each body runs on a new one.
inline void OnNewThread(const std::function<void()>& body)
{
    // The unnamed thread is joined by its destructor at the end of this statement, so the captured
    // reference to body stays valid. An exception must not leave body, since that would end the
    // process.
    std::jthread([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        body();
        CoUninitialize();
    });
}

// A base for fixtures. Every process on the machine would find the host, so their suites must run alone.
class LogCapture
{
protected:
    void RegisterHost()
    {
        CComPtr<IMoniker> pName;
        ASSERT_OK(GetRunningObjectTable(0, &m_pTable));
        ASSERT_OK(CreateFileMoniker(L"QVRuntimeLogger", &pName));
        // The table now holds a strong reference. A cookie other than 0 tells MessagesOf and the
        // destructor that there is a registration to reuse or revoke.
        ASSERT_OK(m_pTable->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, m_pHost->GetUnknown(), pName, &m_cookie));
    }

    // Refers to the host's own vector, which the next call empties; copy it to compare two runs.
    const std::vector<std::string>& MessagesOf(const std::function<void()>& body)
    {
        if (!m_cookie)
            RegisterHost();
        m_pHost->messages.clear();
        OnNewThread(body);
        return m_pHost->messages;
    }

    ~LogCapture()
    {
        if (m_cookie)
            m_pTable->Revoke(m_cookie);
    }

    const CComPtr<CLoggingHost> m_pHost = Make<CLoggingHost>();
    CComPtr<IRunningObjectTable> m_pTable;
    DWORD m_cookie = 0;
};
} // namespace Support
