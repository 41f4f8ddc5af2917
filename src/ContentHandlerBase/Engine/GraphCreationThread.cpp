#include "ContentHandlerBase/Engine/GraphCreationThread.h"

CGraphCreationThread::CGraphCreationThread(std::function<HRESULT()> createGraph, WindowProcedure pollingWindowProc)
    : m_createGraph(std::move(createGraph)), m_pollingWindowProc(std::move(pollingWindowProc)),
      m_hrGraphCreation(S_OK, L"m_hrGraphCreation", QVRuntimeLogger::Severity::Info, kLogCategory, this,
                        L"CQVPCContentHandlerDirectShowBase"),
      m_thread("Graph Creation Thread", [this] { return CreateGraphAndMessageLoop(); })
{
}

HRESULT CGraphCreationThread::CreateGraph(bool bWithPollingWindow)
{
    m_bWithPollingWindow = bWithPollingWindow;
    const bool bBuilt = m_thread.Start() && m_thread.WaitFor(m_graphCreated);
    return bBuilt || FAILED(m_hrGraphCreation.Get()) ? m_hrGraphCreation.Get() : E_FAIL;
}

void CGraphCreationThread::Stop()
{
    if (!m_thread.IsRunning())
        return;
    PostThreadMessageW(m_dwThreadId, WM_QUIT, 0, 0);
    m_thread.Join();
}

DWORD CGraphCreationThread::CreateGraphAndMessageLoop()
{
    QV_TRACE_METHOD();
    // Without a window the thread would have no queue yet, and an early WM_QUIT would be lost.
    MSG message;
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    m_dwThreadId = GetCurrentThreadId();

    // It takes only messages posted and sent to it, the video window's input among them, so it is message-only: it
    // then needs no display of its own (see CHelperWindow).
    CHelperWindowAdapter<CGraphCreationThread, CHelperWindow> pollingWindow(
        L"Direct Show Message Polling Window", this, &CGraphCreationThread::OnPollingWindowMessage, true);
    const ScopeExit cleanUp([&] {
        m_hwndPolling = nullptr;
        pollingWindow.Destroy();
        m_dwThreadId = 0;
    });
    if (m_bWithPollingWindow && pollingWindow.Create())
        m_hwndPolling = pollingWindow.GetHWND();

    m_hrGraphCreation = m_createGraph();
    m_graphCreated.Set();

    while (GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

LRESULT CGraphCreationThread::OnPollingWindowMessage(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    // While the window is being made or destroyed, it needs the default answers.
    return m_hwndPolling ? m_pollingWindowProc(hwnd, uMessage, wParam, lParam)
                         : DefWindowProcW(hwnd, uMessage, wParam, lParam);
}
