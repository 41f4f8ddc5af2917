// Turns a placement into the rectangles that the mixers and the background painter work with.
#pragma once

#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"
#include "Platform/Com/DirectShow.h"

#include <vector>

namespace CHH
{
// The rectangle in fractions of the frame's size. It must already count from the frame's corner.
MFVideoNormalizedRect ComputeNormalizedRect(const RECT& frame, const RECT& rect);
} // namespace CHH

// The strips of the area that the picture leaves uncovered. They overlap in the corners.
std::vector<RECT> UncoveredBands(const RECT& area, const RECT& picture);

// Grows a target, which counts from the client's corner, to the client's proportions. A mixer that keeps the aspect
// ratio letterboxes the picture inside that, which gives the target back.
RECT WidenToClientShape(RECT target, SIZE client);

// Where the mixer of a renderless VMR-9 draws the whole frame so that only the source lies within its surface.
VMR9NormalizedRect ComputeMixerOutputRect(const RECT& client, const RECT& source, const RECT& target, SIZE native);
