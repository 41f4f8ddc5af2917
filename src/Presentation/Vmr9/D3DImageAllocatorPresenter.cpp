#include "Presentation/Vmr9/D3DImageAllocatorPresenter.h"

#include "Presentation/GeometryText.h"
#include "Presentation/VideoGeometry.h"

namespace
{
bool IsLost(IDirect3DDevice9* pDevice)
{
    const HRESULT hr = pDevice->TestCooperativeLevel();
    return hr == D3DERR_DEVICELOST || hr == D3DERR_DEVICENOTRESET;
}

// A mixing renderer draws into the surface. One that does not mix has the decoded frames copied into it as they are.
bool IsWrittenDirectly(const VMR9AllocationInfo& allocation)
{
    constexpr DWORD kPlainSurface = VMR9AllocFlag_TextureSurface | VMR9AllocFlag_OffscreenSurface;
    return (allocation.dwFlags & kPlainSurface) && !(allocation.dwFlags & VMR9AllocFlag_3DRenderTarget);
}

void ZeroGiven(std::initializer_list<LONG*> values)
{
    for (LONG* pValue : values)
    {
        if (pValue)
            *pValue = 0;
    }
}

// clang-format off
constexpr ReferenceDeviceCallTexts kDeviceCallTexts{
    "pD3D9Ex.QueryInterface(&pD3D9)",
    "pD3D9->GetDeviceCaps(uiAdapter, D3DDEVTYPE_HAL, &caps)",
    "pD3D9Ex->CreateDeviceEx(uiAdapter, D3DDEVTYPE_HAL, m_helperWindowD3D.GetHWND(), dwVertexProcessing | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE, &d3dpp, NULL, &pD3D9DevEx)",
    "pD3D9DevEx.QueryInterface(&pD3D9Dev)",
    "pD3D9->CreateDevice(uiAdapter, D3DDEVTYPE_HAL, m_helperWindowD3D.GetHWND(), dwVertexProcessing | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE, &d3dpp, &pD3D9Dev)",
};
// clang-format on

HRESULT HandOutSize(LONG lWidth, LONG lHeight, LONG* lpWidth, LONG* lpHeight)
{
    ZeroGiven({lpWidth, lpHeight});
    QV_RETURN_IF_NULL_OUT(lpWidth);
    QV_RETURN_IF_NULL_OUT(lpHeight);
    QV_LOG_OUT_PARAMETER(lpWidth);
    QV_LOG_OUT_PARAMETER(lpHeight);
    *lpWidth = lWidth;
    *lpHeight = lHeight;
    return S_OK;
}
} // namespace

std::wstring CD3DImageAllocatorPresenter::AspectRatioModeConverter::ToString(DWORD dwMode)
{
    switch (dwMode)
    {
    case VMR9ARMode_None:
        return L"VMR9ARMode_None";
    case VMR9ARMode_LetterBox:
        return L"VMR9ARMode_LetterBox";
    default:
        return FormatToWString(L"<invalid aspect ratio mode 0x%X>", dwMode);
    }
}

HRESULT CD3DImageAllocatorPresenter::CreateAllocatorPresenter(HWND hwnd, const RenderingCallback& func,
                                                              CD3DImageAllocatorPresenter** ppPresenter)
try
{
    QV_RETURN_IF_NULL_OUT(ppPresenter);
    *ppPresenter = nullptr;

    CComPtr<CD3DImageAllocatorPresenter> pObj;
    QV_RETURN_IF_FAILED_AS("call", "CComUtils::CreateComObject(&pObj)", CreateComObject(&pObj));
    QV_RETURN_IF_FAILED(pObj->Initialize(hwnd, func));
    *ppPresenter = pObj.Detach();
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CD3DImageAllocatorPresenter::FinalConstruct()
{
    QV_RETURN_IF_FALSE(m_helperWindowD3D.Create(), E_FAIL);
    return QV_LOG_IF_FAILED(::CoCreateFreeThreadedMarshaler(GetControllingUnknown(), &m_pUnkMarshaler));
}

void CD3DImageAllocatorPresenter::FinalRelease()
{
    DeleteSurfaces();
    m_pD3DDev.Release();
    m_pD3D.Release();
    m_helperWindowD3D.Destroy();
}

HRESULT CD3DImageAllocatorPresenter::Initialize(HWND hwnd, const RenderingCallback& func)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"Initialize");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_UNLESS(func, E_INVALIDARG, "func != NULL is false");

    m_funcCallback = func;
    m_hwndReference = hwnd ? hwnd : m_helperWindowD3D.GetHWND();
    m_hDeviceMonitor = ::MonitorFromWindow(m_hwndReference, MONITOR_DEFAULTTONEAREST);
    return S_OK;
}

HRESULT CD3DImageAllocatorPresenter::BeginFlush()
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_LOG_TRACE(L"BeginFlush");
    ++m_lFlushCount;
    return S_OK;
}

HRESULT CD3DImageAllocatorPresenter::EndFlush()
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_LOG_TRACE(L"EndFlush");
    if (m_lFlushCount < 1)
        QV_LOG_SEVERE(L"EndFlush called without mathing BeginFlush");
    else
        --m_lFlushCount;
    return S_OK;
}

HRESULT CD3DImageAllocatorPresenter::UpdateReferenceWindow(HWND hwnd)
{
    QV_LOG_INFO(L"UpdateReferenceWindow ( %s )", QVRuntimeLogger::DefaultStringConverter::ToString(hwnd));
    const std::scoped_lock lock(m_csObjectLock);
    m_hwndReference = hwnd;
    return S_OK;
}

HRESULT CD3DImageAllocatorPresenter::UpdateReferenceResolution(SIZE size)
{
    QV_LOG_INFO(L"UpdateReferenceResolution ( %s )", GeometryConverter::ToString(size));
    const std::scoped_lock lock(m_csObjectLock);
    m_sizeReferenceResolution = size;
    m_sizeTarget = size;
    return S_OK;
}

HRESULT CD3DImageAllocatorPresenter::UpdateDevice(bool bChange)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"UpdateDevice ( %s )", bChange ? L"Change" : L"Set");
    std::unique_lock lock(m_csObjectLock);
    QV_RETURN_IF_FALSE(m_hwndReference != NULL, E_UNEXPECTED);
    QV_RETURN_IF_FALSE(m_pVMRSurfaceAllocatorNotify != NULL, E_UNEXPECTED);

    ReferenceDevice device;
    QV_RETURN_IF_FAILED(CreateReferenceDevice(m_helperWindowD3D.GetHWND(), m_hwndReference, D3DFMT_X8R8G8B8,
                                              kDeviceCallTexts, &device));
    const HMONITOR hMonitor = ::MonitorFromWindow(m_hwndReference, MONITOR_DEFAULTTONEAREST);
    const CComPtr<IVMRSurfaceAllocatorNotify9> pNotify = m_pVMRSurfaceAllocatorNotify;

    // The renderer asks for its new surface while it is told of the device, so the device must be in place by then.
    IDirect3DDevice9* const pD3D9Dev = device.pDevice;
    const ReferenceDevice previous{std::exchange(m_pD3D, device.pD3D), std::exchange(m_pD3DDev, device.pDevice)};
    lock.unlock();
    const HRESULT hr = bChange ? QV_LOG_IF_FAILED(pNotify->ChangeD3DDevice(pD3D9Dev, hMonitor))
                               : QV_LOG_IF_FAILED(pNotify->SetD3DDevice(pD3D9Dev, hMonitor));
    lock.lock();
    if (FAILED(hr))
    {
        m_pD3D = previous.pD3D;
        m_pD3DDev = previous.pDevice;
    }
    return hr;
}

void CD3DImageAllocatorPresenter::DeleteSurfaces()
{
    QV_PROFILE_METHOD();
    const std::scoped_lock lock(m_csObjectLock);
    m_pRenderTarget.Release();
}

HRESULT CD3DImageAllocatorPresenter::CheckDeviceExists()
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_NULL(m_pD3DDev);
    return S_OK;
}

// Outside our lock, because the renderer holds its own while it presents.
void CD3DImageAllocatorPresenter::NotifyRenderer(LONG lEventCode)
{
    std::unique_lock lock(m_csObjectLock);
    const CComPtr<IVMRSurfaceAllocatorNotify9> pNotify = m_pVMRSurfaceAllocatorNotify;
    lock.unlock();
    if (pNotify)
        pNotify->NotifyEvent(lEventCode, 0, 0);
}

VMR9AllocationInfo CD3DImageAllocatorPresenter::Allocation()
{
    const std::scoped_lock lock(m_csObjectLock);
    return m_allocation;
}

STDMETHODIMP CD3DImageAllocatorPresenter::InitializeDevice(DWORD_PTR, VMR9AllocationInfo* lpAllocInfo,
                                                           DWORD* lpNumBuffers)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"InitializeDevice");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_NULL(lpAllocInfo);
    QV_RETURN_IF_NULL(lpNumBuffers);
    QV_RETURN_IF_NULL(m_pD3DDev);

    // Refusing makes the renderer go on to a format that the host's surface can hold.
    const bool bDirect = IsWrittenDirectly(*lpAllocInfo);
    QV_RETURN_IF_FALSE(!bDirect || lpAllocInfo->Format == D3DFMT_X8R8G8B8, D3DERR_WRONGTEXTUREFORMAT);

    *lpNumBuffers = 1;
    m_allocation = *lpAllocInfo;
    const SIZE sizeAllocation{static_cast<LONG>(m_allocation.dwWidth), static_cast<LONG>(m_allocation.dwHeight)};
    m_sizeTarget = HasArea(m_sizeReferenceResolution) ? m_sizeReferenceResolution : sizeAllocation;

    D3DCAPS9 d3dcaps{};
    // clang-format off
    QV_RETURN_IF_FAILED(m_pD3DDev->GetDeviceCaps( &d3dcaps ));
    // clang-format on
    DeleteSurfaces();
    return CreateHostRenderTarget(m_pD3DDev, m_allocation.dwWidth, m_allocation.dwHeight, bDirect,
                                  "m_pD3DDev->CreateRenderTarget( dwWidth , dwHeight , D3DFMT_X8R8G8B8 , "
                                  "D3DMULTISAMPLE_NONE , 0 , m_pD3DDevEx != NULL ? FALSE : TRUE , &pSurface , NULL)",
                                  &m_pRenderTarget);
}

STDMETHODIMP CD3DImageAllocatorPresenter::TerminateDevice(DWORD_PTR)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"TerminateDevice");
    DeleteSurfaces();
    return S_OK;
}

STDMETHODIMP CD3DImageAllocatorPresenter::GetSurface(DWORD_PTR, DWORD SurfaceIndex, DWORD,
                                                     IDirect3DSurface9** lplpSurface)
{
    QV_PROFILE_METHOD();
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_NULL_OUT(lplpSurface);
    *lplpSurface = nullptr;
    QV_RETURN_IF_NULL(m_pD3DDev);
    QV_RETURN_IF_FALSE(SurfaceIndex == 0 && m_pRenderTarget, E_INVALIDARG);
    return m_pRenderTarget.CopyTo(lplpSurface);
}

// A device that cannot be made shows later, when InitializeDevice fails.
STDMETHODIMP CD3DImageAllocatorPresenter::AdviseNotify(IVMRSurfaceAllocatorNotify9* lpIVMRSurfAllocNotify)
try
{
    QV_PROFILE_METHOD();
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_NULL(lpIVMRSurfAllocNotify);

    m_pVMRSurfaceAllocatorNotify = lpIVMRSurfAllocNotify;
    QV_LOG_IF_FAILED(m_pVMRSurfaceAllocatorNotify->AdviseSurfaceAllocator(0, this));
    QV_LOG_IF_FAILED(UpdateDevice(false));
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CD3DImageAllocatorPresenter::StartPresenting(DWORD_PTR)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"StartPresenting");
    return CheckDeviceExists();
}

STDMETHODIMP CD3DImageAllocatorPresenter::StopPresenting(DWORD_PTR)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"StopPresenting");
    return CheckDeviceExists();
}

STDMETHODIMP CD3DImageAllocatorPresenter::PresentImage(DWORD_PTR, VMR9PresentationInfo* pPresentationInfo)
try
{
    QV_PROFILE_METHOD();
    const std::scoped_lock lock(m_csObjectLock);
    QV_LOG_INFO(L"PresentImage");
    QV_RETURN_IF_NULL(m_pD3DDev);
    QV_RETURN_IF_NULL(pPresentationInfo);

    if (m_lFlushCount > 0)
    {
        QV_LOG_TRACE(L"Dropping frame due to flushing");
        return S_OK;
    }
    if (IsLost(m_pD3DDev))
        return S_OK; // Until RepaintVideo replaces the device.

    QV_PROFILE_SCOPE(L"VMR9: Executing Presentation callback");
    return QV_LOG_IF_FAILED(m_funcCallback(pPresentationInfo->lpSurf));
}
QV_CATCH_RETURN()

STDMETHODIMP CD3DImageAllocatorPresenter::GetNativeVideoSize(LONG* lpWidth, LONG* lpHeight, LONG* lpARWidth,
                                                             LONG* lpARHeight)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"GetNativeVideoSize ( ... )");
    ZeroGiven({lpWidth, lpHeight, lpARWidth, lpARHeight});
    QV_RETURN_IF_NULL_OUT(lpWidth);
    QV_RETURN_IF_NULL_OUT(lpHeight);
    QV_RETURN_IF_NULL_OUT(lpARWidth);
    QV_RETURN_IF_NULL_OUT(lpARHeight);
    QV_LOG_OUT_PARAMETER(lpARWidth);
    QV_LOG_OUT_PARAMETER(lpARHeight);

    const VMR9AllocationInfo allocation = Allocation();
    *lpARWidth = allocation.szAspectRatio.cx;
    *lpARHeight = allocation.szAspectRatio.cy;
    return HandOutSize(allocation.szNativeSize.cx, allocation.szNativeSize.cy, lpWidth, lpHeight);
}

STDMETHODIMP CD3DImageAllocatorPresenter::GetMinIdealVideoSize(LONG* lpWidth, LONG* lpHeight)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"GetMinIdealVideoSize ( ... )");
    const VMR9AllocationInfo allocation = Allocation();
    return HandOutSize(allocation.dwWidth / 2, allocation.dwHeight / 2, lpWidth, lpHeight);
}

STDMETHODIMP CD3DImageAllocatorPresenter::GetMaxIdealVideoSize(LONG* lpWidth, LONG* lpHeight)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"GetMaxIdealVideoSize ( ... )");
    const VMR9AllocationInfo allocation = Allocation();
    return HandOutSize(allocation.dwWidth * 2, allocation.dwHeight * 2, lpWidth, lpHeight);
}

STDMETHODIMP CD3DImageAllocatorPresenter::GetVideoPosition(RECT* lpSRCRect, RECT* lpDSTRect)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"GetVideoPosition ( ... )");
    QV_LOG_OUT_PARAMETER(lpSRCRect, GeometryConverter);
    QV_LOG_OUT_PARAMETER(lpDSTRect, GeometryConverter);
    const std::scoped_lock lock(m_csObjectLock);

    if (lpSRCRect)
        *lpSRCRect = {0, 0, m_allocation.szNativeSize.cx, m_allocation.szNativeSize.cy};
    if (!lpDSTRect)
        return S_OK;

    if (!HasArea(m_sizeTarget))
        *lpDSTRect = {};
    else if (m_dwAspectRatioMode.Get() == VMR9ARMode_None)
        *lpDSTRect = {0, 0, m_sizeTarget.cx, m_sizeTarget.cy};
    else
        *lpDSTRect = Letterbox(m_sizeTarget, m_allocation.szAspectRatio.cx, m_allocation.szAspectRatio.cy);
    return S_OK;
}

STDMETHODIMP CD3DImageAllocatorPresenter::GetAspectRatioMode(DWORD* lpAspectRatioMode)
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL_OUT(lpAspectRatioMode);
    const std::scoped_lock lock(m_csObjectLock);
    *lpAspectRatioMode = m_dwAspectRatioMode;
    return S_OK;
}

STDMETHODIMP CD3DImageAllocatorPresenter::SetAspectRatioMode(DWORD AspectRatioMode)
{
    QV_PROFILE_METHOD();
    const std::scoped_lock lock(m_csObjectLock);
    m_dwAspectRatioMode = AspectRatioMode;
    return S_OK;
}

STDMETHODIMP CD3DImageAllocatorPresenter::RepaintVideo(HWND, HDC)
try
{
    QV_PROFILE_METHOD();
    std::unique_lock lock(m_csObjectLock);
    const HMONITOR hMonitor = ::MonitorFromWindow(m_hwndReference, MONITOR_DEFAULTTONEAREST);
    const bool bMoved = std::exchange(m_hDeviceMonitor, hMonitor) != hMonitor;
    const bool bNeedsDevice = bMoved || !m_pD3DDev || IsLost(m_pD3DDev);
    lock.unlock();

    if (bNeedsDevice)
        QV_LOG_IF_FAILED(UpdateDevice(true));
    NotifyRenderer(EC_REPAINT);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CD3DImageAllocatorPresenter::DisplayModeChanged()
{
    QV_PROFILE_METHOD();
    NotifyRenderer(EC_DISPLAY_CHANGED);
    return S_OK;
}
