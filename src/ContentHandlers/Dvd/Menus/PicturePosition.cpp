#include "ContentHandlers/Dvd/Menus/PicturePosition.h"

#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"

#include <algorithm>

std::optional<PicturePosition> WindowPointToVideoPosition(POINT point, const DisplaySettings& display)
{
    using namespace QVPC::RenderingMode;
    constexpr std::wstring_view kStretchingModes[] = {Free, Stretch, StretchFreeAr, StretchNonlinear};
    if (std::ranges::count(kStretchingModes, display.m_strRenderingMode))
        return std::nullopt;

    // The offsets count from the video window's corner, as the point does; the rectangle only gives the size.
    const double x = point.x - display.m_dblOffsetX;
    const double y = point.y - display.m_dblOffsetY;
    const LONG lWidth = Width(display.m_rcTargetRectangle);
    const LONG lHeight = Height(display.m_rcTargetRectangle);
    if (x <= 0.0 || x >= lWidth || y <= 0.0 || y >= lHeight)
        return std::nullopt;
    return PicturePosition{static_cast<float>(x / lWidth), static_cast<float>(y / lHeight)};
}
