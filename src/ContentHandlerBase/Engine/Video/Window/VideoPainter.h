// Keeps the window's pixels right: has the renderer repaint the picture and blacks what the picture leaves uncovered.
// The child window's thread comes here while others hold the setup lock and wait for it, so nothing here takes that.
#pragma once

#include "ContentHandlerBase/Engine/Video/VideoHost.h"
#include "ContentHandlerBase/Engine/Video/Window/VideoChildWindow.h"

class CVideoPainter
{
public:
    CVideoPainter(const VideoHost& host, const CVideoChildWindow& childWindow,
                  std::function<bool()> isVideoPictureShown);

    // Where the picture lies in the application window.
    void SetPictureRect(const RECT& rect);

    // bPaintMessage: the caller handles a WM_PAINT. Without bPaintBackground only an inactive handler blacks anything.
    HRESULT RepaintWindow(bool bPaintMessage, bool bPaintBackground) const;
    HRESULT DisplayChanged() const;

    LRESULT WindowProcChildWindowInWindowedMode(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam) const;

private:
    void PaintVideoBackground(HWND hwnd, bool bWhole) const;
    void RepaintPicture(HWND hwnd, bool bPaintMessage) const;
    void FollowMonitor() const;
    bool HasActiveGraph() const;
    bool OnChildNeedsPainting(HWND hwnd, UINT uMessage) const;
    bool OnChildDisplayChange(HWND hwnd) const;
    RECT GetPictureRect() const;

    const VideoHost& m_host;
    const CVideoChildWindow& m_childWindow;
    const std::function<bool()> m_isVideoPictureShown;

    mutable std::mutex m_pictureLock;
    RECT m_rcPicture{};
};
