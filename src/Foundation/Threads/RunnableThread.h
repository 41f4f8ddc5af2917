// The wrapper through which the component starts its worker threads, and the adapter that runs a member function on
// one of them inside a COM apartment.
#pragma once

#include "Platform/Com/Com.h"

#include <functional>

class IThreadRunnable
{
public:
    virtual ~IThreadRunnable() = default;
    // The result becomes the thread's exit code.
    virtual DWORD Run() = 0;
};

// Has no lock: one owner starts it and waits for it, and does so before destroying it.
class CRunnableThread
{
public:
    // The runnable and the name, which may be null, must outlive the thread. A stack size of 0 is the default one.
    explicit CRunnableThread(IThreadRunnable* pRunnable, const char* name = nullptr, unsigned stackSize = 0);

    // False while a thread is held, even one that has ended.
    bool Start();
    // True from a successful Start until a successful Wait.
    bool IsRunning() const { return m_thread != nullptr; }
    // False when no thread is held or it did not end in time.
    bool Wait(DWORD milliseconds = INFINITE);
    // Waits without time-out, and meanwhile answers what other threads send to the caller's windows.
    bool WaitAnsweringSentMessages();

    HANDLE GetHandle() const { return m_thread.get(); }
    DWORD GetThreadId() const { return m_threadId; }
    // Valid after a successful Wait.
    DWORD GetExitCode() const { return m_exitCode; }
    // The system's error for the last Start or Wait that failed.
    DWORD GetError() const { return m_lastError; }

private:
    static unsigned __stdcall ThreadProc(void* pThis);

    UniqueHandle m_thread;
    unsigned m_threadId = 0;
    IThreadRunnable* const m_pRunnable;
    const char* const m_name;
    DWORD m_exitCode = 0;
    DWORD m_lastError = 0;
    const unsigned m_stackSize;
};

template <class T>
class CComThreadRunnableAdapter : public IThreadRunnable
{
public:
    // The member function returns an HRESULT or another 32-bit result.
    template <class Result>
    CComThreadRunnableAdapter(T* pOwner, Result (T::*member)(), DWORD comFlags = COINIT_MULTITHREADED)
        : m_body([pOwner, member] { return static_cast<DWORD>((pOwner->*member)()); }), m_comFlags(comFlags)
    {
    }

    DWORD Run() override
    {
        if (const HRESULT hr = CoInitializeEx(nullptr, m_comFlags); FAILED(hr))
            return hr;
        const ScopeExit leaveApartment([] { CoUninitialize(); });
        return m_body();
    }

private:
    const std::function<DWORD()> m_body;
    const DWORD m_comFlags;
};

inline constexpr DWORD kCallingThread = static_cast<DWORD>(-1);

// Names a thread for debuggers and crash dumps.
void SetThreadName(DWORD threadId, const char* name);
