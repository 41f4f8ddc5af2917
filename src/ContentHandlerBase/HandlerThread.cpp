/*
 * Runs a body on its own thread and lets others wait for that thread without blocking calls it
 * makes back to them. Start returns only when Run has noted the thread's logical id and set the
 * event, or when the thread has ended without getting there. WaitFor and Join wait on a copy of
 * the thread's handle through WaitServingCalls.
 */
#include "ContentHandlerBase/HandlerThread.h"

#include <span>

namespace
{

bool IsInSingleThreadedApartment()
{
    APTTYPE eType{};
    APTTYPEQUALIFIER eQualifier{};
    return SUCCEEDED(CoGetApartmentType(&eType, &eQualifier)) && (eType == APTTYPE_STA || eType == APTTYPE_MAINSTA);
}

// A call served during a wait may join the thread and close its handle, so a wait uses a handle of its own.
UniqueHandle Duplicate(HANDLE handle)
{
    HANDLE hCopy = nullptr;
    DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &hCopy, SYNCHRONIZE, FALSE, 0);
    return UniqueHandle(hCopy);
}

} // namespace

DWORD WaitServingCalls(std::span<HANDLE> handles)
{
    const auto nHandles = static_cast<DWORD>(handles.size());
    DWORD dwIndex = 0;
    // In a single-threaded apartment COM's own wait serves incoming calls. Elsewhere, or when that
    // wait fails, the loop below serves sent messages only.
    if (IsInSingleThreadedApartment() &&
        SUCCEEDED(CoWaitForMultipleHandles(0, INFINITE, nHandles, handles.data(), &dwIndex)))
        return dwIndex;

    // With two handles, 0 and 1 name a handle and 2 means that a sent message has arrived.
    while ((dwIndex = MsgWaitForMultipleObjects(nHandles, handles.data(), FALSE, INFINITE, QS_SENDMESSAGE)) == nHandles)
    {
        MSG message;
        // Peeking delivers the waiting sent messages to their window procedures; posted ones stay
        // in the queue.
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    return dwIndex;
}

CHandlerThread::CHandlerThread(const char* pszName, std::function<DWORD()> body)
    : m_body(std::move(body)), m_runnable(this, &CHandlerThread::Run, COINIT_MULTITHREADED),
      m_thread(&m_runnable, pszName)
{
}

bool CHandlerThread::Start()
{
    if (!m_thread.Start())
        return false;
    m_bRunning = true;

    // The thread ends without entering its body when it cannot join the apartment.
    HANDLE handles[] = {m_entered.Handle(), m_thread.GetHandle()};
    // When both handles are signalled the lower index wins, so a body that has already finished
    // still counts as started.
    if (WaitForMultipleObjects(std::size(handles), handles, FALSE, INFINITE) == WAIT_OBJECT_0)
        return true;
    m_thread.Wait(INFINITE);
    m_bRunning = false;
    return false;
}

bool CHandlerThread::IsCaller() const
{
    GUID callerId{};
    // COM carries the logical thread id along with a call, so a thread that serves this one's call
    // compares equal.
    return m_bRunning && SUCCEEDED(CoGetCurrentLogicalThreadId(&callerId)) && callerId == m_logicalThreadId;
}

bool CHandlerThread::WaitFor(const CEvent& event)
{
    const UniqueHandle hThread = Duplicate(m_thread.GetHandle());
    HANDLE handles[] = {event.Handle(), hThread.get()};
    return WaitServingCalls(handles) == 0;
}

void CHandlerThread::Join()
{
    // When the thread joins itself m_bRunning stays true, so another thread can still join it
    // later.
    if (!m_bRunning || IsCaller())
        return;
    const UniqueHandle hThread = Duplicate(m_thread.GetHandle());
    HANDLE handles[] = {hThread.get()};
    WaitServingCalls(handles);
    m_thread.Wait(INFINITE);
    m_bRunning = false;
}

DWORD CHandlerThread::Run()
{
    CoGetCurrentLogicalThreadId(&m_logicalThreadId);
    m_entered.Set();
    return m_body();
}
