// Works out where the picture goes from the display settings and the video's size, and puts it there. The caller
// holds the setup lock.
#pragma once

#include "ContentHandlerBase/Engine/Video/Position/RendererPositioner.h"
#include "ContentHandlerBase/Engine/Video/Position/VideoDimensions.h"
#include "ContentHandlerBase/Engine/Video/Window/VideoPainter.h"

struct Placement;

class CVideoLayout
{
public:
    CVideoLayout(const VideoHost& host, DisplaySettings& displaySettings, const RendererResources& resources,
                 const CAspectRatioMode& aspectMode, CVideoPainter& painter);

    // E_FAIL, with the renderer untouched, while the window or the video has no size.
    HRESULT ApplyVideoPosition();

    // Whether the video differs from the one last placed.
    HRESULT HasVideoSizeChanged(bool& bChanged) const;

    RECT GetTargetArea() const;
    // The area is written also on failure.
    HRESULT GetCroppingArea(RECT& rcArea) const;

private:
    HRESULT ReadVideoShape();
    void Record(const Placement& placement);

    const VideoHost& m_host;
    DisplaySettings& m_DisplaySettings;
    const CAspectRatioMode& m_aspectMode;
    CVideoPainter& m_painter;
    const CVideoDimensions m_dimensions;
    const CRendererPositioner m_positioner;
};
