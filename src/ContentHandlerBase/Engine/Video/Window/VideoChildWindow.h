// The window that the renderer draws into unless the host asks for windowless mode. It lies over the destination
// rectangle of the host's window and has a thread of its own, so the picture is repainted whatever the host does.
#pragma once

#include "Foundation/Threads/HelperWindowWithThread.h"
#include "Settings/QVPCGraphSettings.h"

#include <functional>

// The style of a window without a frame that lives inside another.
constexpr LONG ToChildStyle(LONG lStyle)
{
    return (lStyle & ~WS_OVERLAPPEDWINDOW) | WS_CHILD | WS_CLIPSIBLINGS;
}

class CVideoChildWindow : private CHelperWindowWithThread
{
public:
    using Procedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

    CVideoChildWindow(const CQVPCGraphSettings& settings, Procedure procedure);
    ~CVideoChildWindow() override;

    // Changes nothing when the window exists.
    using CHelperWindowWithThread::Create;
    // Takes the window out of its parent and waits for its thread.
    void Destroy();

    using CHelperWindowWithThread::GetHWND;
    bool HasChildWindow() const { return GetHWND() != nullptr; }
    // This window when it exists, else the application window.
    HWND GetRendererHWND() const;

    // Makes the window a child of the application window, or hides it when there is none.
    void JoinApplicationWindow() const;
    // The same for the first time: also makes it visible, at the video rectangle.
    void ShowInApplicationWindow() const;
    void MoveTo(const RECT& rect, UINT uExtraFlags = 0) const;
    // Puts what was painted into the window on screen, also over the renderer's last picture.
    void ShowPainting() const;

private:
    LRESULT WindowProc(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam) override;
    void Reparent(HWND hwndParent) const;

    const CQVPCGraphSettings& m_settings;
    const Procedure m_procedure;
};
