/*
 * Does the arithmetic between a placement in pixels and the forms that renderers take: fractions
 * of a frame, the strips around a picture, and a rectangle reshaped to the client's proportions.
 * The functions keep no state.
 */
#include "ContentHandlerBase/Engine/Video/Geometry/OutputRects.h"

#include <utility>

// The size is converted to float first, because integer division would drop the fractions. In a
// frame 1920 wide, 480 to 1440 becomes 0.25 to 0.75. The frame must not be empty, as its size is
// the divisor.
MFVideoNormalizedRect CHH::ComputeNormalizedRect(const RECT& frame, const RECT& rect)
{
    const auto width = static_cast<float>(Width(frame));
    const auto height = static_cast<float>(Height(frame));
    return {rect.left / width, rect.top / height, rect.right / width, rect.bottom / height};
}

// A picture that reaches or passes all four edges gives an empty vector, which callers can use as
// a test for full coverage. In an area of 800x600, a picture from 0,75 to 800,525 gives a top and
// a bottom strip, each 75 high.
std::vector<RECT> UncoveredBands(const RECT& area, const RECT& picture)
{
    std::vector<RECT> bands;
    if (picture.left > area.left)
        bands.push_back({area.left, area.top, picture.left, area.bottom});
    if (picture.top > area.top)
        bands.push_back({area.left, area.top, area.right, picture.top});
    if (picture.right < area.right)
        bands.push_back({picture.right, area.top, area.right, area.bottom});
    if (picture.bottom < area.bottom)
        bands.push_back({area.left, picture.bottom, area.right, area.bottom});
    return bands;
}

RECT WidenToClientShape(RECT target, SIZE client)
{
    // An empty target would put a zero into the ratios below.
    if (IsEmpty(target))
        return target;

    const double cw = client.cx;
    const double ch = client.cy;
    const double width = Width(target);
    double height = Height(target);
    // A target too wide for the client's shape grows in height and is centred again. With a client
    // of 800x400, a target of 400x100 becomes 200 high, from 100 to 300, and keeps its left and
    // right.
    if (width / height > cw / ch)
    {
        const auto newHeight = static_cast<LONG>(height / ((cw / ch) / (width / height)));
        target.top = (client.cy - newHeight) / 2;
        target.bottom = client.cy - target.top;
        height = newHeight;
    }
    if (height / width > ch / cw)
    {
        const auto newWidth = static_cast<LONG>(width / ((ch / cw) / (height / width)));
        target.left = (client.cx - newWidth) / 2;
        target.right = client.cx - target.left;
    }
    return target;
}

VMR9NormalizedRect ComputeMixerOutputRect(const RECT& client, const RECT& source, const RECT& target, SIZE native)
{
    // A cropped direction overdraws the surface by what is cut off at each end; an uncropped one takes the target,
    // which need not be centred in the Free mode.
    const RECT inClient = RelativeTo(target, client);
    const auto span = [](LONG area, LONG targetStart, LONG targetEnd, LONG sourceStart, LONG sourceEnd, LONG frame) {
        // The whole frame is shown in this direction, so 200 to 600 in a client 800 wide gives
        // 0.25 to 0.75.
        if (sourceEnd - sourceStart >= frame)
            return std::pair(static_cast<float>(targetStart) / area, static_cast<float>(targetEnd) / area);
        return std::pair(-static_cast<float>(sourceStart) / area, static_cast<float>(frame - sourceEnd + area) / area);
    };
    const auto [left, right] = span(Width(client), inClient.left, inClient.right, source.left, source.right, native.cx);
    const auto [top, bottom] =
        span(Height(client), inClient.top, inClient.bottom, source.top, source.bottom, native.cy);
    return {left, top, right, bottom};
}
