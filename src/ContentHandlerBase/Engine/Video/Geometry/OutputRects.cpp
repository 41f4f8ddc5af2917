#include "ContentHandlerBase/Engine/Video/Geometry/OutputRects.h"

MFVideoNormalizedRect CHH::ComputeNormalizedRect(const RECT& frame, const RECT& rect)
{
    const auto width = static_cast<float>(Width(frame));
    const auto height = static_cast<float>(Height(frame));
    return {rect.left / width, rect.top / height, rect.right / width, rect.bottom / height};
}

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
    if (IsEmpty(target))
        return target;

    const double cw = client.cx;
    const double ch = client.cy;
    const double width = Width(target);
    double height = Height(target);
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
    const RECT inClient = RelativeTo(target, client);
    const float left = Width(source) >= native.cx ? inClient.left : -static_cast<float>(source.left);
    const float top = Height(source) >= native.cy ? inClient.top : -static_cast<float>(source.top);

    // Symmetric about the centre, so that the left and top edges decide.
    const float x = left / Width(client);
    const float y = top / Height(client);
    return {x, y, 1.0f - x, 1.0f - y};
}
