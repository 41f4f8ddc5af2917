/*
 * Creates one Direct3D 9Ex device, shares it through a device manager, and builds video samples as
 * back buffers of additional swap chains. CreateD3DDevice runs at start, for a new video window
 * and after a device loss; each time it hands the new device to the same manager.
 * CreateVideoSamples then needs both a window and a device. Presenting goes the opposite way, from
 * a sample to its surface, from there to the containing swap chain, and into the target window.
 * Target and repaint surface are shared between threads and are therefore copied under
 * m_ObjectLock before use.
 */
#include "Presentation/Evr/D3DPresentEngine.h"

#include "Helper/Devices/Direct3DHelper.h"
#include "Presentation/Evr/MediaTypeBuilder.h"
#include "Presentation/Evr/VideoSamples.h"
#include "Presentation/ReferenceDevice.h"
#include "Presentation/SystemFunctions.h"

#include <algorithm>

namespace
{
// The depth of the pool: with three samples out in the mixer, the scheduler or the stepper, no
// further frame can be mixed until one comes back.
constexpr int kSampleCount = 3;
} // namespace

// Both objects must exist before CreateD3DDevice, which otherwise refuses with
// MF_E_NOT_INITIALIZED. No window is set yet, so the adapter falls to D3DADAPTER_DEFAULT.
HRESULT CD3DPresentEngine::Initialize()
{
    QV_LOG_INFO(L"");
    QV_RETURN_IF_FAILED(SystemFunctions::Direct3DCreate9Ex(&m_pD3D9));
    QV_RETURN_IF_FAILED(SystemFunctions::DXVA2CreateDirect3DDeviceManager9(&m_DeviceResetToken, &m_pDeviceManager));
    return QV_LOG_IF_FAILED(CreateD3DDevice());
}

HRESULT CD3DPresentEngine::CreateD3DDevice()
{
    QV_LOG_INFO(L"");
    QV_RETURN_IF_FALSE(m_pD3D9 && m_pDeviceManager, MF_E_NOT_INITIALIZED);
    // If a later step fails before the device is created, m_pDevice stays null. CheckDeviceState
    // treats that as a lost device and tries again, while CreateVideoSamples refuses with
    // MF_E_INVALIDREQUEST.
    m_pDevice.Release();

    UINT uiAdapter = D3DADAPTER_DEFAULT;
    if (const HWND hwnd = VideoWindow())
    {
        const HMONITOR hMonitor = ::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST);
        QV_RETURN_IF_FAILED(Direct3DHelper::FindAdapterForMonitor(m_pD3D9, hMonitor, &uiAdapter));
        QV_RETURN_IF_FALSE(uiAdapter != Direct3DHelper::kNoAdapter, E_FAIL);
    }
    DWORD dwBehavior = 0;
    QV_RETURN_IF_FAILED(
        GetDeviceBehavior(m_pD3D9, uiAdapter, "m_pD3D9->GetDeviceCaps(uiAdapter, D3DDEVTYPE_HAL, &caps)", &dwBehavior));

    // The device's own swap chain is never presented; each sample has one in the video window.
    const HWND hwndDesktop = ::GetDesktopWindow();
    // One pixel is enough, because this back buffer serves DrawToOwnSwapChain and no video frame.
    D3DPRESENT_PARAMETERS parameters = WindowedPresentParameters(hwndDesktop, 1, 1, D3DFMT_UNKNOWN);
    QV_RETURN_IF_FAILED(m_pD3D9->CreateDeviceEx(uiAdapter, D3DDEVTYPE_HAL, hwndDesktop,
                                                dwBehavior | D3DCREATE_NOWINDOWCHANGES, &parameters, nullptr,
                                                &m_pDevice));
    // Read again for each device, since RefreshRate must follow the window to another adapter; the
    // presenter's fastest playback rate depends on it.
    QV_RETURN_IF_FAILED(m_pD3D9->GetAdapterDisplayMode(uiAdapter, &m_DisplayMode));
    // The manager outlives its devices. After ResetDevice, handles that the mixer opened on the
    // former device become invalid, which is how it learns to open new ones.
    return QV_LOG_IF_FAILED(m_pDeviceManager->ResetDevice(m_pDevice, m_DeviceResetToken));
}

// The service GUID is ignored here because the presenter has checked it already. A failure is no
// dead end for the caller, which then queries its own interfaces.
HRESULT CD3DPresentEngine::GetService(REFGUID, REFIID riid, void** ppvObject) const
{
    if (riid != __uuidof(IDirect3DDeviceManager9) || !m_pDeviceManager)
        return MF_E_UNSUPPORTED_SERVICE;
    return m_pDeviceManager->QueryInterface(riid, ppvObject);
}

HRESULT CD3DPresentEngine::CheckFormat(D3DFORMAT format) const
{
    QV_LOG_INFO(L"");
    return EVRHelper::CheckBackBufferFormat(m_pD3D9, m_pDevice, format);
}

HRESULT CD3DPresentEngine::CheckDeviceState(DeviceState* pState)
{
    QV_LOG_INFO(L"");
    *pState = DeviceState_OK;

    // A device that could not be created is tried again like a lost one.
    const HRESULT hr = m_pDevice ? m_pDevice->CheckDeviceState(VideoWindow()) : D3DERR_DEVICELOST;
    // The HRESULT decides whether the frame may be scheduled, and pState tells what happened to
    // the device, so a caller has to look at both.
    switch (hr)
    {
    // E_INVALIDARG is a failure code, and passing it on would make DeliverSample raise
    // EC_ERRORABORT merely because the window was destroyed. The two others are success codes and
    // end in the same plain S_OK.
    case S_PRESENT_MODE_CHANGED:
    case S_PRESENT_OCCLUDED:
    case E_INVALIDARG: // The window is gone.
        return S_OK;
    case D3DERR_DEVICELOST:
    case D3DERR_DEVICEHUNG:
        // The state becomes Reset after a successful creation. If that fails, the error is
        // returned with the state still at DeviceState_OK.
        QV_RETURN_IF_FAILED(CreateD3DDevice());
        *pState = DeviceState_Reset;
        return S_OK;
    case D3DERR_DEVICEREMOVED:
        *pState = DeviceState_Removed;
        return hr;
    default:
        return hr;
    }
}

// The old rectangle is kept but clipped against the new window. The device is made anew because
// the window may be on a monitor of another adapter.
HRESULT CD3DPresentEngine::SetVideoWindow(HWND hwnd)
{
    QV_LOG_INFO(L"hWnd = 0x%08X", HandleToULong(hwnd));
    SetClippedTarget({hwnd, DestinationRect()});
    return QV_LOG_IF_FAILED(CreateD3DDevice());
}

// The comparison is with the clipped rectangle. In a client area of 800 by 600, a request for (0,
// 0, 1000, 700) is stored as (0, 0, 800, 600). The same request then differs again and is clipped
// anew, so it picks up a window that has grown meanwhile.
HRESULT CD3DPresentEngine::SetDestinationRect(const RECT& rcDest)
{
    QV_LOG_INFO(L"");
    const PresentTarget target = Target();
    if (!::EqualRect(&rcDest, &target.rcDest))
        SetClippedTarget({target.hwnd, rcDest});
    return S_OK;
}

// Returns window and rectangle as one copy, so that a reader cannot pair a new window with an old
// rectangle.
CD3DPresentEngine::PresentTarget CD3DPresentEngine::Target() const
{
    const std::scoped_lock lock(m_ObjectLock);
    return m_target;
}

// The client area is measured before the lock is taken, in keeping with the rule that m_ObjectLock
// is not held over a call. Without a window the rectangle is stored unclipped; left and top are
// not altered in either case.
void CD3DPresentEngine::SetClippedTarget(PresentTarget target)
{
    if (target.hwnd)
    {
        RECT rcClient{};
        ::GetClientRect(target.hwnd, &rcClient);
        target.rcDest.right = std::min(target.rcDest.right, rcClient.right);
        target.rcDest.bottom = std::min(target.rcDest.bottom, rcClient.bottom);
    }
    const std::scoped_lock lock(m_ObjectLock);
    m_target = target;
}

CComPtr<IDirect3DSurface9> CD3DPresentEngine::RepaintSurface() const
{
    const std::scoped_lock lock(m_ObjectLock);
    return m_pRepaintSurface;
}

void CD3DPresentEngine::SetRepaintSurface(CComPtr<IDirect3DSurface9> pSurface)
{
    const std::scoped_lock lock(m_ObjectLock);
    // After the swap the parameter holds the former surface. It is destroyed after the lock, so a
    // final release of that surface does not run under m_ObjectLock.
    std::swap(m_pRepaintSurface, pSurface);
}

void CD3DPresentEngine::ReleaseResources()
{
    QV_LOG_INFO(L"");
    // The result is ignored, because the repaint surface has to be let go even when the device can
    // no longer draw. Its reference would otherwise keep a back buffer of the old samples alive.
    DrawToOwnSwapChain();
    SetRepaintSurface(nullptr);
}

// Wine's Direct3D does the device's own work in the context of the swap chain that it drew with last. Where that swap
// chain was one of the samples' and is gone, the device's final release now and then crashed in that context (on
// Wine 10, mostly in 32 bits), even after every thread of ours had ended. Drawing once into the device's own swap
// chain before the samples' swap chains are released leaves the device on one that lives as long as it does. Making
// that back buffer the render target alone did not do it.
HRESULT CD3DPresentEngine::DrawToOwnSwapChain() const
{
    if (!m_pDevice)
        return S_FALSE;
    CComPtr<IDirect3DSurface9> pBackBuffer;
    QV_RETURN_IF_FAILED(m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pBackBuffer));
    return QV_LOG_IF_FAILED(m_pDevice->ColorFill(pBackBuffer, nullptr, D3DCOLOR_XRGB(0, 0, 0)));
}

// Appends to the list. If one sample fails, those made before it remain in the list, and the
// caller has to drop them.
HRESULT CD3DPresentEngine::CreateVideoSamples(IMFMediaType* pType, EVRHelper::SampleList& samples)
{
    QV_LOG_INFO(L"");
    QV_RETURN_IF_FALSE(VideoWindow() && m_pDevice, MF_E_INVALIDREQUEST);
    QV_RETURN_IF_FALSE(pType, MF_E_UNEXPECTED);
    ReleaseResources();

    D3DPRESENT_PARAMETERS parameters{};
    QV_RETURN_IF_FAILED(GetSwapChainPresentParameters(pType, &parameters));
    // Clips the stored rectangle once more, as the window may have been resized since it was set.
    SetClippedTarget(Target());

    for (int i = 0; i < kSampleCount; ++i)
    {
        CComPtr<IMFSample> pSample;
        QV_RETURN_IF_FAILED(CreateD3DSample(parameters, &pSample));
        samples.push_back(pSample);
    }
    return S_OK;
}

HRESULT CD3DPresentEngine::GetSwapChainPresentParameters(IMFMediaType* pType, D3DPRESENT_PARAMETERS* pParameters) const
{
    QV_LOG_INFO(L"");
    EVRHelper::CVideoTypeBuilder type;
    QV_RETURN_IF_FAILED(EVRHelper::CVideoTypeBuilder::Create(pType, &type));
    UINT32 uiWidth = 0;
    UINT32 uiHeight = 0;
    QV_RETURN_IF_FAILED(type.GetFrameDimensions(&uiWidth, &uiHeight));
    DWORD dwFourCC = 0;
    // For uncompressed formats the first field of the subtype GUID is the D3DFORMAT number, hence
    // the cast below. RGB32, for instance, carries 22, which is D3DFMT_X8R8G8B8.
    QV_RETURN_IF_FAILED(type.GetFourCC(&dwFourCC));
    *pParameters = WindowedPresentParameters(VideoWindow(), uiWidth, uiHeight, static_cast<D3DFORMAT>(dwFourCC));

    D3DDEVICE_CREATION_PARAMETERS creation{};
    QV_RETURN_IF_FAILED(m_pDevice->GetCreationParameters(&creation));
    if (creation.DeviceType != D3DDEVTYPE_HAL)
        pParameters->Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return S_OK;
}

HRESULT CD3DPresentEngine::CreateD3DSample(D3DPRESENT_PARAMETERS parameters, IMFSample** ppSample) const
{
    QV_LOG_INFO(L"");
    CComPtr<IDirect3DSwapChain9> pSwapChain;
    QV_RETURN_IF_FAILED(m_pDevice->CreateAdditionalSwapChain(&parameters, &pSwapChain));
    CComPtr<IDirect3DSurface9> pSurface;
    QV_RETURN_IF_FAILED(pSwapChain->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &pSurface));

    CComPtr<IMFSample> pSample;
    QV_RETURN_IF_FAILED(EVRHelper::CreateBlackSample(m_pDevice, pSurface, &pSample));
    // The attribute ties the swap chain to the sample. Mixing a frame drops it, so FillSample
    // saves it and puts it back.
    QV_RETURN_IF_FAILED(pSample->SetUnknown(MFSamplePresenter_SampleSwapChain, pSwapChain));
    return pSample.CopyTo(ppSample);
}

// A null sample means "show the last frame again", as Flush requests when stopped. The target time
// is not used; by the time of this call the scheduler has done the waiting.
HRESULT CD3DPresentEngine::PresentSample(IMFSample* pSample, LONGLONG)
{
    QV_LOG_INFO(L"");
    CComPtr<IDirect3DSurface9> pSurface;
    if (pSample)
        QV_RETURN_IF_FAILED(EVRHelper::GetSampleSurface(pSample, &pSurface));
    else
        pSurface = RepaintSurface();

    if (!pSurface)
    {
        PaintFrameWithGDI();
        return S_OK;
    }

    const HRESULT hr = PresentSwapChain(pSurface);
    // Remembered even if presenting failed, so that a later null sample can try the same picture
    // again.
    SetRepaintSurface(pSurface);
    if (hr != D3DERR_DEVICELOST && hr != D3DERR_DEVICENOTRESET && hr != D3DERR_DEVICEHUNG)
        return hr;
    PaintFrameWithGDI();
    return S_OK;
}

HRESULT CD3DPresentEngine::PresentSwapChain(IDirect3DSurface9* pSurface) const
{
    CComPtr<IDirect3DSwapChain9> pSwapChain;
    QV_RETURN_IF_FAILED(pSurface->GetContainer(IID_PPV_ARGS(&pSwapChain)));
    const PresentTarget target = Target();
    QV_RETURN_IF_FALSE(target.hwnd, MF_E_INVALIDREQUEST);
    // The null source takes the whole back buffer, and the window passed here overrides the one
    // that the swap chain was created with.
    return QV_LOG_IF_FAILED(pSwapChain->Present(nullptr, &target.rcDest, target.hwnd, nullptr, 0));
}

// Uses GDI, which needs no Direct3D device and therefore still works while that is lost.
void CD3DPresentEngine::PaintFrameWithGDI() const
{
    QV_LOG_INFO(L"");
    const PresentTarget target = Target();
    if (!target.hwnd)
        return; // The device context of no window is the screen's.

    if (const HDC hdc = ::GetDC(target.hwnd))
    {
        ::FillRect(hdc, &target.rcDest, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::ReleaseDC(target.hwnd, hdc);
    }
}
