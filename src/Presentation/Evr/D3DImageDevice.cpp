#include "Presentation/Evr/D3DImageDevice.h"

#include "Helper/Devices/Direct3DHelper.h"
#include "Presentation/Evr/VideoSamples.h"
#include "Presentation/SystemFunctions.h"

namespace
{
// clang-format off
constexpr ReferenceDeviceCallTexts kDeviceCallTexts{
    "pD3DEx.QueryInterface(&pD3D)",
    "pD3D->GetDeviceCaps(uiAdapter, D3DDEVTYPE_HAL, &caps)",
    "pD3DEx->CreateDeviceEx( uiAdapter , D3DDEVTYPE_HAL , m_helperWindowD3D.GetHWND() , dwVertexProcessing | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE , &d3dpp , NULL , &pD3DDeviceEx )",
    "pD3DDeviceEx.QueryInterface(&pD3DDevice)",
    "pD3D->CreateDevice( uiAdapter , D3DDEVTYPE_HAL , m_helperWindowD3D.GetHWND() , dwVertexProcessing | D3DCREATE_MULTITHREADED | D3DCREATE_FPU_PRESERVE , &d3dpp , &pD3DDevice )",
};
// clang-format on
} // namespace

CD3DImageDevice::~CD3DImageDevice()
{
    CloseDeviceHandle();
}

HRESULT CD3DImageDevice::Initialize(HWND hwndReference)
{
    m_hwndReference = hwndReference;
    QV_RETURN_IF_FAILED_AS(
        "call", "::DXVA2CreateDirect3DDeviceManager9(&m_uiD3DDeviceManagerDeviceResetToken, &m_pD3DDeviceManager)",
        SystemFunctions::DXVA2CreateDirect3DDeviceManager9(&m_uiD3DDeviceManagerDeviceResetToken,
                                                           &m_pD3DDeviceManager));
    return QV_LOG_IF_FAILED(UpdateD3DDevice());
}

HRESULT CD3DImageDevice::CheckExists() const
{
    QV_RETURN_UNLESS(m_pD3D, E_UNEXPECTED, "pointer m_pD3D is null");
    return S_OK;
}

HRESULT CD3DImageDevice::UpdateD3DDevice()
{
    QV_LOG_INFO(L"UpdateD3DDevice");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(m_pD3DDeviceManager);

    ReferenceDevice device;
    QV_RETURN_IF_FAILED(
        CreateReferenceDevice(m_helperWindowD3D.GetHWND(), m_hwndReference, D3DFMT_UNKNOWN, kDeviceCallTexts, &device));
    CloseDeviceHandle();
    QV_RETURN_IF_FAILED_AS("call", "m_pD3DDeviceManager->ResetDevice(pD3DDevice, m_uiD3DDeviceManagerDeviceResetToken)",
                           m_pD3DDeviceManager->ResetDevice(device.pDevice, m_uiD3DDeviceManagerDeviceResetToken));
    QV_RETURN_IF_FAILED(m_pD3DDeviceManager->OpenDeviceHandle(&m_hDeviceHandle));
    m_pD3D = device.pD3D;
    return S_OK;
}

void CD3DImageDevice::CloseDeviceHandle()
{
    if (m_hDeviceHandle)
        m_pD3DDeviceManager->CloseDeviceHandle(std::exchange(m_hDeviceHandle, nullptr));
}

HRESULT CD3DImageDevice::UpdateReferenceWindow(HWND hwnd, bool* pbChanged)
{
    *pbChanged = false;
    QV_RETURN_UNLESS(hwnd, E_INVALIDARG, "pointer hwnd is null");

    // The device is unlocked again at once, because a new one closes the handle that the lock was taken with.
    const CComPtr<IDirect3DDevice9> pDevice = LockDevice().GetDevice();
    QV_RETURN_UNLESS(pDevice, E_UNEXPECTED, "pointer pDevice is null");

    UINT uiAdapter = 0;
    Direct3DHelper::FindAdapterForMonitor(m_pD3D, ::MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &uiAdapter);
    D3DDEVICE_CREATION_PARAMETERS cp{};
    const HRESULT hr = QV_LOG_IF_FAILED(pDevice->GetCreationParameters(&cp));
    if (cp.AdapterOrdinal == uiAdapter && hwnd == m_hwndReference)
        return hr;

    *pbChanged = true;
    m_hwndReference = hwnd;
    return FAILED(hr) ? hr : QV_LOG_IF_FAILED(UpdateD3DDevice());
}

HRESULT CD3DImageDevice::CheckFormat(D3DFORMAT format) const
{
    QV_RETURN_IF_FAILED(CheckExists());
    const CAutoLockDevice lock = LockDevice();
    const CComPtr<IDirect3DDevice9> pDevice = lock.GetDevice();
    QV_RETURN_IF_NULL(pDevice);
    return EVRHelper::CheckBackBufferFormat(m_pD3D, pDevice, format);
}

HRESULT CD3DImageDevice::CreateSample(UINT32 uiWidth, UINT32 uiHeight, IMFSample** ppSample) const
{
    const CAutoLockDevice lock = LockDevice();
    const CComPtr<IDirect3DDevice9> pDevice = lock.GetDevice();
    QV_RETURN_IF_NULL(pDevice);

    CComPtr<IDirect3DSurface9> pSurface;
    QV_RETURN_IF_FAILED(CreateHostRenderTarget(pDevice, uiWidth, uiHeight, false,
                                               "pDevice->CreateRenderTarget(uiWidth, uiHeight, D3DFMT_X8R8G8B8, "
                                               "D3DMULTISAMPLE_NONE, 0, bLockable, &pSurface, NULL)",
                                               &pSurface));
    return EVRHelper::CreateBlackSample(pDevice, pSurface, ppSample);
}
