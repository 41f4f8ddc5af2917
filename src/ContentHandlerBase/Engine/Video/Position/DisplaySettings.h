// The geometry of the picture: what the host asked for, and where that last put it.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/Ids/RenderingModes.h"

#include <string>

struct DisplaySettings
{
    // The host's choices. An empty area is not set.
    RECT m_rcTargetArea{};
    RECT m_rcCroppingArea{};
    std::wstring m_strRenderingMode = QVPC::RenderingMode::Stretch;
    double m_dblRenderingModeParameter = 1.0;

    // The video at the last placement.
    RECT m_rcNativeRectangle{};
    double m_dblAspectRatio = 1.0;

    // The last placement.
    RECT m_rcTargetRectangle{}; // In the application window; may reach beyond the video rectangle.
    double m_dblZoomX = 1.0;
    double m_dblZoomY = 1.0;
    double m_dblOffsetX = 0.0; // From the corner of the video rectangle.
    double m_dblOffsetY = 0.0;
};
