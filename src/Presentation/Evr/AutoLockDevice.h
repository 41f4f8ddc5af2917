// Holds the Direct3D device of a DXVA2 device manager for the length of a scope, which keeps the mixer off it.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "RuntimeLogger/Log.h"

class CAutoLockDevice
{
public:
    CAutoLockDevice(IDirect3DDeviceManager9* pDeviceManager, HANDLE hDeviceHandle)
        : m_pDeviceManager(pDeviceManager), m_hDeviceHandle(hDeviceHandle)
    {
        if (m_pDeviceManager && m_hDeviceHandle)
            QV_LOG_IF_FAILED_EXPR(m_pDeviceManager->LockDevice(m_hDeviceHandle, &m_pDevice, TRUE));
    }

    ~CAutoLockDevice()
    {
        if (m_pDeviceManager && m_hDeviceHandle)
            QV_LOG_IF_FAILED_EXPR(m_pDeviceManager->UnlockDevice(m_hDeviceHandle, TRUE));
    }

    CAutoLockDevice(const CAutoLockDevice&) = delete;
    CAutoLockDevice& operator=(const CAutoLockDevice&) = delete;

    // Null when the lock was not obtained.
    CComPtr<IDirect3DDevice9> GetDevice() const { return m_pDevice; }

private:
    const CComPtr<IDirect3DDeviceManager9> m_pDeviceManager;
    const HANDLE m_hDeviceHandle;
    CComPtr<IDirect3DDevice9> m_pDevice;
};
