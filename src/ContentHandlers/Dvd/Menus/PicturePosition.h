// Where in the picture a point of the video window lies.
#pragma once

#include "ContentHandlerBase/Engine/Video/Position/DisplaySettings.h"

#include <optional>

// From 0 to 1 across the width and the height.
struct PicturePosition
{
    float x;
    float y;
};

// Empty for a point that is not strictly inside the picture, and in the rendering modes that leave it to the renderer
// where the picture goes.
std::optional<PicturePosition> WindowPointToVideoPosition(POINT point, const DisplaySettings& display);
