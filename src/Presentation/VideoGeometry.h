// The sizes, pixel aspect ratios and rectangles in which the presenters render a picture.
#pragma once

#include "Platform/Com/Win32.h"

#include <optional>

struct FrameGeometry
{
    UINT32 uiWidth = 0;
    UINT32 uiHeight = 0;
    UINT32 uiPixelAspectX = 1;
    UINT32 uiPixelAspectY = 1;

    bool operator==(const FrameGeometry&) const = default;
};

constexpr bool HasArea(SIZE size)
{
    return size.cx > 0 && size.cy > 0;
}

// The largest size of the given aspect ratio that fits into the area.
SIZE FitInto(SIZE area, UINT32 uiAspectX, UINT32 uiAspectY);

// That size, centred in the area; the whole area when the ratio has a zero term.
RECT Letterbox(SIZE area, UINT32 uiAspectX, UINT32 uiAspectY);

// The target size, with the pixel aspect ratio that makes the mixer stretch the picture over all of it.
FrameGeometry StretchOver(SIZE target, const FrameGeometry& native);

// Whether the MFVideoAspectRatioMode asks for that.
bool IsStretchingMode(DWORD dwAspectRatioMode);

// The frame of a surface for the host, whose target size may still be empty. None for an unsupported mode.
std::optional<FrameGeometry> SurfaceGeometry(const FrameGeometry& native, DWORD dwAspectRatioMode, SIZE reference);
