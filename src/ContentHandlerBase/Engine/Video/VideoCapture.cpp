/*
 * Copies the current picture into a new byte array laid out as a packed DIB: a bitmap header
 * followed by the pixels. CaptureCurrentImage asks IBasicVideo first, then the renderer's own
 * control, and reads the window only for a VMR that does not implement the capture. The sources
 * differ in who allocates: IBasicVideo fills a buffer given to it, while EVR and VMR return memory
 * that CComHeapPtr frees. The paths end in MakeImage, which assigns the out pointer on success
 * only.
 */
#include "ContentHandlerBase/Engine/Video/VideoCapture.h"

#include "ContentHandlerBase/Engine/Video/Geometry/PackedDib.h"
#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"
#include "ContentHandlerBase/Engine/Video/RendererControls.h"
#include "RuntimeLogger/Log.h"

#include <cstring>
#include <limits>

namespace
{
// Hands out a new byte array when the fill succeeds.
template <class Fill>
HRESULT MakeImage(ULONGLONG size, SAFEARRAY** ppImage, const Fill& fill)
{
    // The limit also lets CaptureFromBasicVideo cast the size back to long without loss.
    QV_RETURN_IF_FALSE(size <= static_cast<ULONGLONG>(std::numeric_limits<LONG>::max()), E_OUTOFMEMORY);
    SAFEARRAY* pImage = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(size));
    if (!pImage)
        return E_OUTOFMEMORY;

    if (const HRESULT hr = fill(static_cast<BYTE*>(pImage->pvData)); FAILED(hr))
    {
        SafeArrayDestroy(pImage);
        return hr;
    }
    *ppImage = pImage;
    return S_OK;
}

HRESULT MakeImageOf(const BITMAPINFOHEADER& header, const void* pPixels, ULONGLONG cbPixels, SAFEARRAY** ppImage)
{
    return MakeImage(sizeof(header) + cbPixels, ppImage, [&](BYTE* pBytes) {
        std::memcpy(pBytes, &header, sizeof(header));
        std::memcpy(pBytes + sizeof(header), pPixels, cbPixels);
        return S_OK;
    });
}

HRESULT CaptureFromBasicVideo(IBasicVideo* pBasicVideo, SAFEARRAY** ppImage)
{
    // The picture can grow between the two calls: hence the headroom and the further rounds.
    constexpr int kRounds = 3;
    constexpr ULONGLONG kHeadroom = 4;

    HRESULT hr = E_FAIL;
    for (int iRound = 0; iRound < kRounds && FAILED(hr); ++iRound)
    {
        long lSize = 0;
        hr = pBasicVideo->GetCurrentImage(&lSize, nullptr);
        if (FAILED(hr))
            continue;

        // Multiplied in 64 bits, so a large size cannot wrap before MakeImage checks it. A
        // reported 1000 bytes makes an array of 4000, and the array keeps that length.
        const ULONGLONG size = static_cast<ULONG>(lSize) * kHeadroom;
        hr = MakeImage(size, ppImage, [&](BYTE* pBytes) {
            lSize = static_cast<long>(size);
            return pBasicVideo->GetCurrentImage(&lSize, reinterpret_cast<long*>(pBytes));
        });
    }
    return hr;
}

HRESULT CaptureFromEvr(IMFVideoDisplayControl* pDisplayControl, SAFEARRAY** ppImage)
{
    BITMAPINFOHEADER header{};
    // The EVR requires the structure size to be filled in before the call.
    header.biSize = sizeof(header);
    CComHeapPtr<BYTE> pPixels;
    DWORD cbPixels = 0;
    LONGLONG llTimeStamp = 0;
    QV_RETURN_IF_FAILED(pDisplayControl->GetCurrentImage(&header, &pPixels, &cbPixels, &llTimeStamp));
    QV_RETURN_IF_NULL(pPixels);

    return MakeImageOf(header, pPixels, cbPixels, ppImage);
}

template <class WindowlessControl>
HRESULT CaptureFromVmr(WindowlessControl* pWindowlessControl, SAFEARRAY** ppImage)
{
    CComHeapPtr<BYTE> pDib;
    QV_RETURN_IF_FAILED(pWindowlessControl->GetCurrentImage(&pDib));
    QV_RETURN_IF_NULL(pDib);

    BITMAPINFOHEADER header;
    std::memcpy(&header, pDib, sizeof(header));
    // The VMR returns a pointer without a length, so the size has to be worked out from the header
    // at the front of the block.
    const std::optional<ULONG> size = PackedDibSize(header);
    QV_RETURN_IF_FALSE(size.has_value(), E_UNEXPECTED);
    return MakeImage(*size, ppImage, [&](BYTE* pBytes) {
        std::memcpy(pBytes, pDib, *size);
        return S_OK;
    });
}

// For a renderer that cannot read its picture back: what it has drawn, at the size at which it is shown.
HRESULT CaptureFromWindow(HWND hwnd, const RECT& rcArea, SAFEARRAY** ppImage)
{
    QV_RETURN_IF_FALSE(!IsEmpty(rcArea), E_FAIL);
    const BITMAPINFO info{{sizeof(BITMAPINFOHEADER), Width(rcArea), Height(rcArea), 1, 32, BI_RGB}};
    // Rows of 32-bit pixels need no padding: 640 by 480 gives 4 * 640 * 480 = 1,228,800 bytes, and
    // the 40-byte header makes 1,228,840.
    const ULONGLONG cbPixels = ULONGLONG{sizeof(RGBQUAD)} * Width(rcArea) * Height(rcArea);

    void* pPixels = nullptr;
    const HDC hdcWindow = GetDC(hwnd);
    const HDC hdcCopy = CreateCompatibleDC(hdcWindow);
    const HBITMAP hbmCopy = CreateDIBSection(hdcCopy, &info, DIB_RGB_COLORS, &pPixels, nullptr, 0);
    // The DC goes first, since a bitmap cannot be deleted while it is selected into one.
    const ScopeExit release([&] {
        DeleteDC(hdcCopy);
        DeleteObject(hbmCopy);
        ReleaseDC(hwnd, hdcWindow);
    });
    QV_RETURN_IF_FALSE(hbmCopy && SelectObject(hdcCopy, hbmCopy), E_OUTOFMEMORY);
    QV_RETURN_IF_FALSE(
        BitBlt(hdcCopy, 0, 0, Width(rcArea), Height(rcArea), hdcWindow, rcArea.left, rcArea.top, SRCCOPY), E_FAIL);
    // GDI may batch its drawing; the pixels may be read directly only once the batch is flushed.
    GdiFlush();
    return MakeImageOf(info.bmiHeader, pPixels, cbPixels, ppImage);
}
} // namespace

HRESULT CaptureCurrentImage(CFilterInterfaceCache& cache, bool bHasChildWindow, HWND hwndApplication,
                            const RECT& rcArea, SAFEARRAY** ppImage)
{
    QV_RETURN_IF_NULL_OUT(ppImage);
    *ppImage = nullptr;

    const auto fromBasicVideo = [&](IBasicVideo* pBasicVideo) {
        if (bHasChildWindow)
            QV_LOG_SEVERE(L"This should not happen anymore as we are rendering in windowless mode always");
        return CaptureFromBasicVideo(pBasicVideo, ppImage);
    };
    const auto fromEvr = [&](auto* pControl) { return CaptureFromEvr(pControl, ppImage); };
    const auto fromVmr = [&](auto* pControl) {
        const HRESULT hr = CaptureFromVmr(pControl, ppImage);
        // Only E_NOTIMPL leads to the window, and only if that is visible; another failure is
        // returned as it is.
        return hr == E_NOTIMPL && IsWindowVisible(hwndApplication) ? CaptureFromWindow(hwndApplication, rcArea, ppImage)
                                                                   : hr;
    };
    // The second source is passed as a function, so it need not run if IBasicVideo has delivered.
    return FirstSuccess(OnControl<IBasicVideo>(cache, fromBasicVideo),
                        [&] { return OnFirstRenderer(cache, fromEvr, fromVmr); });
}
