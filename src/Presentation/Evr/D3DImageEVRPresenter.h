// The EVR presenter for hosts that compose the picture themselves. The mixer renders every frame into one Direct3D
// render target, which goes to the host's callback at the frame's time; the next frame is mixed once that sample has
// been released. The callback runs with the presenter's lock and the device's lock held.
#pragma once

#include "Presentation/Evr/D3DImageDevice.h"
#include "Presentation/Evr/D3DImageScheduler.h"
#include "Presentation/Evr/EVRPresenterBase.h"
#include "Presentation/RenderingCallback.h"

#include <list>

class CD3DImageEVRPresenter : public CEVRPresenterBase, public IMFAsyncCallback
{
public:
    BEGIN_COM_MAP(CD3DImageEVRPresenter)
        COM_INTERFACE_ENTRY_CHAIN(CEVRPresenterBase)
        COM_INTERFACE_ENTRY(IMFAsyncCallback)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pUnkMarshaler)
    END_COM_MAP()

    // The device is made on the adapter that shows the window. When only that fails, the caller still gets the object.
    static HRESULT CreateD3DImageEVRPresenter(HWND hwnd, const RenderingCallback& funcCallback, IUnknown* pOuterUnknown,
                                              CComPolyObject<CD3DImageEVRPresenter>** ppObj);

    CD3DImageEVRPresenter();
    HRESULT FinalConstruct();
    void FinalRelease();

    // Another window, or the same one on another adapter, gets a new device and an EC_DISPLAY_CHANGED.
    HRESULT UpdateReferenceWindow(HWND hwnd);

    // The size of the host's target, which the surface is fitted into.
    HRESULT UpdateReferenceResolution(SIZE size);

    // IMFGetService
    STDMETHODIMP GetService(REFGUID guidService, REFIID riid, void** ppvObject) override;

    // IMFTopologyServiceLookupClient
    STDMETHODIMP InitServicePointers(IMFTopologyServiceLookup* pLookup) override;

    // IMFVideoPresenter
    STDMETHODIMP OnClockStart(MFTIME hnsSystemTime, LONGLONG llClockStartOffset) override;
    STDMETHODIMP OnClockStop(MFTIME hnsSystemTime) override;
    STDMETHODIMP OnClockPause(MFTIME hnsSystemTime) override;
    STDMETHODIMP OnClockRestart(MFTIME hnsSystemTime) override;
    STDMETHODIMP OnClockSetRate(MFTIME hnsSystemTime, float flRate) override;
    STDMETHODIMP ProcessMessage(MFVP_MESSAGE_TYPE eMessage, ULONG_PTR ulParam) override;

    // IMFAsyncCallback: a presented sample has been released.
    STDMETHODIMP GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(IMFAsyncResult* pResult) override;

    // IMFVideoDisplayControl
    STDMETHODIMP SetVideoPosition(const MFVideoNormalizedRect* pnrcSource, const LPRECT prcDest) override;
    STDMETHODIMP GetVideoPosition(MFVideoNormalizedRect* pnrcSource, LPRECT prcDest) override;
    STDMETHODIMP SetAspectRatioMode(DWORD dwAspectRatioMode) override;
    STDMETHODIMP SetVideoWindow(HWND) override { return E_NOTIMPL; }
    STDMETHODIMP GetVideoWindow(HWND*) override { return E_NOTIMPL; }
    STDMETHODIMP SetRenderingPrefs(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetRenderingPrefs(DWORD*) override { return E_NOTIMPL; }

private:
    using SampleQueue = std::list<CComPtr<IMFSample>>;

    HRESULT Initialize(HWND hwnd, const RenderingCallback& funcCallback);
    void ReleaseServices() override;
    HRESULT RefuseAfterShutdown() const override;

    // The output type
    HRESULT MissingMixerError() const override { return E_UNEXPECTED; }
    HRESULT CheckFormat(D3DFORMAT format) override { return QV_LOG_IF_FAILED(m_device.CheckFormat(format)); }
    HRESULT ChooseGeometry(const FrameGeometry& native, FrameGeometry* pTarget) override;
    HRESULT SetMediaType(IMFMediaType* pType) override;
    void OnMediaTypeSkipped() override { SetMediaType(nullptr); }
    bool NeedsFrameSizeForNativeSize() const override { return true; }
    void RenegotiateAndRepaint();
    LONGLONG GetFrameDuration() const;

    // The sample pool
    HRESULT CreateSamplePool(IMFMediaType* pMediaType);
    void ClearSamplePool();
    HRESULT ReturnSample(IMFSample* pSample);
    void DiscardSample(IMFSample* pSample) override;

    // Output
    void Flush() override;
    HRESULT StartFrameStep() override;
    bool HasFramesInFlight() const override { return !m_listScheduledSamples.empty(); }
    HRESULT ProcessOutput();
    HRESULT ProcessOutputSingleFrame(bool bRepaintLast) override;
    HRESULT PullFrame(bool bRepaintLast);
    HRESULT DeliverSample(IMFSample* pSample, bool bRepaintLast) override;
    DWORD PresentDueSample();
    void TrackAndPresentSample(IMFSample* pSample);
    HRESULT DoPresentSample(IMFSample* pSample);
    HRESULT DoRepaintLastSample();
    HRESULT RenderSurface(IDirect3DSurface9* pSurface);

    // All guarded by m_csObjectLock.
    CD3DImageDevice m_device;
    RenderingCallback m_funcRenderingCallback;
    CComPtr<IMFVideoDeviceID> m_pMixerDeviceId;
    SIZE m_sizeReferenceResolution{};
    RECT m_rcDestination{}; // Only reported back.
    double m_dFrameRate = 30.0;
    LONG m_lTokenSample = 0; // The pool's generation; a sample that comes back with another one is stale.
    SampleQueue m_listFreeSamples;
    SampleQueue m_listScheduledSamples;
    CComPtr<IDirect3DSurface9> m_pLastRenderedSurface;

    CD3DImageScheduler m_scheduler{[this] { return PresentDueSample(); }};
    CComPtr<IUnknown> m_pUnkMarshaler;
    PresenterMember<LONG> m_lifetime;
};
