// Where each rendering mode puts the picture: which part of the frame is shown, and in which part of the window.
#pragma once

#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"

#include <optional>
#include <string_view>

struct Zoom
{
    double x = 1.0;
    double y = 1.0;
};

namespace CHH
{
// The factors that give the video its display aspect ratio and make it fit the area or, when cropping, cover it.
Zoom ComputeAspectScale(SIZE area, SIZE video, double dblAspectRatio, bool bCrop);
} // namespace CHH

struct PlacementRequest
{
    std::wstring_view mode; // An unknown identifier acts as Stretch.
    RECT client{};          // Not empty.
    SIZE native{};          // Not empty.
    double dblAspectRatio = 1.0;
    RECT croppingArea{}; // The two areas count in the Free mode only; empty means not set.
    RECT targetArea{};
};

struct Placement
{
    RECT source{};  // In the native frame.
    RECT target{};  // In window coordinates, as the client rectangle is.
    RECT picture{}; // The target before it was cut at the client rectangle.
    Zoom zoom;
    POINT offset{};                      // Of the picture from the client rectangle's corner, in the centring modes.
    std::optional<bool> keepAspectRatio; // Empty leaves the renderer as the host set it.
};

Placement ComputePlacement(const PlacementRequest& request);
