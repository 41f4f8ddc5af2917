// The Direct3D half of the windowed presenter. It owns the device that the mixer shares, makes video samples that are
// the back buffers of swap chains, and presents a sample by presenting its swap chain into the video window.
#pragma once

#include "Presentation/Evr/SamplePool.h"
#include "Presentation/Evr/Scheduler.h"

// IUnknown on a sample: the swap chain whose back buffer it wraps.
inline constexpr GUID MFSamplePresenter_SampleSwapChain = {
    0x7394BD77, 0xD51D, 0x4391, {0x88, 0xAB, 0xFD, 0xD1, 0x01, 0x7C, 0xEC, 0xD8}};

// PresentSample comes on the scheduler's thread and GetService on any; the presenter's lock serialises the rest.
class CD3DPresentEngine final : public SchedulerCallback
{
public:
    enum DeviceState
    {
        DeviceState_OK,
        DeviceState_Reset, // The device was created anew.
        DeviceState_Removed,
    };

    // Creates the device manager, and a device on the default adapter.
    HRESULT Initialize();

    HRESULT GetService(REFGUID guidService, REFIID riid, void** ppvObject) const;
    HRESULT CheckFormat(D3DFORMAT format) const;
    HRESULT CheckDeviceState(DeviceState* pState);
    UINT RefreshRate() const { return m_DisplayMode.RefreshRate; }

    // Creates a new device on the window's adapter.
    HRESULT SetVideoWindow(HWND hwnd);
    HWND VideoWindow() const { return Target().hwnd; }

    // In client coordinates; right and bottom are clipped to the client area.
    HRESULT SetDestinationRect(const RECT& rcDest);
    RECT DestinationRect() const { return Target().rcDest; }

    HRESULT CreateVideoSamples(IMFMediaType* pType, EVRHelper::SampleList& samples);
    // Before the samples are released: the device then works on its own swap chain, not on theirs.
    void ReleaseResources();

    // A lost device paints black and succeeds; the next CheckDeviceState replaces it.
    HRESULT PresentSample(IMFSample* pSample, LONGLONG llTarget) override;

private:
    static constexpr auto kLogCategory = LogCategory::Presenter;

    struct PresentTarget
    {
        HWND hwnd = nullptr;
        RECT rcDest{};
    };

    PresentTarget Target() const;
    void SetClippedTarget(PresentTarget target);
    CComPtr<IDirect3DSurface9> RepaintSurface() const;
    void SetRepaintSurface(CComPtr<IDirect3DSurface9> pSurface);

    HRESULT CreateD3DDevice();
    HRESULT GetSwapChainPresentParameters(IMFMediaType* pType, D3DPRESENT_PARAMETERS* pParameters) const;
    HRESULT CreateD3DSample(D3DPRESENT_PARAMETERS parameters, IMFSample** ppSample) const;
    HRESULT PresentSwapChain(IDirect3DSurface9* pSurface) const;
    HRESULT DrawToOwnSwapChain() const;
    void PaintFrameWithGDI() const;

    UINT m_DeviceResetToken = 0;
    D3DDISPLAYMODE m_DisplayMode{};
    CComPtr<IDirect3D9Ex> m_pD3D9;
    CComPtr<IDirect3DDevice9Ex> m_pDevice;
    CComPtr<IDirect3DDeviceManager9> m_pDeviceManager; // Constant after Initialize.

    // Guards what the scheduler's thread uses. It is never held over a call, so presenting blocks nobody.
    mutable std::mutex m_ObjectLock;
    PresentTarget m_target;
    CComPtr<IDirect3DSurface9> m_pRepaintSurface; // The surface presented last.
};
