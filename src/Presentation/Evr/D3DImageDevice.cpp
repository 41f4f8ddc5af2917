#include "Presentation/Evr/D3DImageDevice.h"

#include "Helper/Devices/Direct3DHelper.h"
#include "Presentation/Evr/VideoSamples.h"
#include "Presentation/SystemFunctions.h"

CD3DImageDevice::~CD3DImageDevice()
{
    CloseDeviceHandle();
}

HRESULT CD3DImageDevice::Initialize(HWND hwndReference)
{
    m_hwndReference = hwndReference;
    QV_RETURN_IF_FAILED(SystemFunctions::DXVA2CreateDirect3DDeviceManager9(&m_uiD3DDeviceManagerDeviceResetToken,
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
    QV_RETURN_IF_FAILED(CreateReferenceDevice(m_helperWindowD3D.GetHWND(), m_hwndReference, D3DFMT_UNKNOWN, &device));
    CloseDeviceHandle();
    QV_RETURN_IF_FAILED(m_pD3DDeviceManager->ResetDevice(device.pDevice, m_uiD3DDeviceManagerDeviceResetToken));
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
    QV_RETURN_IF_FAILED(CreateHostRenderTarget(pDevice, uiWidth, uiHeight, false, &pSurface));
    return EVRHelper::CreateBlackSample(pDevice, pSurface, ppSample);
}
