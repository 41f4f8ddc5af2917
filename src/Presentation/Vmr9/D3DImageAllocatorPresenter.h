// The allocator-presenter of a renderless Video Mixing Renderer 9, for hosts that compose the picture themselves. The
// renderer mixes into one render target on our device, and each frame goes to the host's callback.
#pragma once

#include "Foundation/Threads/HelperWindowWithThread.h"
#include "Presentation/ReferenceDevice.h"
#include "Presentation/RenderingCallback.h"
#include "RuntimeLogger/LoggedMember.h"

#include <mutex>

class CD3DImageAllocatorPresenter : public CComObjectRootEx<CComMultiThreadModel>,
                                    public IVMRSurfaceAllocator9,
                                    public IVMRImagePresenter9,
                                    public IVMRWindowlessControl9
{
public:
    BEGIN_COM_MAP(CD3DImageAllocatorPresenter)
        COM_INTERFACE_ENTRY(IVMRSurfaceAllocator9)
        COM_INTERFACE_ENTRY(IVMRImagePresenter9)
        COM_INTERFACE_ENTRY(IVMRWindowlessControl9)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pUnkMarshaler)
    END_COM_MAP()

    // Without a reference window, the device is made where the hidden host window lies.
    static HRESULT CreateAllocatorPresenter(HWND hwnd, const RenderingCallback& func,
                                            CD3DImageAllocatorPresenter** ppPresenter);

    HRESULT FinalConstruct();
    void FinalRelease();

    // Frames are dropped while a flush is open. Flushes nest.
    HRESULT BeginFlush();
    HRESULT EndFlush();

    // The next RepaintVideo moves the device when the window lies on another monitor.
    HRESULT UpdateReferenceWindow(HWND hwnd);
    HRESULT UpdateReferenceResolution(SIZE size);

    // IVMRSurfaceAllocator9
    STDMETHODIMP InitializeDevice(DWORD_PTR dwUserID, VMR9AllocationInfo* lpAllocInfo, DWORD* lpNumBuffers) override;
    STDMETHODIMP TerminateDevice(DWORD_PTR dwID) override;
    STDMETHODIMP GetSurface(DWORD_PTR dwUserID, DWORD SurfaceIndex, DWORD SurfaceFlags,
                            IDirect3DSurface9** lplpSurface) override;
    STDMETHODIMP AdviseNotify(IVMRSurfaceAllocatorNotify9* lpIVMRSurfAllocNotify) override;

    // IVMRImagePresenter9
    STDMETHODIMP StartPresenting(DWORD_PTR dwUserID) override;
    STDMETHODIMP StopPresenting(DWORD_PTR dwUserID) override;
    STDMETHODIMP PresentImage(DWORD_PTR dwUserID, VMR9PresentationInfo* pPresentationInfo) override;

    // IVMRWindowlessControl9
    STDMETHODIMP GetNativeVideoSize(LONG* lpWidth, LONG* lpHeight, LONG* lpARWidth, LONG* lpARHeight) override;
    STDMETHODIMP GetMinIdealVideoSize(LONG* lpWidth, LONG* lpHeight) override;
    STDMETHODIMP GetMaxIdealVideoSize(LONG* lpWidth, LONG* lpHeight) override;
    STDMETHODIMP SetVideoPosition(const RECT*, const RECT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetVideoPosition(RECT* lpSRCRect, RECT* lpDSTRect) override;
    STDMETHODIMP GetAspectRatioMode(DWORD* lpAspectRatioMode) override;
    STDMETHODIMP SetAspectRatioMode(DWORD AspectRatioMode) override;
    STDMETHODIMP SetVideoClippingWindow(HWND) override { return E_NOTIMPL; }
    STDMETHODIMP RepaintVideo(HWND hwnd, HDC hdc) override;
    STDMETHODIMP DisplayModeChanged() override;
    STDMETHODIMP GetCurrentImage(BYTE**) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderColor(COLORREF) override { return E_NOTIMPL; }
    STDMETHODIMP GetBorderColor(COLORREF*) override { return E_NOTIMPL; }

private:
    struct AspectRatioModeConverter
    {
        static std::wstring ToString(DWORD dwMode);
    };

    HRESULT Initialize(HWND hwnd, const RenderingCallback& func);
    HRESULT UpdateDevice(bool bChange);
    void DeleteSurfaces();
    HRESULT CheckDeviceExists();
    void NotifyRenderer(LONG lEventCode);
    VMR9AllocationInfo Allocation();

    // Guards every member, and is held while the host's callback runs.
    std::recursive_mutex m_csObjectLock;
    VMR9AllocationInfo m_allocation{};
    QVRuntimeLogger::LoggedMember<DWORD, AspectRatioModeConverter> m_dwAspectRatioMode{
        VMR9ARMode_LetterBox,          L"m_dwAspectRatioMode", QVRuntimeLogger::Severity::Info, kLogCategory, this,
        L"CD3DImageAllocatorPresenter"};
    HWND m_hwndReference = nullptr;
    SIZE m_sizeReferenceResolution{};
    SIZE m_sizeTarget{};
    HMONITOR m_hDeviceMonitor = nullptr;
    LONG m_lFlushCount = 0;
    CHelperWindowWithThread m_helperWindowD3D{kDirect3DHostWindowName};
    CComPtr<IDirect3D9> m_pD3D;
    CComPtr<IDirect3DDevice9> m_pD3DDev;
    IVMRSurfaceAllocatorNotify9* m_pVMRSurfaceAllocatorNotify = nullptr; // No reference: the renderer owns us.
    CComPtr<IDirect3DSurface9> m_pRenderTarget;
    RenderingCallback m_funcCallback;
    CComPtr<IUnknown> m_pUnkMarshaler;
};

// Drops the presenter's frames for the length of a scope. Does nothing without a presenter.
class CAutoFlush
{
public:
    explicit CAutoFlush(CD3DImageAllocatorPresenter* pPresenter) : m_pPresenter(pPresenter)
    {
        if (m_pPresenter)
            m_pPresenter->BeginFlush();
    }

    ~CAutoFlush()
    {
        if (m_pPresenter)
            m_pPresenter->EndFlush();
    }

    CAutoFlush(const CAutoFlush&) = delete;
    CAutoFlush& operator=(const CAutoFlush&) = delete;

private:
    const CComPtr<CD3DImageAllocatorPresenter> m_pPresenter;
};
