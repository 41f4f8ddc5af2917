#include "ContentHandlerBase/Engine/Video/Window/VideoChildWindow.h"

#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"

CVideoChildWindow::CVideoChildWindow(const CQVPCGraphSettings& settings, Procedure procedure)
    : CHelperWindowWithThread(L"Child Window"), m_settings(settings), m_procedure(std::move(procedure))
{
}

CVideoChildWindow::~CVideoChildWindow()
{
    Destroy();
}

void CVideoChildWindow::Destroy()
{
    // A child that is destroyed in place waits for its parent's thread to take notice, and the host may be busy.
    if (HasChildWindow())
        Reparent(nullptr);
    CHelperWindowWithThread::Destroy();
}

HWND CVideoChildWindow::GetRendererHWND() const
{
    const HWND hwnd = GetHWND();
    return hwnd ? hwnd : m_settings.GetApplicationHWND();
}

void CVideoChildWindow::JoinApplicationWindow() const
{
    const HWND hwndApplication = m_settings.GetApplicationHWND();
    if (!IsWindow(hwndApplication))
        return Reparent(nullptr);

    Reparent(hwndApplication);
    ShowWindow(GetHWND(), SW_SHOW);
}

void CVideoChildWindow::ShowInApplicationWindow() const
{
    Reparent(m_settings.GetApplicationHWND());
    SetWindowRgn(GetHWND(), nullptr, TRUE); // A helper window starts with an empty region.
    MoveTo(m_settings.GetVideoRect(), SWP_FRAMECHANGED);
}

void CVideoChildWindow::MoveTo(const RECT& rect, UINT uExtraFlags) const
{
    // The picture is drawn anew, so the old pixels are of no use; Wine 8 can wait for ever for their copy.
    const UINT uFlags = SWP_SHOWWINDOW | SWP_NOCOPYBITS | uExtraFlags;
    SetWindowPos(GetHWND(), HWND_TOP, rect.left, rect.top, Width(rect), Height(rect), uFlags);
}

// Wine keeps showing the last frame that Direct3D presented into the window, over anything painted since, until the
// window's frame is worked out again. Elsewhere this only recomputes a frame that the window does not have. The old
// pixels are of no use here either, and copying them can wait for ever, as in MoveTo.
void CVideoChildWindow::ShowPainting() const
{
    constexpr UINT uFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_FRAMECHANGED;
    if (const HWND hwnd = GetHWND())
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, uFlags);
}

void CVideoChildWindow::Reparent(HWND hwndParent) const
{
    const HWND hwnd = GetHWND();
    SetWindowLongW(hwnd, GWL_STYLE, ToChildStyle(GetWindowLongW(hwnd, GWL_STYLE)));
    if (!hwndParent)
        ShowWindow(hwnd, SW_HIDE);
    SetParent(hwnd, hwndParent);
}

LRESULT CVideoChildWindow::WindowProc(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam)
try
{
    return m_procedure(hwnd, uMessage, wParam, lParam);
}
catch (const std::exception&)
{
    return DefWindowProcW(hwnd, uMessage, wParam, lParam);
}
