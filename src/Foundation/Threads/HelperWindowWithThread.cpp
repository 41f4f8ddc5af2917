#include "Foundation/Threads/HelperWindowWithThread.h"

CHelperWindowWithThread::~CHelperWindowWithThread()
{
    Destroy();
}

bool CHelperWindowWithThread::Create()
{
    const std::scoped_lock lock(m_lock);
    if (!m_thread.Start())
        return false;

    // A thread that cannot enter its apartment ends without a word.
    const HANDLE outcomes[] = {m_windowReady.Handle(), m_thread.GetHandle()};
    WaitForMultipleObjects(std::size(outcomes), outcomes, FALSE, INFINITE);
    return true;
}

void CHelperWindowWithThread::Destroy()
{
    const std::scoped_lock lock(m_lock);
    if (m_thread.IsRunning())
    {
        PostThreadMessageW(m_thread.GetThreadId(), WM_QUIT, 0, 0);
        // The window may have become a child of one of the caller's, and tells its parent when it goes.
        m_thread.WaitAnsweringSentMessages();
    }
    m_hWnd = nullptr;
}

LRESULT CHelperWindowWithThread::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

DWORD CHelperWindowWithThread::MessageLoopThread()
{
    CHelperWindowAdapter<CHelperWindowWithThread, CHelperWindow> window(m_name, this,
                                                                        &CHelperWindowWithThread::WindowProc);
    if (window.Create())
    {
        const HRGN hEmpty = CreateRectRgn(0, 0, 0, 0);
        if (!SetWindowRgn(window.GetHWND(), hEmpty, TRUE))
            DeleteObject(hEmpty);
    }
    m_hWnd = window.GetHWND();

    // Even without a window the thread needs its queue before WM_QUIT can be posted.
    MSG message;
    PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    m_windowReady.Set();

    while (GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    window.Destroy();
    return 0;
}
