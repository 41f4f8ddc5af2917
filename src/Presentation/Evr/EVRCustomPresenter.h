// The EVR presenter for video in a window. The mixer renders ahead into three swap chains of the size of the
// destination rectangle, and the scheduler has the present engine show each at its time.
#pragma once

#include "Presentation/Evr/AsyncCallback.h"
#include "Presentation/Evr/D3DPresentEngine.h"
#include "Presentation/Evr/EVRPresenterBase.h"

class CEVRCustomPresenter : public CEVRPresenterBase, public IMFRateSupport
{
public:
    BEGIN_COM_MAP(CEVRCustomPresenter)
        COM_INTERFACE_ENTRY(IMFVideoDeviceID)
        COM_INTERFACE_ENTRY(IMFRateSupport)
        COM_INTERFACE_ENTRY_CHAIN(CEVRPresenterBase)
    END_COM_MAP()

    // With an outer object the result is the inner IUnknown, of which only IUnknown's methods may be called.
    // Fails where no Direct3D 9Ex device can be made.
    static HRESULT CreateInstance(IUnknown* pUnkOuter, IMFVideoPresenter** ppVideoPresenter);

    CEVRCustomPresenter();
    HRESULT FinalConstruct();

    // IMFGetService
    STDMETHODIMP GetService(REFGUID guidService, REFIID riid, void** ppvObject) override;

    // IMFTopologyServiceLookupClient
    STDMETHODIMP InitServicePointers(IMFTopologyServiceLookup* pLookup) override;

    // IMFVideoPresenter
    STDMETHODIMP OnClockStart(MFTIME hnsSystemTime, LONGLONG llClockStartOffset) override;
    STDMETHODIMP OnClockStop(MFTIME hnsSystemTime) override;
    STDMETHODIMP OnClockRestart(MFTIME hnsSystemTime) override;
    STDMETHODIMP OnClockSetRate(MFTIME hnsSystemTime, float flRate) override;
    STDMETHODIMP ProcessMessage(MFVP_MESSAGE_TYPE eMessage, ULONG_PTR ulParam) override;

    // IMFRateSupport
    STDMETHODIMP GetSlowestRate(MFRATE_DIRECTION eDirection, BOOL bThin, float* pfRate) override;
    STDMETHODIMP GetFastestRate(MFRATE_DIRECTION eDirection, BOOL bThin, float* pfRate) override;
    STDMETHODIMP IsRateSupported(BOOL bThin, float fRate, float* pfNearestSupportedRate) override;

    // IMFVideoDisplayControl
    STDMETHODIMP SetVideoPosition(const MFVideoNormalizedRect* pnrcSource, const LPRECT prcDest) override;
    STDMETHODIMP GetVideoPosition(MFVideoNormalizedRect* pnrcSource, LPRECT prcDest) override;
    STDMETHODIMP SetAspectRatioMode(DWORD dwAspectRatioMode) override;
    STDMETHODIMP SetVideoWindow(HWND hwndVideo) override;
    STDMETHODIMP GetVideoWindow(HWND* phwndVideo) override;
    STDMETHODIMP SetRenderingPrefs(DWORD) override { return S_OK; }
    STDMETHODIMP GetRenderingPrefs(DWORD* pdwRenderFlags) override;

private:
    // UINT32 on a sample: m_TokenCounter when it was made.
    static constexpr GUID MFSamplePresenter_SampleCounter = {
        0x66262CD5, 0x8CA8, 0x412E, {0xB9, 0x01, 0x89, 0x54, 0xA6, 0x87, 0x72, 0x51}};

    struct CachedSampleAttributes
    {
        UINT32 nSampleCounter;
        CComPtr<IUnknown> pUnkSwapChain;
    };

    HRESULT RefuseAfterShutdown() const override { return QV_LOG_IF_FAILED(CheckShutdown()); }
    HRESULT ConfigureMixer();
    float GetMaxRate(BOOL bThin) const;

    // The output type
    HRESULT MissingMixerError() const override { return MF_E_INVALIDREQUEST; }
    HRESULT CheckFormat(D3DFORMAT d3dFormat) override
    {
        return QV_LOG_IF_FAILED_AS("call", "m_pD3DPresentEngine->CheckFormat(d3dFormat)",
                                   m_PresentEngine.CheckFormat(d3dFormat));
    }
    HRESULT ChooseGeometry(const FrameGeometry& native, FrameGeometry* pTarget) override;
    HRESULT SetMediaType(IMFMediaType* pType) override;
    bool NeedsFrameSizeForNativeSize() const override { return false; }
    HRESULT RenegotiateAndRepaint();
    void ReleaseResources();

    // Output
    void Flush() override;
    HRESULT StartFrameStep() override;
    HRESULT ResumeOutput();
    bool HasFramesInFlight() const override { return m_SamplePool.HasPendingSamples(); }
    HRESULT ProcessOutputSingleFrame(bool bRepaint) override;
    HRESULT FillSample(IMFSample* pSample, bool bRepaint);
    HRESULT DeliverSample(IMFSample* pSample, bool bRepaint) override;
    void DiscardSample(IMFSample*) override {} // It is tracked, so it comes back by itself.
    HRESULT OnSampleFree(IMFAsyncResult* pResult);
    HRESULT TakeSampleBack(IMFAsyncResult* pResult);
    static CachedSampleAttributes CacheSampleAttributes(IMFSample* pSample);
    HRESULT RestoreSampleAttributes(IMFSample* pSample, const CachedSampleAttributes& attributes) const;

    // All guarded by m_csObjectLock.
    EVRHelper::CAsyncCallback<CEVRCustomPresenter> m_SampleFreeCB{this, &CEVRCustomPresenter::OnSampleFree};
    CD3DPresentEngine m_PresentEngine;
    EVRHelper::CSamplePool m_SamplePool;
    CScheduler m_Scheduler;    // After the engine, so that its thread ends first.
    UINT32 m_TokenCounter = 0; // The pool's generation; a sample that comes back with another one is stale.
    bool m_bRepaint = false;   // A repaint waits for a free sample.
};
