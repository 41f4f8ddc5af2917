#include "Presentation/ReferenceDevice.h"

#include "Helper/Devices/Direct3DHelper.h"
#include "RuntimeLogger/Log.h"

namespace
{
void MoveOver(HWND hwndHost, HWND hwndReference)
{
    RECT rc{};
    ::GetWindowRect(hwndReference, &rc);
    ::SetWindowPos(hwndHost, HWND_TOP, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOACTIVATE);
}

// The back buffer is never presented.
D3DPRESENT_PARAMETERS PresentParameters(HWND hwndHost, D3DFORMAT backBufferFormat)
{
    D3DPRESENT_PARAMETERS d3dpp = WindowedPresentParameters(hwndHost, 1, 1, backBufferFormat);
    d3dpp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    d3dpp.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return d3dpp;
}
} // namespace

HRESULT CreateReferenceDevice(HWND hwndHost, HWND hwndReference, D3DFORMAT backBufferFormat,
                              const ReferenceDeviceCallTexts& texts, ReferenceDevice* pResult)
{
    MoveOver(hwndHost, hwndReference);

    CComPtr<IDirect3D9Ex> pD3DEx;
    CComPtr<IDirect3D9> pD3D;
    if (SUCCEEDED(Direct3DHelper::Direct3DCreate9Ex(&pD3DEx)))
        QV_RETURN_IF_FAILED_AS("call", texts.pszQueryD3D, pD3DEx.QueryInterface(&pD3D));
    else
        QV_RETURN_IF_FAILED(Direct3DHelper::Direct3DCreate9(&pD3D));

    const HMONITOR hMonitor = ::MonitorFromWindow(hwndReference, MONITOR_DEFAULTTONEAREST);
    UINT uiAdapter = 0;
    QV_RETURN_IF_FAILED(Direct3DHelper::FindAdapterForMonitor(pD3D, hMonitor, &uiAdapter));
    DWORD dwBehavior = 0;
    QV_RETURN_IF_FAILED(GetDeviceBehavior(pD3D, uiAdapter, texts.pszDeviceCaps, &dwBehavior));

    D3DPRESENT_PARAMETERS d3dpp = PresentParameters(hwndHost, backBufferFormat);
    CComPtr<IDirect3DDevice9> pD3DDevice;
    if (pD3DEx)
    {
        CComPtr<IDirect3DDevice9Ex> pD3DDeviceEx;
        QV_RETURN_IF_FAILED_AS(
            "call", texts.pszCreateDeviceEx,
            pD3DEx->CreateDeviceEx(uiAdapter, D3DDEVTYPE_HAL, hwndHost, dwBehavior, &d3dpp, nullptr, &pD3DDeviceEx));
        QV_RETURN_IF_FAILED_AS("call", texts.pszQueryDevice, pD3DDeviceEx.QueryInterface(&pD3DDevice));
    }
    else
    {
        QV_RETURN_IF_FAILED_AS(
            "call", texts.pszCreateDevice,
            pD3D->CreateDevice(uiAdapter, D3DDEVTYPE_HAL, hwndHost, dwBehavior, &d3dpp, &pD3DDevice));
    }

    *pResult = {pD3D, pD3DDevice};
    return S_OK;
}

HRESULT CreateHostRenderTarget(IDirect3DDevice9* pDevice, UINT uiWidth, UINT uiHeight, bool bMustLock,
                               const char* pszCallText, IDirect3DSurface9** ppSurface)
{
    const BOOL bLockable = bMustLock || !CComQIPtr<IDirect3DDevice9Ex>(pDevice);
    return QV_LOG_IF_FAILED_AS("call", pszCallText,
                               pDevice->CreateRenderTarget(uiWidth, uiHeight, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0,
                                                           bLockable, ppSurface, nullptr));
}

HRESULT GetDeviceBehavior(IDirect3D9* pD3D, UINT uiAdapter, const char* pszCapsCallText, DWORD* pdwBehavior)
{
    D3DCAPS9 caps{};
    QV_RETURN_IF_FAILED_AS("call", pszCapsCallText, pD3D->GetDeviceCaps(uiAdapter, D3DDEVTYPE_HAL, &caps));
    const DWORD dwVertexProcessing = caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT
                                         ? D3DCREATE_HARDWARE_VERTEXPROCESSING
                                         : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    *pdwBehavior = dwVertexProcessing | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE;
    return S_OK;
}

D3DPRESENT_PARAMETERS WindowedPresentParameters(HWND hwnd, UINT uiWidth, UINT uiHeight, D3DFORMAT format)
{
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferWidth = uiWidth;
    parameters.BackBufferHeight = uiHeight;
    parameters.BackBufferFormat = format;
    parameters.SwapEffect = D3DSWAPEFFECT_COPY;
    parameters.hDeviceWindow = hwnd;
    parameters.Windowed = TRUE;
    parameters.Flags = D3DPRESENTFLAG_VIDEO;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    return parameters;
}
