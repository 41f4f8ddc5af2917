#include "Foundation/Threads/HelperWindowWithThread.h"

#include <mutex>

namespace
{
// Wine 8 now and then hangs a process whose threads make their first windows and message queues at the same moment:
// all of them stay for ever inside CreateWindowExW or the first PeekMessageW. So the helper windows of a process start
// one at a time. The lock is held only while the window's own thread makes its window, region and queue, which sends
// messages to that thread alone and waits for nobody; never while anyone waits for another thread.
std::mutex& WindowStartLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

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
    CHelperWindowAdapter<CHelperWindowWithThread, CHelperWindow> window(
        m_name, this, &CHelperWindowWithThread::WindowProc, m_messageOnly);
    MSG message;
    {
        const std::scoped_lock start(WindowStartLock());
        if (window.Create())
        {
            const HRGN hEmpty = CreateRectRgn(0, 0, 0, 0);
            if (!SetWindowRgn(window.GetHWND(), hEmpty, TRUE))
                DeleteObject(hEmpty);
        }
        m_hWnd = window.GetHWND();

        // Even without a window the thread needs its queue before WM_QUIT can be posted.
        PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    }
    m_windowReady.Set();

    while (GetMessageW(&message, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    window.Destroy();
    return 0;
}
