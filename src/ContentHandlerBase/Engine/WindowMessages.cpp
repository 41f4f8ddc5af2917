// The polling window, which passes the video window's input on to the host, and the messages handled asynchronously.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/InputForwarding.h"
#include "RuntimeLogger/Log.h"

// Without a running message thread nothing is handled, posted or forwarded, and even the default
// procedure is skipped.
LRESULT CQVPCContentHandlerDirectShowBase::PollingWindowProc(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (!m_messageThread.IsRunning())
        return 0;

    if (uMessage == EngineMessage_RunQueuedCalls)
    {
        m_callQueue.ExecuteQueuedCalls();
        // The 1 tells the sender in RunQueuedCalls that the queue was worked off; the early return
        // above answers 0.
        return 1;
    }
    // Draining is only handed to the message thread, so the window's thread does not wait for it.
    // Other messages go to HandleWindowMessage, where a nonzero result ends the matter before
    // forwarding.
    if (uMessage == EngineMessage_DrainGraphEvents)
        PostAsyncWindowMessage(uMessage, wParam, lParam);
    else if (const LRESULT lResult = HandleWindowMessage(uMessage, wParam, lParam))
        return lResult;

    // Posted, not sent, so a busy host cannot hold up this window.
    if (const HWND hwndApplication = GetApplicationHWND(); hwndApplication && IsForwardedInput(uMessage))
        PostMessageW(hwndApplication, uMessage, wParam, ToApplicationWindow(uMessage, lParam, GetVideoRect()));
    return DefWindowProcW(hwnd, uMessage, wParam, lParam);
}

LRESULT CQVPCContentHandlerDirectShowBase::RunQueuedCalls()
{
    // Sending runs the calls on the thread that owns the polling window and returns once they are
    // done.
    return SendMessageW(GetPollingWindow(), EngineMessage_RunQueuedCalls, 0, 0);
}

void CQVPCContentHandlerDirectShowBase::PostAsyncWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    m_messageThread.Post({uMessage, wParam, lParam});
}

void CQVPCContentHandlerDirectShowBase::DispatchAsyncWindowMessage(const AsyncMessage& message)
{
    // Runs what PostAsyncWindowMessage queued; the result of HandleAsyncWindowMessage is dropped.
    if (message.uMessage == EngineMessage_DrainGraphEvents)
        DrainGraphEvents();
    else
        HandleAsyncWindowMessage(message.uMessage, message.wParam, message.lParam);
}

LRESULT CQVPCContentHandlerDirectShowBase::HandleWindowMessage(UINT, WPARAM, LPARAM)
{
    // Zero stands for "not handled", so PollingWindowProc goes on to forwarding and the default
    // procedure.
    return 0;
}

LRESULT CQVPCContentHandlerDirectShowBase::HandleAsyncWindowMessage(UINT uMessage, WPARAM, LPARAM)
{
    if (uMessage == EngineMessage_AbortPlayback)
        AbortPlayback(ContentHandlerError::UserAbort);
    return 0;
}

LRESULT CQVPCContentHandlerDirectShowBase::WindowMessage(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD)
{
    const QVRuntimeLogger::CMethodScopeLogger scope(QVRuntimeLogger::Severity::Info, QV_CALL_SITE);
    return 0;
}
