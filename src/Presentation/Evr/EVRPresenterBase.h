// What the two presenters of the Enhanced Video Renderer have in common: they negotiate the mixer's output type, pull
// frames from the mixer while the clock allows it, step frames and report the end of the stream. A derived presenter
// supplies the samples, the scheduling and the place where a frame goes.
#pragma once

#include "Presentation/Evr/FrameStepper.h"
#include "Presentation/VideoGeometry.h"

#include <mutex>

// The start offset of a clock that goes on where it is. MinGW's headers lack it.
#ifndef PRESENTATION_CURRENT_POSITION
inline constexpr LONGLONG PRESENTATION_CURRENT_POSITION = MAXLONGLONG;
#endif

class CEVRPresenterBase : public CComObjectRootEx<CComMultiThreadModel>,
                          public IMFGetService,
                          public IMFTopologyServiceLookupClient,
                          public IMFVideoDeviceID,
                          public IMFVideoPresenter,
                          public IMFVideoDisplayControl,
                          protected IFrameStepOwner
{
public:
    BEGIN_COM_MAP(CEVRPresenterBase)
        COM_INTERFACE_ENTRY(IMFGetService)
        COM_INTERFACE_ENTRY(IMFTopologyServiceLookupClient)
        COM_INTERFACE_ENTRY(IMFVideoDeviceID)
        COM_INTERFACE_ENTRY(IMFVideoPresenter)
        COM_INTERFACE_ENTRY(IMFClockStateSink)
        COM_INTERFACE_ENTRY(IMFVideoDisplayControl)
    END_COM_MAP()

    // IMFTopologyServiceLookupClient
    STDMETHODIMP ReleaseServicePointers() override;

    // IMFVideoDeviceID
    STDMETHODIMP GetDeviceID(IID* pDeviceId) override;

    // IMFVideoPresenter
    STDMETHODIMP OnClockPause(MFTIME hnsSystemTime) override;
    STDMETHODIMP OnClockSetRate(MFTIME hnsSystemTime, float flRate) override;
    STDMETHODIMP GetCurrentMediaType(IMFVideoMediaType** ppMediaType) override;

    // IMFVideoDisplayControl
    STDMETHODIMP GetNativeVideoSize(SIZE* pszVideo, SIZE* pszARVideo) override;
    STDMETHODIMP GetIdealVideoSize(SIZE*, SIZE*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAspectRatioMode(DWORD* pdwAspectRatioMode) override;
    STDMETHODIMP RepaintVideo() override;
    STDMETHODIMP GetCurrentImage(BITMAPINFOHEADER*, BYTE**, DWORD*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetBorderColor(COLORREF) override { return E_NOTIMPL; }
    STDMETHODIMP GetBorderColor(COLORREF*) override { return E_NOTIMPL; }
    STDMETHODIMP SetFullscreen(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetFullscreen(BOOL*) override { return E_NOTIMPL; }

protected:
    // The mixer is asked for this time when it is to mix the current picture again.
    static constexpr LONGLONG kRepaintSampleTime = 0;

    explicit CEVRPresenterBase(const PresenterIdentity& identity);
    ~CEVRPresenterBase() = default;

    // Everything below runs under m_csObjectLock.

    // Services
    template <class TInterface>
    static HRESULT GetServicePointer(IMFTopologyServiceLookup* pLookup, REFGUID guidService, TInterface** ppService)
    {
        DWORD dwCount = 1;
        return pLookup->LookupService(MF_SERVICE_LOOKUP_GLOBAL, 0, guidService, IID_PPV_ARGS(ppService), &dwCount);
    }
    virtual void ReleaseServices();
    HRESULT CheckShutdown() const;
    virtual HRESULT RefuseAfterShutdown() const = 0; // The failure that the clock and the type query get then.
    void NotifyEvent(long lEventCode, LONG_PTR param1, LONG_PTR param2) override;
    bool IsScrubbing() const override { return m_fRate == 0.0f; }
    IMFClock* Clock() const override { return m_pClock; }

    // The output type
    HRESULT RenegotiateMediaType();
    bool IsCurrentMediaType(IMFMediaType* pType) const;
    HRESULT CheckMixerExists() const;
    virtual HRESULT MissingMixerError() const = 0;
    virtual HRESULT CheckFormat(D3DFORMAT format) = 0; // Logs a failure, with the presenter's own text.
    virtual HRESULT ChooseGeometry(const FrameGeometry& native, FrameGeometry* pTarget) = 0;
    virtual HRESULT SetMediaType(IMFMediaType* pType) = 0; // Null clears the type.
    virtual void OnMediaTypeSkipped() {}
    virtual bool NeedsFrameSizeForNativeSize() const = 0;

    // The picture's position
    HRESULT CheckPositionRequest(const void* pFirst, const void* pSecond) const;
    bool IsCurrentSourceRect(const MFVideoNormalizedRect& nrcSource) const;
    HRESULT SetMixerSourceRect(const MFVideoNormalizedRect* pnrcSource);

    // Streaming
    static bool IsKnownMessage(MFVP_MESSAGE_TYPE eMessage) { return DWORD(eMessage) <= MFVP_MESSAGE_CANCELSTEP; }
    HRESULT ProcessStreamMessage(MFVP_MESSAGE_TYPE eMessage, ULONG_PTR ulParam);
    void SetClockState(PresenterState eState);
    void ProcessOutputLoop();
    bool MayPullFrame(bool bRepaint) const;
    bool PresentsAtOnce(bool bRepaint) const;
    HRESULT MixFrame(IMFSample* pSample, bool bRepaint);
    HRESULT HandleMixerFailure(HRESULT hrMixer);
    HRESULT DeliverMixedFrame(IMFSample* pSample, bool bRepaint);
    virtual HRESULT ProcessOutputSingleFrame(bool bRepaint) = 0; // S_FALSE when no frame can be pulled now.
    virtual void Flush() = 0;
    virtual HRESULT StartFrameStep() = 0;
    virtual bool HasFramesInFlight() const = 0;

    const wchar_t* const kLogCategory;

    // Taken before the device's lock and before any lock of a member.
    std::recursive_mutex m_csObjectLock;
    PresenterMember<PresenterState, PresenterStateConverter> m_ePresenterState;
    PresenterMember<DWORD, EVRAspectRatioModeConverter> m_dwAspectRatioMode;
    CFrameStepper m_frameStepper;
    CComPtr<IMediaEventSink> m_pMediaEventSink;
    CComPtr<IMFClock> m_pClock; // May stay null; every frame is then due at once.
    CComPtr<IMFTransform> m_pMixer;
    CComPtr<IMFMediaType> m_pMediaType;
    MFVideoNormalizedRect m_nrcSource{0.0f, 0.0f, 1.0f, 1.0f};
    float m_fRate = 1.0f;
    bool m_bSampleNotify = false; // The mixer may have output.
    bool m_bPrerolled = false;    // A frame has been delivered since the last flush.

private:
    HRESULT TryMediaType(IMFMediaType* pInputType);
    HRESULT IsMediaTypeSupported(IMFMediaType* pType);
    HRESULT CreateOptimalMediaType(IMFMediaType* pInputType, IMFMediaType** ppOptimalType);
    HRESULT ProcessInputNotify();
    void CheckEndOfStream();
    LONGLONG ReadClock() const;

    bool m_bClockStateKnown = false;
    bool m_bEndStreaming = false; // The stream has ended and EC_COMPLETE is still to be sent.
};
