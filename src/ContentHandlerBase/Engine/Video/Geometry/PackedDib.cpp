/*
 * Adds up the header, colour table and pixels of a bitmap in 64-bit arithmetic, and narrows the
 * sum only after checking it against the limit.
 */
#include "ContentHandlerBase/Engine/Video/Geometry/PackedDib.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace
{
constexpr std::uint64_t kLargestImage = std::numeric_limits<LONG>::max();

std::uint64_t ColourTableSize(const BITMAPINFOHEADER& header)
{
    // The longer headers hold the masks themselves.
    const bool bMasksFollow = header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER);
    const bool bIndexed = header.biBitCount >= 1 && header.biBitCount <= 8 && header.biCompression <= BI_RLE4;
    // A count of zero in an indexed format means the full table, so 8 bits give 256 entries, or
    // 1024 bytes.
    const std::uint64_t colours = header.biClrUsed == 0 && bIndexed ? 1u << header.biBitCount : header.biClrUsed;
    return (bMasksFollow ? 3 * sizeof(DWORD) : 0) + colours * sizeof(RGBQUAD);
}
} // namespace

std::optional<ULONG> PackedDibSize(const BITMAPINFOHEADER& header)
{
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth < 0)
        return std::nullopt;

    std::uint64_t pixelBytes = header.biSizeImage;
    if (header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS)
    {
        // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which take 16
        // bytes.
        const std::uint64_t stride = (static_cast<std::uint64_t>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
        // Checking the stride before it is multiplied by the height keeps the product within 64
        // bits.
        if (stride > kLargestImage)
            return std::nullopt;
        pixelBytes = stride * std::llabs(header.biHeight); // A top-down image has a negative height.
    }

    const std::uint64_t size = header.biSize + ColourTableSize(header) + pixelBytes;
    if (size > kLargestImage)
        return std::nullopt;
    return static_cast<ULONG>(size);
}
