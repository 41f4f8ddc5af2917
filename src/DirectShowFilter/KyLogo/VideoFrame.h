// Finding the colour components in a frame of one of the formats that the logo filter draws on.
#pragma once

#include "DirectShowFilter/KyLogo/BitMapPlane.h"
#include "Platform/Filters/MediaType.h"

#include <array>
#include <optional>

enum class PixelLayout
{
    Rgb, // 24 or 32 bits
    Yuy2,
    Yv12
};

// Nothing for any other type, and for one without a whole format block.
std::optional<PixelLayout> PixelLayoutOf(const CMediaType& type);

struct VideoFrame
{
    struct Component
    {
        PlaneId id;
        PlaneView samples; // Row 0 is the top of the picture.
        int xDivisor;      // 2 for a component with half as many columns as the picture.
        int yDivisor;
    };

    PixelLayout layout;
    int width;
    int height;
    std::array<Component, 3> components;
};

// Nothing when the type is not supported, or the buffer is smaller than its header says.
std::optional<VideoFrame> DescribeFrame(const CMediaType& type, std::span<BYTE> buffer);
