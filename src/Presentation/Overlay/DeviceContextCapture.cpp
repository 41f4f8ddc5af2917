/*
 * Copies the bitmap selected into a device context and lends it out as top-down rows.
 * ReadSelectedBitmap takes the bitmap out of the context for a moment, ReadBitmap fetches its rows
 * bottom-up through GDI, and CaptureDeviceContext flips them with GDI+ and passes them to the
 * callback. A CGdiplusSession has to live for the whole capture.
 */
#include "Presentation/Overlay/DeviceContextCapture.h"

#include "RuntimeLogger/Log.h"

#include <gdiplus.h>

#include <algorithm>
#include <vector>

namespace
{
struct CaptureFormat
{
    WORD wBitsPerPixel;
    bool bWithAlpha;
    Gdiplus::PixelFormat gdiplusFormat;
    D3DFORMAT sourceFormat;
};

// Searched by depth and alpha together. There is no row for 24 bits with alpha, so that request
// fails.
constexpr CaptureFormat kCaptureFormats[] = {
    {32, true, PixelFormat32bppARGB, D3DFMT_A8R8G8B8},
    {32, false, PixelFormat32bppRGB, D3DFMT_X8R8G8B8},
    {24, false, PixelFormat24bppRGB, D3DFMT_R8G8B8},
};

// GetDIBits may write a colour table or colour masks behind the header, so room for the largest
// table follows it.
struct BitmapInfoWithPalette
{
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
};

struct BottomUpBitmap
{
    std::vector<BYTE> bytes;
    INT iWidth = 0;
    INT iHeight = 0;
    INT iStride = 0;
    const CaptureFormat* pFormat = nullptr;
};

// Status 2 becomes 0x80630002, whose high bit marks it as a failure.
HRESULT FromGdiplusStatus(Gdiplus::Status status)
{
    constexpr DWORD kGdiplusFailure = 0x80630000;
    return status == Gdiplus::Ok ? S_OK : static_cast<HRESULT>(kGdiplusFailure | status);
}

HRESULT ReadBitmap(HDC hdc, HBITMAP hBitmap, bool bWithAlpha, BottomUpBitmap* pBitmap)
{
    BITMAP description{};
    QV_RETURN_IF_FALSE(::GetObjectW(hBitmap, sizeof(description), &description) != 0, E_FAIL);

    BitmapInfoWithPalette info{};
    info.header.biSize = sizeof(info.header);
    auto* const pInfo = reinterpret_cast<BITMAPINFO*>(&info);
    // With no buffer and a bit count of 0, GetDIBits just fills in the header, which gives the
    // depth.
    QV_RETURN_IF_FALSE(::GetDIBits(hdc, hBitmap, 0, 0, nullptr, pInfo, DIB_RGB_COLORS) != 0, E_FAIL);

    const auto pFormat = std::ranges::find_if(kCaptureFormats, [&](const CaptureFormat& format) {
        return format.wBitsPerPixel == info.header.biBitCount && format.bWithAlpha == bWithAlpha;
    });
    QV_RETURN_IF_FALSE(pFormat != std::end(kCaptureFormats), E_FAIL);

    pBitmap->pFormat = pFormat;
    pBitmap->iWidth = description.bmWidth;
    pBitmap->iHeight = description.bmHeight;
    // Rounds a row up to four bytes, as GDI lays it out: 5 pixels of 24 bits take 15 bytes, and
    // (15 + 3) & ~3 = 16.
    pBitmap->iStride = (description.bmWidth * (pFormat->wBitsPerPixel / 8) + 3) & ~3;
    pBitmap->bytes.resize(static_cast<size_t>(pBitmap->iStride) * pBitmap->iHeight);

    // Bottom-up rows of blue, green, red, however the bitmap itself is laid out.
    info.header.biHeight = description.bmHeight;
    info.header.biCompression = BI_RGB;
    const int iRows = ::GetDIBits(hdc, hBitmap, 0, description.bmHeight, pBitmap->bytes.data(), pInfo, DIB_RGB_COLORS);
    QV_RETURN_IF_FALSE(iRows != 0, E_FAIL);
    return S_OK;
}

// GDI only reads a bitmap that is selected into no device context, so a placeholder stands in meanwhile.
HRESULT ReadSelectedBitmap(HDC hdc, bool bWithAlpha, BottomUpBitmap* pBitmap)
{
    const HBITMAP hPlaceholder = ::CreateCompatibleBitmap(hdc, 10, 10);
    QV_RETURN_IF_FALSE(hPlaceholder != nullptr, E_FAIL);
    const ScopeExit deletePlaceholder([&] { ::DeleteObject(hPlaceholder); });

    const auto hSelected = static_cast<HBITMAP>(::SelectObject(hdc, hPlaceholder));
    QV_RETURN_IF_FALSE(hSelected != nullptr, E_FAIL);
    // Runs before deletePlaceholder, because a bitmap cannot be deleted while it is selected.
    const ScopeExit selectBack([&] { ::SelectObject(hdc, hSelected); });

    return ReadBitmap(hdc, hSelected, bWithAlpha, pBitmap);
}
} // namespace

CGdiplusSession::CGdiplusSession()
{
    const Gdiplus::GdiplusStartupInput input;
    QV_LOG_IF_FAILED(FromGdiplusStatus(Gdiplus::GdiplusStartup(&m_token, &input, nullptr)));
}

CGdiplusSession::~CGdiplusSession()
{
    if (m_token != 0)
        Gdiplus::GdiplusShutdown(m_token);
}

HRESULT CaptureDeviceContext(HDC hdc, bool bWithAlpha, const std::function<HRESULT(const PixelView&)>& usePixels)
{
    BottomUpBitmap source;
    QV_RETURN_IF_FAILED(ReadSelectedBitmap(hdc, bWithAlpha, &source));

    const Gdiplus::PixelFormat format = source.pFormat->gdiplusFormat;
    // Uses the rows in place, so source has to outlive it. The positive stride reads the bottom-up
    // rows as top-down, which leaves the picture upside down until the flip puts it right.
    Gdiplus::Bitmap bitmap(source.iWidth, source.iHeight, source.iStride, format, source.bytes.data());
    QV_RETURN_IF_FAILED(FromGdiplusStatus(bitmap.GetLastStatus()));
    QV_RETURN_IF_FAILED(FromGdiplusStatus(bitmap.RotateFlip(Gdiplus::Rotate180FlipX)));

    const Gdiplus::Rect whole(0, 0, source.iWidth, source.iHeight);
    Gdiplus::BitmapData data{};
    QV_RETURN_IF_FAILED(FromGdiplusStatus(bitmap.LockBits(&whole, Gdiplus::ImageLockModeRead, format, &data)));
    // The pixels are valid until this runs, after usePixels has returned, so the callback must
    // copy what it keeps.
    const ScopeExit unlock([&] { bitmap.UnlockBits(&data); });

    return usePixels(
        {data.Scan0, data.Width, data.Height, static_cast<UINT>(data.Stride), source.pFormat->sourceFormat});
}
