// The Direct3D device of the D3DImage presenter, shared with the mixer through one DXVA2 device manager that outlives
// every device. Runs under the presenter's lock.
#pragma once

#include "Foundation/Threads/HelperWindowWithThread.h"
#include "Presentation/Evr/AutoLockDevice.h"
#include "Presentation/ReferenceDevice.h"

class CD3DImageDevice
{
public:
    ~CD3DImageDevice();

    bool CreateHostWindow() { return m_helperWindowD3D.Create(); }
    HRESULT Initialize(HWND hwndReference);

    // Constant after Initialize, so it needs no lock.
    IDirect3DDeviceManager9* Manager() const { return m_pD3DDeviceManager; }
    HWND ReferenceWindow() const { return m_hwndReference; }
    CAutoLockDevice LockDevice() const { return {m_pD3DDeviceManager, m_hDeviceHandle}; }

    // E_UNEXPECTED when no device was ever made.
    HRESULT CheckExists() const;

    // Makes a new device for another window, or for the same one on another adapter, and says whether it had to.
    HRESULT UpdateReferenceWindow(HWND hwnd, bool* pbChanged);

    HRESULT CheckFormat(D3DFORMAT format) const;
    HRESULT CreateSample(UINT32 uiWidth, UINT32 uiHeight, IMFSample** ppSample) const;

private:
    HRESULT UpdateD3DDevice();
    void CloseDeviceHandle();

    HWND m_hwndReference = nullptr;
    CHelperWindowWithThread m_helperWindowD3D{kDirect3DHostWindowName};
    CComPtr<IDirect3D9> m_pD3D;
    CComPtr<IDirect3DDeviceManager9> m_pD3DDeviceManager;
    HANDLE m_hDeviceHandle = nullptr;
    UINT m_uiD3DDeviceManagerDeviceResetToken = 0;
};
