// The D3DImage presenter's creation, services, display control and output type.
#include "Presentation/Evr/D3DImageEVRPresenter.h"

#include "Platform/Com/DynamicLibrary.h"
#include "Presentation/Evr/FrameTiming.h"
#include "Presentation/GeometryText.h"
#include "Presentation/SystemFunctions.h"

#include <algorithm>

namespace
{
PresenterIdentity IdentityOf(const void* pPresenter)
{
    return {LogCategory::Main, L"CD3DImageEVRPresenter", pPresenter};
}

std::wstring WindowText(HWND hwnd)
{
    return QVRuntimeLogger::DefaultStringConverter::ToString(hwnd);
}

// Goes on after a missing library, so that the log names each one that is absent.
bool ProbePlatformLibraries()
{
    bool bAvailable = true;
    for (const wchar_t* fileName : {L"evr.dll", L"dxva2.dll"})
    {
        if (CDynamicLibrary(fileName, CDynamicLibrary::Search::ApplicationAndSystem))
            continue;
        QV_LOG_ERROR(L"%s not found on the system", fileName);
        bAvailable = false;
    }
    return bAvailable;
}
} // namespace

// The object comes back with one reference, which belongs to the caller. It is handed over before
// Initialize runs, so after a failed Initialize the caller gets an error code and still holds an
// object to release.
HRESULT CD3DImageEVRPresenter::CreateD3DImageEVRPresenter(HWND hwnd, const RenderingCallback& funcCallback,
                                                          IUnknown* pOuterUnknown,
                                                          CComPolyObject<CD3DImageEVRPresenter>** ppObj)
try
{
    constexpr auto kLogCategory = LogCategory::Main;
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"CreateD3DImageEVRPresenter ( %s, <ppObj> )", WindowText(hwnd));
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(ppObj);
    *ppObj = nullptr;

    CComPolyObject<CD3DImageEVRPresenter>* pObj = nullptr;
    // CreateInstance leaves the count at zero; the temporary CComPtr below takes the first
    // reference and Detach passes it on.
    QV_RETURN_IF_FAILED(CComPolyObject<CD3DImageEVRPresenter>::CreateInstance(pOuterUnknown, &pObj));
    *ppObj = CComPtr(pObj).Detach();
    QV_RETURN_IF_FAILED(pObj->m_contained.Initialize(hwnd, funcCallback));
    return S_OK;
}
QV_CATCH_RETURN()

CD3DImageEVRPresenter::CD3DImageEVRPresenter()
    : CEVRPresenterBase(IdentityOf(this)), m_lifetime(0, L"", IdentityOf(this))
{
}

HRESULT CD3DImageEVRPresenter::FinalConstruct()
{
    // The probe runs once per process: if it fails, each later object is refused with E_FAIL
    // without another look.
    static const bool bPlatformAvailable = ProbePlatformLibraries();
    if (!bPlatformAvailable)
        return E_FAIL;
    QV_RETURN_IF_FALSE(m_device.CreateHostWindow(), E_FAIL);
    return QV_LOG_IF_FAILED(::CoCreateFreeThreadedMarshaler(GetControllingUnknown(), &m_pUnkMarshaler));
}

// Whatever may hold the device goes before the window that the device belongs to.
void CD3DImageEVRPresenter::FinalRelease()
{
    // Stopped first and without m_csObjectLock, since a running pass uses the sample lists and
    // takes that lock. The test avoids the warning that Stop logs when no thread runs.
    if (m_scheduler.IsRunning())
        m_scheduler.Stop();
    m_frameStepper.DiscardHeldSamples();
    ClearSamplePool();
    ReleaseServices();
}

HRESULT CD3DImageEVRPresenter::Initialize(HWND hwnd, const RenderingCallback& funcCallback)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"Initialize ( %s )", WindowText(hwnd));
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    const std::scoped_lock lock(m_csObjectLock);
    m_funcRenderingCallback = funcCallback;
    return hr = m_device.Initialize(hwnd);
}

// DoPresentSample calls this after each frame with the lock already held, so the lock has to admit
// the same thread twice. It passes the current window, hence the log line only for a different
// one.
HRESULT CD3DImageEVRPresenter::UpdateReferenceWindow(HWND hwnd)
{
    const std::scoped_lock lock(m_csObjectLock);
    if (hwnd != m_device.ReferenceWindow())
        QV_LOG_INFO(L"UpdateReferenceWindow ( %s )", WindowText(hwnd));
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);

    bool bChanged = false;
    hr = m_device.UpdateReferenceWindow(hwnd, &bChanged);
    // Goes by bChanged and not by hr, so a change is announced even if the update also reports a
    // failure.
    if (bChanged)
        NotifyEvent(EC_DISPLAY_CHANGED, 0, 0);
    return hr;
}

HRESULT CD3DImageEVRPresenter::UpdateReferenceResolution(SIZE size)
try
{
    const std::scoped_lock lock(m_csObjectLock);
    if (size.cx == m_sizeReferenceResolution.cx && size.cy == m_sizeReferenceResolution.cy)
        return S_OK;

    QV_LOG_INFO(L"%s", GeometryConverter::ToString(size));
    // Stored before the renegotiation, because ChooseGeometry fits the surface into this size.
    m_sizeReferenceResolution = size;
    RenegotiateAndRepaint();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CD3DImageEVRPresenter::GetService(REFGUID guidService, REFIID riid, void** ppvObject)
{
    QV_RETURN_IF_NULL(ppvObject);
    *ppvObject = nullptr;
    QV_RETURN_IF_FALSE(guidService == MR_VIDEO_RENDER_SERVICE, MF_E_UNSUPPORTED_SERVICE);

    // Stays E_NOINTERFACE when the device manager is asked for before there is one. Any failure
    // leaves here as MF_E_UNSUPPORTED_SERVICE.
    HRESULT hr = E_NOINTERFACE;
    if (riid != __uuidof(IDirect3DDeviceManager9))
        hr = QV_LOG_IF_FAILED(QueryInterface(riid, ppvObject));
    else if (IDirect3DDeviceManager9* pDeviceManager = m_device.Manager())
        hr = QV_LOG_IF_FAILED_AS("call", "m_pD3DDeviceManager->QueryInterface(riid, ppvObject)",
                                 pDeviceManager->QueryInterface(riid, ppvObject));
    return FAILED(hr) ? MF_E_UNSUPPORTED_SERVICE : hr;
}

STDMETHODIMP CD3DImageEVRPresenter::InitServicePointers(IMFTopologyServiceLookup* pLookup)
{
    const std::scoped_lock lock(m_csObjectLock);
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pLookup);

    ReleaseServices();
    QV_RETURN_IF_FAILED(GetServicePointer(pLookup, MR_VIDEO_RENDER_SERVICE, &m_pMediaEventSink));
    // The clock is optional, so its result is ignored, whereas a missing event sink or mixer ends
    // the call.
    GetServicePointer(pLookup, MR_VIDEO_RENDER_SERVICE, &m_pClock);
    QV_RETURN_IF_FAILED(GetServicePointer(pLookup, MR_VIDEO_MIXER_SERVICE, &m_pMixer));
    QV_RETURN_IF_FAILED(GetServicePointer(pLookup, MR_VIDEO_MIXER_SERVICE, &m_pMixerDeviceId));
    // Reached only with the required services in hand. It also ends an earlier shutdown, as
    // RefuseAfterShutdown tests this state.
    m_ePresenterState = PresenterState_Stopped;
    return S_OK;
}

void CD3DImageEVRPresenter::ReleaseServices()
{
    CEVRPresenterBase::ReleaseServices();
    m_pMixerDeviceId.Release();
}

HRESULT CD3DImageEVRPresenter::RefuseAfterShutdown() const
{
    QV_RETURN_IF_FALSE(m_ePresenterState != PresenterState_ShutDown, E_UNEXPECTED);
    return S_OK;
}

// Either rectangle may be null, which leaves that one as it is. A new destination moves nothing in
// the mixer, but it does lead to a repaint.
STDMETHODIMP CD3DImageEVRPresenter::SetVideoPosition(const MFVideoNormalizedRect* pnrcSource, const LPRECT prcDest)
try
{
    const std::scoped_lock lock(m_csObjectLock);
    QV_RETURN_IF_FAILED(CheckPositionRequest(pnrcSource, prcDest));

    const bool bNewDestination = prcDest && !::EqualRect(prcDest, &m_rcDestination);
    if (bNewDestination)
        m_rcDestination = *prcDest;

    const bool bNewSource = pnrcSource && !IsCurrentSourceRect(*pnrcSource);
    if (bNewSource)
    {
        // m_nrcSource is set only once the mixer has accepted the rectangle, so a refused one
        // still counts as new when it is asked for again.
        QV_RETURN_IF_FAILED(SetMixerSourceRect(pnrcSource));
        m_nrcSource = *pnrcSource;
    }

    if (bNewSource || bNewDestination)
        RenegotiateAndRepaint();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CD3DImageEVRPresenter::GetVideoPosition(MFVideoNormalizedRect* pnrcSource, LPRECT prcDest)
{
    const std::scoped_lock lock(m_csObjectLock);
    if (pnrcSource)
    {
        *pnrcSource = {0.0f, 0.0f, 1.0f, 1.0f};
        CComPtr<IMFAttributes> pAttributes;
        // The full picture set above stands unless there is a mixer with a zoom rectangle stored.
        if (m_pMixer && SUCCEEDED(m_pMixer->GetAttributes(&pAttributes)))
            pAttributes->GetBlob(VIDEO_ZOOM_RECT, reinterpret_cast<UINT8*>(pnrcSource), sizeof(*pnrcSource), nullptr);
    }
    if (prcDest)
    {
        // An empty destination is reported as the whole target: with none set and a reference
        // resolution of 1280 by 720, the answer is 0, 0, 1280, 720.
        const RECT rcReference{0, 0, m_sizeReferenceResolution.cx, m_sizeReferenceResolution.cy};
        *prcDest = ::IsRectEmpty(&m_rcDestination) ? rcReference : m_rcDestination;
    }
    return S_OK;
}

STDMETHODIMP CD3DImageEVRPresenter::SetAspectRatioMode(DWORD dwAspectRatioMode)
try
{
    const std::scoped_lock lock(m_csObjectLock);
    if (dwAspectRatioMode == m_dwAspectRatioMode)
        return S_OK;
    m_dwAspectRatioMode = dwAspectRatioMode;
    RenegotiateAndRepaint();
    return S_OK;
}
QV_CATCH_RETURN()

void CD3DImageEVRPresenter::RenegotiateAndRepaint()
{
    // Repaints only in a type that was accepted. While no sample is free, the repaint returns
    // S_FALSE and draws nothing.
    if (SUCCEEDED(RenegotiateMediaType()))
        ProcessOutputSingleFrame(true);
}

// Zero sizes and zero aspect terms are refused before any calculation. On failure *pTarget is left
// untouched.
HRESULT CD3DImageEVRPresenter::ChooseGeometry(const FrameGeometry& native, FrameGeometry* pTarget)
{
    QV_RETURN_IF_FALSE(native.uiWidth != 0 && native.uiHeight != 0, E_FAIL);
    QV_RETURN_IF_FALSE(native.uiPixelAspectX != 0 && native.uiPixelAspectY != 0, E_FAIL);

    const auto target = SurfaceGeometry(native, m_dwAspectRatioMode, m_sizeReferenceResolution);
    if (!target)
    {
        QV_LOG_ERROR(L"Requested aspect ratio mode is not supported yet %d", m_dwAspectRatioMode.Get());
        return E_FAIL;
    }
    *pTarget = *target;
    return S_OK;
}

// Null drops the type and the pool, and skips the shutdown check. Setting the current type again
// changes nothing, so queued frames survive it.
HRESULT CD3DImageEVRPresenter::SetMediaType(IMFMediaType* pType)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    if (pType)
    {
        QV_RETURN_IF_FAILED(CheckShutdown());
        if (IsCurrentMediaType(pType))
            return S_OK;
    }

    // The order matters: Flush repaints the last surface, which ClearSamplePool then releases.
    Flush();
    ClearSamplePool();
    m_pMediaType = pType;
    if (!pType)
        return S_OK;

    const MFRatio frameRate = GetFrameRateOrDefault(pType);
    m_dFrameRate = static_cast<double>(frameRate.Numerator) / frameRate.Denominator;
    return hr = QV_LOG_IF_FAILED(CreateSamplePool(pType));
}

// The rate becomes a fraction over one million: 25.0 gives 25,000,000 / 1,000,000 and a duration
// of 400,000 units of 100 ns, which is 40 ms. The fallback is the same 40 ms.
LONGLONG CD3DImageEVRPresenter::GetFrameDuration() const
{
    constexpr UINT32 kDenominator = 1'000'000;
    constexpr LONGLONG kFallbackDuration = 400'000;

    // Capped because casting a double beyond the UINT32 range is undefined; from about 4295 frames
    // per second on, the numerator stays at the maximum.
    const auto uiNumerator = static_cast<UINT32>(std::min<double>(m_dFrameRate * kDenominator, MAXUINT32));
    UINT64 ullDuration = 0;
    const HRESULT hr = SystemFunctions::MFFrameRateToAverageTimePerFrame(uiNumerator, kDenominator, &ullDuration);
    return SUCCEEDED(hr) ? static_cast<LONGLONG>(ullDuration) : kFallbackDuration;
}
