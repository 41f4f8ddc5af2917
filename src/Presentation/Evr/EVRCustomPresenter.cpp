// The windowed presenter's creation, services, rate support, display control and output type.
#include "Presentation/Evr/EVRCustomPresenter.h"

namespace
{
bool IsValidSourceRect(const MFVideoNormalizedRect& nrc)
{
    return 0 <= nrc.left && nrc.left <= nrc.right && nrc.right <= 1 && //
           0 <= nrc.top && nrc.top <= nrc.bottom && nrc.bottom <= 1;
}
} // namespace

HRESULT CEVRCustomPresenter::CreateInstance(IUnknown* pUnkOuter, IMFVideoPresenter** ppVideoPresenter)
{
    constexpr auto kLogCategory = LogCategory::Presenter;
    QV_RETURN_IF_NULL_OUT(ppVideoPresenter);
    *ppVideoPresenter = nullptr;
    if (!pUnkOuter)
    {
        CComPtr<CEVRCustomPresenter> pObj;
        QV_RETURN_IF_FAILED(CreateComObject(&pObj));
        return QV_LOG_IF_FAILED(pObj.QueryInterface(ppVideoPresenter));
    }

    // CComPolyObject::CreateInstance returns an object with a reference count of zero. The
    // QueryInterface below adds the first reference, which the caller then owns.
    CComPolyObject<CEVRCustomPresenter>* pObj = nullptr;
    QV_RETURN_IF_FAILED(CComPolyObject<CEVRCustomPresenter>::CreateInstance(pUnkOuter, &pObj));
    return pObj->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(ppVideoPresenter));
}

CEVRCustomPresenter::CEVRCustomPresenter() : CEVRPresenterBase({LogCategory::Presenter, L"CEVRCustomPresenter", this})
{
    // The scheduler calls the engine directly. Presenting on its thread thus does not wait for
    // m_csObjectLock, which may be held here during a long mix.
    m_Scheduler.SetCallback(&m_PresentEngine);
}

// ATL calls this after the constructor, and a failure makes the creation of the whole object fail.
HRESULT CEVRCustomPresenter::FinalConstruct()
{
    return QV_LOG_IF_FAILED(m_PresentEngine.Initialize());
}

STDMETHODIMP CEVRCustomPresenter::GetService(REFGUID guidService, REFIID riid, void** ppvObject)
{
    QV_LOG_INFO(L"");
    QV_RETURN_IF_NULL(ppvObject);
    *ppvObject = nullptr;
    QV_RETURN_IF_FALSE(guidService == MR_VIDEO_RENDER_SERVICE || guidService == MR_VIDEO_ACCELERATION_SERVICE,
                       MF_E_UNSUPPORTED_SERVICE);

    // The engine answers for the device manager alone. A request for another interface gets
    // MF_E_UNSUPPORTED_SERVICE from it and falls through to this object's own QueryInterface.
    const HRESULT hr = m_PresentEngine.GetService(guidService, riid, ppvObject);
    return SUCCEEDED(hr) ? hr : QueryInterface(riid, ppvObject);
}

STDMETHODIMP CEVRCustomPresenter::InitServicePointers(IMFTopologyServiceLookup* pLookup)
{
    QV_LOG_INFO(L"");
    QV_RETURN_IF_NULL(pLookup);
    const std::scoped_lock lock(m_csObjectLock);
    // Replacing mixer and clock under a running or paused stream is refused. Otherwise the old
    // pointers go first, so a failure further down does not leave a mix of old and new services.
    QV_RETURN_IF_FALSE(m_ePresenterState != PresenterState_Started && m_ePresenterState != PresenterState_Pause,
                       MF_E_INVALIDREQUEST);

    ReleaseServices();
    m_ePresenterState = PresenterState_Stopped;
    // The result is not checked: a missing clock does not end the setup, whereas the mixer and the
    // event sink are required.
    GetServicePointer(pLookup, MR_VIDEO_RENDER_SERVICE, &m_pClock);
    QV_RETURN_IF_FAILED(GetServicePointer(pLookup, MR_VIDEO_MIXER_SERVICE, &m_pMixer));
    QV_RETURN_IF_FAILED(ConfigureMixer());
    return QV_LOG_IF_FAILED(GetServicePointer(pLookup, MR_VIDEO_RENDER_SERVICE, &m_pMediaEventSink));
}

// The mixer must work with Direct3D 9 devices, because the samples it is given to fill are
// Direct3D 9 surfaces.
HRESULT CEVRCustomPresenter::ConfigureMixer()
{
    CComPtr<IMFVideoDeviceID> pDeviceID;
    QV_RETURN_IF_FAILED(m_pMixer.QueryInterface(&pDeviceID));
    IID deviceID = GUID_NULL;
    QV_RETURN_IF_FAILED(pDeviceID->GetDeviceID(&deviceID));
    QV_RETURN_IF_FALSE(deviceID == __uuidof(IDirect3DDevice9), MF_E_INVALIDREQUEST);
    // A new mixer does not know the source rectangle set earlier, so the stored one is sent again.
    SetMixerSourceRect(&m_nrcSource);
    return S_OK;
}

STDMETHODIMP CEVRCustomPresenter::GetSlowestRate(MFRATE_DIRECTION, BOOL, float* pfRate)
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckShutdown());
    QV_RETURN_IF_NULL_OUT(pfRate);
    *pfRate = 0.0f;
    return S_OK;
}

STDMETHODIMP CEVRCustomPresenter::GetFastestRate(MFRATE_DIRECTION eDirection, BOOL bThin, float* pfRate)
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckShutdown());
    // Reverse rates are negative, so the same limit is returned with its sign changed.
    QV_RETURN_IF_NULL_OUT(pfRate);
    *pfRate = eDirection == MFRATE_REVERSE ? -GetMaxRate(bThin) : GetMaxRate(bThin);
    return S_OK;
}

STDMETHODIMP CEVRCustomPresenter::IsRateSupported(BOOL bThin, float fRate, float* pfNearestSupportedRate)
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckShutdown());
    return CheckRate(fRate, GetMaxRate(bThin), pfNearestSupportedRate);
}

// Unless frames are thinned out, the display has to show every one of them.
float CEVRCustomPresenter::GetMaxRate(BOOL bThin) const
{
    // The ratio stays 0/0 when frames are thinned or no type is set yet, so that no frame rate
    // enters the limit.
    UINT32 uiNumerator = 0;
    UINT32 uiDenominator = 0;
    if (!bThin && m_pMediaType)
        ::MFGetAttributeRatio(m_pMediaType, MF_MT_FRAME_RATE, &uiNumerator, &uiDenominator);
    return FastestRate({uiNumerator, uiDenominator}, m_PresentEngine.RefreshRate());
}

// A null pointer leaves that rectangle as it is. Both are validated before either is applied, so
// an invalid destination does not leave a changed source behind.
STDMETHODIMP CEVRCustomPresenter::SetVideoPosition(const MFVideoNormalizedRect* pnrcSource, const LPRECT prcDest)
try
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckPositionRequest(pnrcSource, prcDest));
    QV_RETURN_IF_FALSE(!pnrcSource || IsValidSourceRect(*pnrcSource), E_INVALIDARG);
    // An empty destination such as (0, 0, 0, 0) is accepted; ChooseGeometry then takes the client
    // area instead.
    QV_RETURN_IF_FALSE(!prcDest || (prcDest->left <= prcDest->right && prcDest->top <= prcDest->bottom), E_INVALIDARG);

    if (pnrcSource && !IsCurrentSourceRect(*pnrcSource))
    {
        m_nrcSource = *pnrcSource;
        // Cropping is the mixer's work and leaves the output size alone, so a change of source by
        // itself needs no new media type.
        QV_RETURN_IF_FAILED(SetMixerSourceRect(&m_nrcSource));
    }

    const RECT rcCurrent = m_PresentEngine.DestinationRect();
    if (!prcDest || ::EqualRect(prcDest, &rcCurrent))
        return S_OK;
    // Must come before the renegotiation, because ChooseGeometry reads the destination from the
    // engine. The swap chains have the size of the output type, hence a new rectangle needs a new
    // type and new samples.
    m_PresentEngine.SetDestinationRect(*prcDest);
    return RenegotiateAndRepaint();
}
QV_CATCH_RETURN()

STDMETHODIMP CEVRCustomPresenter::GetVideoPosition(MFVideoNormalizedRect* pnrcSource, LPRECT prcDest)
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_NULL_OUT(pnrcSource);
    QV_RETURN_IF_NULL_OUT(prcDest);
    *pnrcSource = m_nrcSource;
    *prcDest = m_PresentEngine.DestinationRect();
    return S_OK;
}

STDMETHODIMP CEVRCustomPresenter::SetAspectRatioMode(DWORD dwAspectRatioMode)
try
{
    QV_LOG_INFO(L"");
    const std::scoped_lock lock(m_csObjectLock);
    if (dwAspectRatioMode == m_dwAspectRatioMode)
        return S_OK;
    // Every mode other than MFVideoARMode_None is stored as MFVideoARMode_PreservePicture, so the
    // member holds one of these two once it has been set here.
    m_dwAspectRatioMode = dwAspectRatioMode == MFVideoARMode_None ? MFVideoARMode_None : MFVideoARMode_PreservePicture;
    return RenegotiateAndRepaint();
}
QV_CATCH_RETURN()

STDMETHODIMP CEVRCustomPresenter::SetVideoWindow(HWND hwndVideo)
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_LOG_INFO(L"hWnd = 0x%08X", HandleToULong(hwndVideo));
    QV_RETURN_IF_FALSE(::IsWindow(hwndVideo), E_INVALIDARG);
    // Setting the same window again would otherwise cost a new device and a display change.
    if (hwndVideo == m_PresentEngine.VideoWindow())
        return S_OK;

    const HRESULT hr = m_PresentEngine.SetVideoWindow(hwndVideo);
    // The window change replaces the device, and samples made on the former one do not belong to
    // it. The event reports this to the pipeline, and it is sent even when the engine returned an
    // error.
    NotifyEvent(EC_DISPLAY_CHANGED, 0, 0);
    return hr;
}

STDMETHODIMP CEVRCustomPresenter::GetVideoWindow(HWND* phwndVideo)
{
    QV_LOG_INFO(L"");
    QV_RETURN_IF_NULL_OUT(phwndVideo);
    *phwndVideo = m_PresentEngine.VideoWindow();
    return S_OK;
}

// No preference is honoured, so none is reported.
STDMETHODIMP CEVRCustomPresenter::GetRenderingPrefs(DWORD* pdwRenderFlags)
{
    if (pdwRenderFlags)
        *pdwRenderFlags = 0;
    return S_OK;
}

HRESULT CEVRCustomPresenter::RenegotiateAndRepaint()
{
    const HRESULT hr = RenegotiateMediaType();
    if (hr == MF_E_TRANSFORM_TYPE_NOT_SET)
        return S_OK; // The mixer has no input yet; the negotiation that follows it takes the change into account.
    // The picture on screen has the old geometry until a frame is mixed again. If no sample is
    // free, the request is remembered in m_bRepaint.
    if (SUCCEEDED(hr))
        ProcessOutputSingleFrame(true);
    return hr;
}

// Tries the destination rectangle, then the client area, then the native size. With an empty
// destination in a client area of 800 by 600 the target is 800 by 600; if the client area is empty
// as well, as in a minimised window, a 1920 by 1080 video keeps its own size.
HRESULT CEVRCustomPresenter::ChooseGeometry(const FrameGeometry& native, FrameGeometry* pTarget)
{
    RECT rcTarget = m_PresentEngine.DestinationRect();
    if (::IsRectEmpty(&rcTarget))
        ::GetClientRect(m_PresentEngine.VideoWindow(), &rcTarget);
    if (::IsRectEmpty(&rcTarget))
        ::SetRect(&rcTarget, 0, 0, native.uiWidth, native.uiHeight);

    // With square pixels the mixer keeps the picture's shape inside the target.
    const SIZE target{rcTarget.right - rcTarget.left, rcTarget.bottom - rcTarget.top};
    *pTarget = IsStretchingMode(m_dwAspectRatioMode)
                   ? StretchOver(target, native)
                   : FrameGeometry{static_cast<UINT32>(target.cx), static_cast<UINT32>(target.cy)};
    return S_OK;
}

// m_pMediaType is assigned last. After a failure it is null, so a further attempt with the same
// type is not mistaken for the current one and skipped.
HRESULT CEVRCustomPresenter::SetMediaType(IMFMediaType* pType)
{
    QV_LOG_INFO(L"");
    if (pType && IsCurrentMediaType(pType))
        return S_OK;

    m_pMediaType.Release();
    ReleaseResources();
    if (!pType)
        return S_OK;
    // Checked after the release, so that a null type can still free everything once the presenter
    // has shut down.
    QV_RETURN_IF_FAILED(CheckShutdown());

    EVRHelper::SampleList samples;
    QV_RETURN_IF_FAILED(m_PresentEngine.CreateVideoSamples(pType, samples));
    // Stamps the samples with the generation that ReleaseResources has just begun. If the counter
    // went from 4 to 5, the new samples carry 5, and an old one that comes back with 4 is not put
    // into the new pool.
    for (IMFSample* pSample : samples)
        QV_RETURN_IF_FAILED(pSample->SetUINT32(MFSamplePresenter_SampleCounter, m_TokenCounter));
    QV_RETURN_IF_FAILED(m_SamplePool.Initialize(samples));

    m_Scheduler.SetFrameRate(GetFrameRateOrDefault(pType));
    m_pMediaType = pType;
    return S_OK;
}

void CEVRCustomPresenter::ReleaseResources()
{
    QV_LOG_INFO(L"");
    // From here on, samples still in flight count as stale when TakeSampleBack sees them.
    ++m_TokenCounter;
    // Comes before the engine's release because, when stopped, it presents the repaint surface
    // once more, and that surface is let go in the next step.
    Flush();
    m_PresentEngine.ReleaseResources(); // Before the samples' swap chains go, which the device may still work on.
    m_SamplePool.Clear();
}
