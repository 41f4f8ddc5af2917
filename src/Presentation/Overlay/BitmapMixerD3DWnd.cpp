/*
 * Copies a host's pixels into a private Direct3D surface and can turn a colour key into alpha.
 * Each load first destroys the former window, device and surface, then brings its source into a
 * PixelView and hands it to Create, which builds all three anew and converts the pixels. The loads
 * with a colour key then run ApplyColorKey over the finished surface. A PixelView borrows its
 * memory, so the source has to stay alive, or locked, until Create returns.
 */
#include "Presentation/Overlay/BitmapMixerD3DWnd.h"

#include "Helper/Devices/Direct3DHelper.h"
#include "Presentation/SystemFunctions.h"
#include "RuntimeLogger/Log.h"

#include <span>

namespace
{
constexpr UINT64 kBytesPerRGB24Pixel = 3;
constexpr UINT64 kBytesPerRGB32Pixel = 4;

// An unknown format is read as 24-bit pixels with a pitch of 0, which repeats the first row.
HRESULT ViewPixelArray(const PixelArray& pixels, PixelView* pView)
{
    UINT64 pitch = 0;
    D3DFORMAT format = D3DFMT_R8G8B8;
    switch (pixels.dwPixelFormat)
    {
    case QVPCPixelFormat_RGB24:
        pitch = pixels.dwWidth * kBytesPerRGB24Pixel;
        break;
    case QVPCPixelFormat_RGB32:
        pitch = pixels.dwWidth * kBytesPerRGB32Pixel;
        format = D3DFMT_X8R8G8B8;
        break;
    case QVPCPixelFormat_ARGB32:
        pitch = pixels.dwWidth * kBytesPerRGB32Pixel;
        format = D3DFMT_A8R8G8B8;
        break;
    }

    const UINT64 length = pixels.bytes.size();
    QV_RETURN_IF_FALSE(length >= pixels.dwWidth * kBytesPerRGB24Pixel, E_INVALIDARG);
    // Rows are packed without padding. A 100 by 50 array in RGB32 has a pitch of 400 and needs
    // 20000 bytes: 20000 / 400 = 50 rows pass, 19999 / 400 = 49 fail. Dividing avoids an overflow
    // of pitch times height, and the test for 0 keeps a width of 0 from dividing by zero.
    QV_RETURN_IF_FALSE(pitch == 0 || length / pitch >= pixels.dwHeight, E_INVALIDARG);
    *pView = {pixels.bytes.data(), pixels.dwWidth, pixels.dwHeight, static_cast<UINT>(pitch), format};
    return S_OK;
}
} // namespace

HRESULT CBitmapMixerD3DWnd::LoadPixels(const PixelArray& pixels)
{
    return CreateFromArray(pixels, pixels.dwPixelFormat == QVPCPixelFormat_ARGB32 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
}

HRESULT CBitmapMixerD3DWnd::LoadPixelsWithColorKey(const PixelArray& pixels, COLORREF clrKey)
{
    QV_RETURN_IF_FAILED(CreateFromArray(pixels, D3DFMT_A8R8G8B8));
    // ARGB32 pixels bring their own alpha, so the key is left out for them.
    return IsColorKeyedFormat(pixels.dwPixelFormat) ? ApplyColorKey(clrKey) : S_OK;
}

HRESULT CBitmapMixerD3DWnd::LoadSurfaceWithColorKey(IDirect3DSurface9* pSurface, COLORREF clrKey)
{
    Destroy();
    D3DSURFACE_DESC description{};
    QV_RETURN_IF_FAILED(pSurface->GetDesc(&description));
    D3DLOCKED_RECT locked{};
    QV_RETURN_IF_FAILED(pSurface->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    // The host's surface stays locked while Create copies from it, and is unlocked on failure too.
    const ScopeExit unlock([&] { pSurface->UnlockRect(); });

    const PixelView pixels{locked.pBits, description.Width, description.Height, static_cast<UINT>(locked.Pitch),
                           description.Format};
    QV_RETURN_IF_FAILED(Create(pixels, D3DFMT_A8R8G8B8));
    return ApplyColorKey(clrKey);
}

HRESULT CBitmapMixerD3DWnd::LoadDeviceContext(HDC hdc)
{
    return CreateFromDeviceContext(hdc, true);
}

HRESULT CBitmapMixerD3DWnd::LoadDeviceContextWithColorKey(HDC hdc, COLORREF clrKey)
{
    QV_RETURN_IF_FAILED(CreateFromDeviceContext(hdc, false));
    return ApplyColorKey(clrKey);
}

HRESULT CBitmapMixerD3DWnd::GetSurface(IDirect3DSurface9** ppSurface) const
{
    QV_RETURN_IF_NULL_OUT(ppSurface);
    // The caller gets a reference of its own, so its surface outlives the next load.
    return m_pSurface.CopyTo(ppSurface);
}

HRESULT CBitmapMixerD3DWnd::CreateFromArray(const PixelArray& pixels, D3DFORMAT surfaceFormat)
{
    Destroy();
    PixelView view{};
    QV_RETURN_IF_FAILED(ViewPixelArray(pixels, &view));
    return Create(view, surfaceFormat);
}

HRESULT CBitmapMixerD3DWnd::CreateFromDeviceContext(HDC hdc, bool bWithAlpha)
{
    Destroy();
    return CaptureDeviceContext(hdc, bWithAlpha,
                                [this](const PixelView& pixels) { return Create(pixels, D3DFMT_A8R8G8B8); });
}

HRESULT CBitmapMixerD3DWnd::Create(const PixelView& pixels, D3DFORMAT surfaceFormat)
{
    // A system class, so that a window which outlives this object or the module calls into neither.
    m_hwnd =
        ::CreateWindowExW(0, L"STATIC", L"Bitmap Mixer Window", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    QV_RETURN_IF_FALSE(m_hwnd != nullptr, E_FAIL);
    // Destroy compares this with the calling thread to choose how the window goes.
    m_dwWindowThreadId = ::GetCurrentThreadId();
    QV_RETURN_IF_FAILED(CreateDevice());

    CComPtr<IDirect3DSurface9> pSurface;
    QV_RETURN_IF_FAILED(m_pDevice->CreateOffscreenPlainSurface(pixels.uiWidth, pixels.uiHeight, surfaceFormat,
                                                               D3DPOOL_SYSTEMMEM, &pSurface, nullptr));
    const RECT rcSource{0, 0, static_cast<LONG>(pixels.uiWidth), static_cast<LONG>(pixels.uiHeight)};
    QV_RETURN_IF_FAILED(
        SystemFunctions::D3DXLoadSurfaceFromMemory(pSurface, pixels.pBits, pixels.format, pixels.uiPitch, rcSource));
    // Set last, so that a failed step leaves GetSurface with null.
    m_pSurface = pSurface;
    return S_OK;
}

HRESULT CBitmapMixerD3DWnd::CreateDevice()
{
    QV_RETURN_IF_FAILED(Direct3DHelper::Direct3DCreate9(&m_pD3D));
    D3DCAPS9 caps{};
    QV_RETURN_IF_FAILED(m_pD3D->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &caps));

    D3DPRESENT_PARAMETERS d3dpp{};
    d3dpp.Windowed = TRUE;
    d3dpp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    // This runs on the host's thread, whose floating-point precision is not ours to lower.
    return QV_LOG_IF_FAILED(m_pD3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_hwnd,
                                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE, &d3dpp,
                                                 &m_pDevice));
}

// Clears the alpha of each pixel whose colour equals the key. It steps in 32-bit pixels, so the
// surface must be A8R8G8B8. A pixel keeps red in bits 16 to 23, while a COLORREF keeps it in the
// lowest byte: 0xFF102030 becomes RGB(0x10, 0x20, 0x30) = 0x00302010, and if that is the key, the
// pixel turns into 0x00102030.
HRESULT CBitmapMixerD3DWnd::ApplyColorKey(COLORREF clrKey)
{
    QV_RETURN_IF_FALSE(m_pSurface != nullptr, E_FAIL);
    D3DSURFACE_DESC description{};
    QV_RETURN_IF_FAILED(m_pSurface->GetDesc(&description));
    D3DLOCKED_RECT locked{};
    QV_RETURN_IF_FAILED(m_pSurface->LockRect(&locked, nullptr, D3DLOCK_DONOTWAIT));

    constexpr D3DCOLOR kColorBits = 0x00FFFFFF;
    const size_t count = locked.Pitch / sizeof(D3DCOLOR) * description.Height;
    for (D3DCOLOR& pixel : std::span(static_cast<D3DCOLOR*>(locked.pBits), count))
    {
        if (RGB(pixel >> 16, pixel >> 8, pixel) == clrKey)
            pixel &= kColorBits;
    }
    return QV_LOG_IF_FAILED(m_pSurface->UnlockRect());
}

void CBitmapMixerD3DWnd::Destroy()
{
    m_pSurface.Release();
    m_pDevice.Release();
    m_pD3D.Release();

    // Hosts call from any thread, but only the creating one can destroy the window, and its end takes the window along.
    const HWND hwnd = std::exchange(m_hwnd, nullptr);
    // A window that died with its thread, or a handle since reused by another thread, fails this
    // comparison and is left alone.
    if (!hwnd || ::GetWindowThreadProcessId(hwnd, nullptr) != m_dwWindowThreadId)
        return;
    // WM_CLOSE makes the window's own thread destroy it, once that thread handles its messages.
    if (m_dwWindowThreadId == ::GetCurrentThreadId())
        ::DestroyWindow(hwnd);
    else
        ::PostMessageW(hwnd, WM_CLOSE, 0, 0);
}
