/*
 * Turns a Windows bitmap and an optional mask into planes, and blends them into video frames. Load
 * must succeed first: it copies the pixels, lays views over them and derives the other planes.
 * Draw works out strength and place for each frame and calls ScaleFor only when the place or the
 * pixel layout has changed. One loop serves all formats, because a frame names its components by
 * plane identifier.
 */
#include "DirectShowFilter/KyLogo/Logo.h"

#include "Public/LogoFilter.h"

#include <algorithm>

namespace
{

constexpr int kNeutralChroma = 128;

BYTE Saturate(int value)
{
    return static_cast<BYTE>(std::clamp(value, 0, 255));
}

CComPtr<IBitMapPlane> PlaneOf(const IBitMap& bitmap, PlaneId id)
{
    // Stays null when the plane is missing. Draw and ScaleFor use the result without a test, so
    // the bitmap must hold alpha and every component that a frame can name.
    CComPtr<IBitMapPlane> pPlane;
    bitmap.FindPlane(id, &pPlane);
    return pPlane;
}

} // namespace

HRESULT CLogo::Load(HBITMAP hLogo, HBITMAP hMask)
{
    QV_RETURN_IF_FAILED(ReadPixels(hLogo, m_logoPixels));
    // The colour views read bytes 0 to 2 of each pixel. A mask may have fewer bits, as only its
    // first byte is used.
    QV_RETURN_IF_FALSE(m_logoPixels.description.bmBitsPixel >= 24, E_FAIL);
    if (hMask)
    {
        // The mask need not be as large as the logo, since ScaleFor brings all planes to one size.
        QV_RETURN_IF_FAILED(ReadPixels(hMask, m_maskPixels));
        AddViewPlane(m_maskPixels, 0, PlaneAlpha);
    }
    AddColourPlanes(!hMask);
    return S_OK;
}

HRESULT CLogo::ReadPixels(HBITMAP hBitmap, Pixels& pixels)
{
    BITMAP& bitmap = pixels.description;
    QV_RETURN_IF_FALSE(GetObjectW(hBitmap, sizeof(bitmap), &bitmap) == sizeof(bitmap) && bitmap.bmType == 0, E_FAIL);
    QV_RETURN_IF_FALSE(bitmap.bmBitsPixel % 8 == 0 && bitmap.bmBitsPixel >= 8 && bitmap.bmBitsPixel <= 32, E_FAIL);
    QV_RETURN_IF_FALSE(std::min(bitmap.bmWidth, bitmap.bmHeight) >= 1, E_FAIL);
    // Attach ignores larger sides without a word, which would leave an empty plane.
    QV_RETURN_IF_FALSE(std::max(bitmap.bmWidth, bitmap.bmHeight) <= kLargestPlaneSide, E_FAIL);

    // GetBitmapBits pads rows to whole words, whatever the bitmap does itself.
    bitmap.bmWidthBytes = (bitmap.bmWidth * bitmap.bmBitsPixel / 8 + 1) & ~1;
    // A row of 5 pixels with 24 bits has 15 bytes and takes 16. At the largest sides and 32 bits
    // the size is 64 MB, well within a LONG.
    const LONG size = bitmap.bmWidthBytes * bitmap.bmHeight;
    pixels.bytes.resize(size);
    QV_RETURN_IF_FALSE(GetBitmapBits(hBitmap, size, pixels.bytes.data()) > 0, E_FAIL);
    return S_OK;
}

PlaneView CLogo::AddViewPlane(Pixels& pixels, int offset, PlaneId id)
{
    const BITMAP& bitmap = pixels.description;
    const CComPtr<IBitMapPlane> pPlane = new CBitMapPlane;
    // The plane keeps a bare pointer into the bytes, so they must not be resized from here on.
    pPlane->Attach(pixels.bytes.data(), bitmap.bmWidth, bitmap.bmHeight, bitmap.bmWidthBytes, bitmap.bmBitsPixel / 8,
                   offset, id);
    m_pUnscaled->AddPlane(pPlane);
    return pPlane->View();
}

// The conversion is that of ITU-R BT.601. Without a mask, brightness stands for opacity.
void CLogo::AddColourPlanes(bool withAlpha)
{
    // Windows bitmaps store a pixel as blue, green, red, hence offset 2 for red.
    const PlaneView red = AddViewPlane(m_logoPixels, 2, PlaneRed);
    const PlaneView green = AddViewPlane(m_logoPixels, 1, PlaneGreen);
    const PlaneView blue = AddViewPlane(m_logoPixels, 0, PlaneBlue);
    const auto derive = [&](PlaneId id, auto fromRgb) {
        const PlaneView plane = AddOwnPlane(*m_pUnscaled, red.width, red.height, id);
        for (int y = 0; y < plane.height; ++y)
        {
            for (int x = 0; x < plane.width; ++x)
                plane.At(x, y) = Saturate(fromRgb(red.At(x, y), green.At(x, y), blue.At(x, y)));
        }
    };

    const bool invert = m_settings.flags & ZoltLogoInvertLuma;
    derive(PlaneY, [invert](int r, int g, int b) {
        // White gives 219 + 16 = 235 and black 16; inverted, they become 20 and 239.
        const int luma = (257 * r + 504 * g + 98 * b) / 1000 + 16;
        return invert ? 255 - luma : luma;
    });
    // The factors of each chroma line add up to 0, so every grey gives exactly 128. Pure red gives
    // 111 + 128 = 239 here.
    derive(PlaneV, [](int r, int g, int b) { return (439 * r - 368 * g - 71 * b) / 1000 + kNeutralChroma; });
    derive(PlaneU, [](int r, int g, int b) { return (439 * b - 291 * g - 148 * r) / 1000 + kNeutralChroma; });
    if (withAlpha)
        derive(PlaneAlpha, [](int r, int g, int b) { return (30 * r + 59 * g + 11 * b) / 100; });
}

void CLogo::Draw(const VideoFrame& frame, REFERENCE_TIME position)
{
    const int intensity = LogoIntensity(m_settings, position);
    const SIZE ownSize{m_logoPixels.description.bmWidth, m_logoPixels.description.bmHeight};
    const auto place = PlaceLogo(m_settings, ownSize, {frame.width, frame.height}, frame.layout);
    // Tested before scaling, so a logo that is not visible costs no resampling.
    if (intensity < 1 || !place)
        return;
    // The layout counts because it decides the size of the chroma planes. The frame size matters
    // only through the place.
    if (!m_pScaled || m_scaledPlace != *place || m_scaledLayout != frame.layout)
        ScaleFor(frame, *place);

    // The view does not keep its plane alive; m_pScaled does, throughout the loop.
    const PlaneView alpha = PlaneOf(*m_pScaled, PlaneAlpha)->View();
    for (const VideoFrame::Component& component : frame.components)
    {
        PlaneView region = component.samples;
        // Only the start moves: the region keeps the width and height of the whole component, and
        // BlendPlane goes by the logo's size. A place at 100, 60 starts at 50, 30 in YV12 chroma.
        region.pFirst = &region.At(place->x / component.xDivisor, place->y / component.yDivisor);
        const bool isChroma = component.id == PlaneV || component.id == PlaneU;
        BlendPlane(region, PlaneOf(*m_pScaled, component.id)->View(), alpha,
                   {intensity, (m_settings.flags & ZoltLogoMix) != 0, isChroma ? kNeutralChroma : 0});
    }
}

void CLogo::ScaleFor(const VideoFrame& frame, const LogoPlace& place)
{
    CComPtr<IBitMap> pScaled;
    // Starting from the unscaled planes each time keeps losses from adding up over several changes
    // of size.
    CopyBitMap(m_pUnscaled, &pScaled);
    pScaled->Resize(place.width, place.height);
    // Alpha stays at the full size of the place, while chroma shrinks again: a logo of 64 by 32 in
    // YV12 gets chroma of 32 by 16.
    for (const VideoFrame::Component& component : frame.components)
        PlaneOf(*pScaled, component.id)->Resize(place.width / component.xDivisor, place.height / component.yDivisor);

    m_pScaled = pScaled;
    m_scaledPlace = place;
    m_scaledLayout = frame.layout;
}
