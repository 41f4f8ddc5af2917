// Ties the renderer to the application window, in the way that suits it: a renderer with a window of its own becomes
// a child of the application window; a windowless one is given the video child window or the application window.
#pragma once

#include "ContentHandlerBase/Engine/Video/VideoHost.h"
#include "ContentHandlerBase/Engine/Video/Window/VideoChildWindow.h"

class CWindowBinding
{
public:
    CWindowBinding(const VideoHost& host, const CVideoChildWindow& childWindow);

    // For a graph that has just been built.
    void PlaceVideo() const;
    // For a graph whose application window has changed.
    void FollowApplicationWindow() const;

private:
    bool HasWindowlessRenderer() const;
    HRESULT PlaceOwnWindow() const;
    HRESULT PlaceWindowlessRenderer() const;
    HRESULT MoveOwnWindow(IVideoWindow* pVideoWindow) const;

    const VideoHost& m_host;
    const CVideoChildWindow& m_childWindow;
};
