/*
 * Translates a media type and its buffer into views of three colour components, so that drawing
 * needs no knowledge of the format. DescribeFrame asks PixelLayoutOf for the layout, checks the
 * dimensions against the buffer, and hands a view of the first plane to the function for that
 * layout. Nothing is copied: the views point into the caller's buffer and are valid only as long
 * as it is.
 */
#include "DirectShowFilter/KyLogo/VideoFrame.h"

#include <cstdlib>

namespace
{

// Beyond any real picture, and small enough for every product below.
constexpr LONGLONG kLargestFrameSide = 1 << 20;

VideoFrame DescribeRgb(const PlaneView& pixels)
{
    // The three components share stride and step and differ only in the byte at which they start.
    const auto component = [&](PlaneId id, int offset) {
        VideoFrame::Component result{id, pixels, 1, 1};
        result.samples.pFirst += offset;
        return result;
    };
    return {PixelLayout::Rgb,
            pixels.width,
            pixels.height,
            {component(PlaneRed, 2), component(PlaneGreen, 1), component(PlaneBlue, 0)}};
}

VideoFrame DescribeYuy2(const PlaneView& luma)
{
    // Four bytes hold Y, U, Y, V for two pixels, so chroma has a step of 4 and half the columns.
    const auto chroma = [&](PlaneId id, int offset) {
        return VideoFrame::Component{id, {luma.pFirst + offset, luma.width / 2, luma.height, luma.stride, 4}, 2, 1};
    };
    return {PixelLayout::Yuy2, luma.width, luma.height, {{{PlaneY, luma, 1, 1}, chroma(PlaneV, 3), chroma(PlaneU, 1)}}};
}

VideoFrame DescribeYv12(const PlaneView& luma)
{
    // The row after the last is where the next plane begins. At 640 by 480, V starts at byte
    // 307200 and U at 384000.
    const PlaneView v{&luma.At(0, luma.height), luma.width / 2, luma.height / 2, luma.width / 2, 1};
    const PlaneView u{&v.At(0, v.height), v.width, v.height, v.stride, 1};
    return {PixelLayout::Yv12, luma.width, luma.height, {{{PlaneY, luma, 1, 1}, {PlaneV, v, 2, 2}, {PlaneU, u, 2, 2}}}};
}

} // namespace

std::optional<PixelLayout> PixelLayoutOf(const CMediaType& type)
{
    const BITMAPINFOHEADER* pHeader = GetBitmapHeader(type);
    if (!pHeader || type.majortype != MEDIATYPE_Video)
        return std::nullopt;

    const auto is = [&](const GUID& subtype, DWORD compression, WORD bits) {
        return type.subtype == subtype && pHeader->biCompression == compression && pHeader->biBitCount == bits;
    };
    // Either RGB subtype may come with either bit count, because DescribeFrame takes the step from
    // the header and not from the subtype.
    for (const WORD bits : {24, 32})
    {
        if (is(MEDIASUBTYPE_RGB24, BI_RGB, bits) || is(MEDIASUBTYPE_RGB32, BI_RGB, bits))
            return PixelLayout::Rgb;
    }
    // The first field of this GUID is the FOURCC code that the header must repeat.
    if (is(MEDIASUBTYPE_YUY2, MEDIASUBTYPE_YUY2.Data1, 16))
        return PixelLayout::Yuy2;
    if (is(MEDIASUBTYPE_YV12, MEDIASUBTYPE_YV12.Data1, 12))
        return PixelLayout::Yv12;
    return std::nullopt;
}

std::optional<VideoFrame> DescribeFrame(const CMediaType& type, std::span<BYTE> buffer)
{
    const auto layout = PixelLayoutOf(type);
    if (!layout)
        return std::nullopt;

    const BITMAPINFOHEADER& header = *GetBitmapHeader(type);
    const LONGLONG width = header.biWidth;
    // Widened first, because the lowest LONG has no positive counterpart in 32 bits.
    const LONGLONG height = std::abs(LONGLONG{header.biHeight});
    if (width < 1 || width > kLargestFrameSide || height < 1 || height > kLargestFrameSide)
        return std::nullopt;

    const bool isPlanar = layout == PixelLayout::Yv12;
    // The 12 bits of YV12 give 1, which is the step of its luma plane.
    const int step = header.biBitCount / 8;
    // Packed rows are padded to 4 bytes: 5 pixels of 24 bits take 16 bytes, not 15.
    const LONGLONG stride = isPlanar ? width : (width * step + 3) / 4 * 4;
    const LONGLONG chromaPlanes = isPlanar ? 2 * (width / 2) * (height / 2) : 0;
    // Every view made below stays inside the buffer because of this test.
    if (stride * height + chromaPlanes > std::ssize(buffer))
        return std::nullopt;

    PlaneView first{buffer.data(), static_cast<int>(width), static_cast<int>(height), static_cast<int>(stride), step};
    if (layout != PixelLayout::Rgb)
        return isPlanar ? DescribeYv12(first) : DescribeYuy2(first);

    // A positive height means that an RGB picture starts with its bottom row. Starting at the last
    // row with a negative stride makes row 0 the top. The YUV formats have returned by now, as
    // their rows run from the top whatever the sign.
    const bool isBottomUp = header.biHeight >= 0;
    if (isBottomUp)
        first = {&first.At(0, first.height - 1), first.width, first.height, -first.stride, step};
    return DescribeRgb(first);
}
