/*
 * Chooses a zoom for the requested mode and derives from it the part of the frame to show and the
 * rectangle to show it in. The centring modes work out each direction on its own through Centre,
 * and Centred joins the two and moves them to window coordinates. The other modes only pair a
 * source with a target. The client and native sizes serve as divisors, so neither may be empty.
 */
#include "ContentHandlerBase/Engine/Video/Geometry/Placement.h"

#include "Public/Ids/RenderingModes.h"

#include <algorithm>
#include <limits>

namespace Mode = QVPC::RenderingMode;

// Tries the full width first and uses the full height if that choice does not suit bCrop. For an
// area of 800x600, a video of 400x400 and a ratio of 2, the full width needs a height of 400.
// Fitting then gives zooms of 2 and 1, or 800x400, and cropping gives 3 and 1.5, or 1200x600.
Zoom CHH::ComputeAspectScale(SIZE area, SIZE video, double dblAspectRatio, bool bCrop)
{
    const double dblHeightAtFullWidth = area.cx / dblAspectRatio;
    const bool bFullWidthOverflows = dblHeightAtFullWidth > area.cy;
    if (bFullWidthOverflows == bCrop)
        return {static_cast<double>(area.cx) / video.cx, dblHeightAtFullWidth / video.cy};
    return {area.cy * dblAspectRatio / video.cx, static_cast<double>(area.cy) / video.cy};
}

namespace
{
// One direction of a centred picture.
struct CentredSpan
{
    LONG length;
    LONG offset;       // From the start of the area; negative when the picture overflows it.
    LONG targetStart;  // From the start of the area, too.
    LONG targetLength; // What is left after cutting at the area.
    LONG sourceCut;    // Native pixels lost at each end.
};

CentredSpan Centre(LONG area, LONG native, double dblZoom)
{
    constexpr double kLongest = std::numeric_limits<LONG>::max();
    // The limit keeps the conversion from double within the range of LONG.
    const auto length = static_cast<LONG>(std::min(native * dblZoom, kLongest));
    const LONG offset = (area - length) / 2;
    // Division truncates towards zero, so an overflow of one pixel, such as length 6 in area 5,
    // has offset 0 and comes here. std::min then cuts the target to 5.
    if (offset >= 0)
        return {length, offset, offset, std::min(length, area - offset), 0};
    // The overflow at one end is scaled back to native pixels. Area 400, native 300 and zoom 2
    // give length 600 and offset -100, so 50 native pixels are cut at each end. The product needs
    // 64 bits.
    return {length, offset, 0, area, static_cast<LONG>(LONGLONG{-offset} * native / length)};
}

Placement Centred(const PlacementRequest& request, Zoom zoom)
{
    const RECT& client = request.client;
    const CentredSpan x = Centre(Width(client), request.native.cx, zoom.x);
    const CentredSpan y = Centre(Height(client), request.native.cy, zoom.y);
    return {
        .source = {x.sourceCut, y.sourceCut, request.native.cx - x.sourceCut, request.native.cy - y.sourceCut},
        .target = Moved(RectAt(x.targetStart, y.targetStart, x.targetLength, y.targetLength), client.left, client.top),
        .picture = Moved(RectAt(x.offset, y.offset, x.length, y.length), client.left, client.top),
        .zoom = zoom,
        .offset = {x.offset, y.offset},
        .keepAspectRatio = true,
    };
}

Placement Stretched(const RECT& source, const RECT& target, std::optional<bool> keepAspectRatio)
{
    return {.source = source, .target = target, .picture = target, .zoom = {}, .keepAspectRatio = keepAspectRatio};
}
} // namespace

Placement ComputePlacement(const PlacementRequest& request)
{
    const SIZE area{Width(request.client), Height(request.client)};
    const SIZE& native = request.native;
    const RECT wholeFrame{0, 0, native.cx, native.cy};
    const bool bTooLarge = area.cx < native.cx || area.cy < native.cy;

    if (request.mode == Mode::Free)
    {
        return Stretched(IsEmpty(request.croppingArea) ? wholeFrame : request.croppingArea,
                         IsEmpty(request.targetArea) ? request.client : request.targetArea, std::nullopt);
    }
    if (request.mode == Mode::StretchAuto)
    {
        Placement placement = Centred(request, CHH::ComputeAspectScale(area, native, request.dblAspectRatio, true));
        // Lengths are truncated to whole pixels and might end just short of the edge, so the
        // target is set to the full client rectangle.
        placement.target = request.client;
        return placement;
    }
    if (request.mode == Mode::SourceSize)
        return Centred(request, {});
    if (request.mode == Mode::SourceSizeFlexible)
    {
        const Zoom zoom = bTooLarge ? CHH::ComputeAspectScale(area, native, request.dblAspectRatio, false) : Zoom{};
        Placement placement = Centred(request, zoom);
        placement.source = wholeFrame;
        return placement;
    }
    if (request.mode == Mode::SourceSizeFlexibleFreeAr)
    {
        // Each direction shrinks by itself and never grows: 1000x400 in an area of 500x800 becomes
        // 500x400. The proportions may change, so keepAspectRatio is false whenever the frame did
        // not fit.
        Placement placement = Centred(request, {std::min(1.0, static_cast<double>(area.cx) / native.cx),
                                                std::min(1.0, static_cast<double>(area.cy) / native.cy)});
        placement.source = wholeFrame;
        placement.keepAspectRatio = !bTooLarge;
        return placement;
    }

    const bool bDistorts = request.mode == Mode::StretchFreeAr || request.mode == Mode::StretchNonlinear;
    return Stretched(wholeFrame, request.client, !bDistorts);
}
