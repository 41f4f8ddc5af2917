#include "Foundation/Threads/RunnableThread.h"

#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

#include <process.h>

namespace
{

constexpr DWORD kThreadNameException = 0x406D1388;

LONG CALLBACK ResumeAfterThreadName(EXCEPTION_POINTERS* pException)
{
    return pException->ExceptionRecord->ExceptionCode == kThreadNameException ? EXCEPTION_CONTINUE_EXECUTION
                                                                              : EXCEPTION_CONTINUE_SEARCH;
}

// The convention of debuggers that do not know thread descriptions.
void TellDebugger(DWORD threadId, const char* name)
{
    const struct
    {
        DWORD type;
        const char* name;
        DWORD threadId;
        DWORD flags;
    } record = {0x1000, name, threadId, 0};

    if (void* pHandler = AddVectoredExceptionHandler(TRUE, &ResumeAfterThreadName))
    {
        RaiseException(kThreadNameException, 0, sizeof(record) / sizeof(ULONG_PTR),
                       reinterpret_cast<const ULONG_PTR*>(&record));
        RemoveVectoredExceptionHandler(pHandler);
    }
}

} // namespace

void SetThreadName(DWORD threadId, const char* name)
{
    if (IsDebuggerPresent())
        TellDebugger(threadId, name);

    const CDynamicLibrary kernel(L"kernel32.dll");
    const auto setDescription = kernel.Find<HRESULT WINAPI(HANDLE, PCWSTR)>("SetThreadDescription");
    const UniqueHandle thread(OpenThread(THREAD_SET_LIMITED_INFORMATION, FALSE,
                                         threadId == kCallingThread ? GetCurrentThreadId() : threadId));
    if (setDescription && thread)
        setDescription(thread.get(), ToWide(name, CP_ACP).c_str());
}

CRunnableThread::CRunnableThread(IThreadRunnable* pRunnable, const char* name, unsigned stackSize)
    : m_pRunnable(pRunnable), m_name(name), m_stackSize(stackSize)
{
}

bool CRunnableThread::Start()
{
    if (IsRunning())
        return false;

    // Suspended until the handle and the id are stored, so that the thread can use them.
    const auto hThread = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, m_stackSize, &ThreadProc, this, CREATE_SUSPENDED, &m_threadId));
    if (!hThread)
    {
        m_lastError = GetLastError();
        return false;
    }
    m_thread.reset(hThread);
    ResumeThread(hThread);
    return true;
}

bool CRunnableThread::Wait(DWORD milliseconds)
{
    if (!IsRunning())
        return false;
    if (WaitForSingleObject(GetHandle(), milliseconds) != WAIT_OBJECT_0)
    {
        m_lastError = GetLastError();
        return false;
    }
    GetExitCodeThread(GetHandle(), &m_exitCode);
    m_thread.reset();
    return true;
}

bool CRunnableThread::WaitAnsweringSentMessages()
{
    constexpr DWORD kMessageArrived = WAIT_OBJECT_0 + 1;

    // The handle is read anew each time: a message handler may itself have waited for the thread.
    while (const HANDLE hThread = GetHandle())
    {
        if (MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, QS_SENDMESSAGE) != kMessageArrived)
            break;
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return Wait(INFINITE);
}

unsigned __stdcall CRunnableThread::ThreadProc(void* pThis)
try
{
    const auto& self = *static_cast<CRunnableThread*>(pThis);
    if (self.m_name)
        SetThreadName(kCallingThread, self.m_name);
    return self.m_pRunnable->Run();
}
catch (...)
{
    return QV_LOG_IF_FAILED(HResultFromCaughtException());
}
