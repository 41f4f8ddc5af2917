// The thread that owns the filter graph: it builds the graph and then serves it, and the hidden polling window, with a
// message loop until it is stopped. It keeps running after a build that failed.
#pragma once

#include "ContentHandlerBase/HandlerThread.h"
#include "Foundation/Threads/HelperWindow.h"
#include "RuntimeLogger/LoggedMember.h"

class CGraphCreationThread
{
public:
    using WindowProcedure = std::function<LRESULT(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam)>;

    CGraphCreationThread(std::function<HRESULT()> createGraph, WindowProcedure pollingWindowProc);

    // Starts the thread and waits for the result of the build. After a failed build, repeats that failure.
    HRESULT CreateGraph(bool bWithPollingWindow);
    void Stop();

    // Null when there is none.
    HWND GetPollingWindow() const { return m_hwndPolling; }

private:
    DWORD CreateGraphAndMessageLoop();
    LRESULT OnPollingWindowMessage(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam);

    const std::function<HRESULT()> m_createGraph;
    const WindowProcedure m_pollingWindowProc;
    bool m_bWithPollingWindow = false;
    std::atomic<HWND> m_hwndPolling = nullptr;
    std::atomic<DWORD> m_dwThreadId = 0;
    QVRuntimeLogger::LoggedMember<HRESULT> m_hrGraphCreation; // Written before m_graphCreated is set.
    CEvent m_graphCreated;
    CHandlerThread m_thread;
};
