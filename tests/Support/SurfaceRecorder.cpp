/*
 * Reads the pixels of Direct3D 9 surfaces and keeps a note of each frame: its size, two sampled
 * colours and its time. Record adds notes under m_lock, and the queries work on copies taken under
 * the same lock, so frames may arrive on one thread while a test polls on another. A numbered
 * frame is known by its grey, which NumberedFrameColor and Number convert both ways.
 */
#include "Support/SurfaceRecorder.h"

#include <cmath>

namespace Support
{
namespace
{
CComPtr<IDirect3DSurface9> InSystemMemory(IDirect3DSurface9* pSurface, const D3DSURFACE_DESC& desc)
{
    // A render target usually cannot be locked, so it is copied to system memory;
    // GetRenderTargetData wants a destination of the same size and format.
    if (!(desc.Usage & D3DUSAGE_RENDERTARGET))
        return pSurface;

    CComPtr<IDirect3DDevice9> pDevice;
    CComPtr<IDirect3DSurface9> pCopy;
    const bool copied = SUCCEEDED(pSurface->GetDevice(&pDevice)) &&
                        SUCCEEDED(pDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format,
                                                                       D3DPOOL_SYSTEMMEM, &pCopy, nullptr)) &&
                        SUCCEEDED(pDevice->GetRenderTargetData(pSurface, pCopy));
    return copied ? pCopy : nullptr;
}

COLORREF ToColorRef(D3DCOLOR pixel)
{
    // RGB cuts each argument to a byte, so the shifts need no masks: 0xFF102030 becomes
    // 0x00302010.
    return RGB(pixel >> 16, pixel >> 8, pixel);
}
} // namespace

std::vector<D3DCOLOR> ReadPixels(IDirect3DSurface9* pSurface)
{
    D3DSURFACE_DESC desc{};
    pSurface->GetDesc(&desc);
    const CComPtr<IDirect3DSurface9> pReadable = InSystemMemory(pSurface, desc);
    D3DLOCKED_RECT locked{};
    if (!pReadable || FAILED(pReadable->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
        return {};

    std::vector<D3DCOLOR> pixels;
    for (UINT y = 0; y < desc.Height; ++y)
    {
        // Rows lie Pitch bytes apart, which can be more than Width * 4.
        const auto* pRow = reinterpret_cast<const D3DCOLOR*>(static_cast<const BYTE*>(locked.pBits) + y * locked.Pitch);
        pixels.insert(pixels.end(), pRow, pRow + desc.Width);
    }
    pReadable->UnlockRect();
    return pixels;
}

int SurfaceRecorder::Frame::Number() const
{
    // Rounding undoes the truncation in NumberedFrameColor: 13 gives grey 132, and 132 * 25 / 255
    // = 12.94 comes back as 13.
    return std::lround(GetGValue(left) * kNumberedFrameCount / 255.0);
}

HRESULT SurfaceRecorder::Record(IDirect3DSurface9* pSurface)
{
    // Taken before the read-back, whose duration would otherwise be added to it.
    const auto time = std::chrono::steady_clock::now();
    const std::vector<D3DCOLOR> pixels = ReadPixels(pSurface);
    if (pixels.empty())
        return E_FAIL;

    D3DSURFACE_DESC desc{};
    pSurface->GetDesc(&desc);
    const D3DCOLOR* pMiddleRow = &pixels[desc.Height / 2 * desc.Width];
    const std::scoped_lock lock(m_lock);
    m_frames.push_back({desc.Width, desc.Height, ToColorRef(pMiddleRow[desc.Width / 4]),
                        ToColorRef(pMiddleRow[desc.Width * 3 / 4]), time});
    return S_OK;
}

std::vector<SurfaceRecorder::Frame> SurfaceRecorder::Frames() const
{
    const std::scoped_lock lock(m_lock);
    return m_frames;
}

bool SurfaceRecorder::WaitForFrames(size_t count) const
{
    return WaitUntil([&] { return Frames().size() >= count; });
}

std::vector<int> SurfaceRecorder::FrameNumbers() const
{
    std::vector<int> numbers;
    for (const Frame& frame : Frames())
    {
        if (numbers.empty() || numbers.back() != frame.Number())
            numbers.push_back(frame.Number());
    }
    return numbers;
}

COLORREF NumberedFrameColor(int number)
{
    const int grey = number * 255 / kNumberedFrameCount;
    return RGB(grey, grey, grey);
}
} // namespace Support
