// Pausing, stopping, speeds and positions of a Video CD, all of which go through the navigator.
#include "ContentHandlers/VideoCD/QVPCSVCDContentHandler.h"

#include "Platform/Filters/Samples.h"
#include "RuntimeLogger/Log.h"

namespace
{
// The two ranges leave a gap between them: 1.5 and -3.0 are allowed, but 0.0 and -1.0 are not.
constexpr SpeedRange kForwardSpeeds{0.125, 8.0};
constexpr SpeedRange kBackwardSpeeds{-8.0, -2.0};

// Descending, so that of two equally near speeds the greater is offered.
constexpr std::array kForwardSteps{8.0, 4.0, 2.0, 1.0, 0.5, 0.25, 0.125};
constexpr std::array kBackwardSteps{-2.0, -4.0, -8.0};
} // namespace

HRESULT CQVPCSVCDContentHandler::PauseNavigator(bool bPause)
{
    CComPtr<IVcd20Control> pVcd20Control;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcd20Control));
    return pVcd20Control->Pause(bPause);
}

STDMETHODIMP CQVPCSVCDContentHandler::Stop()
{
    // Seek takes these two locks in the same order. Turning the order round in one of them could
    // deadlock the two.
    const std::scoped_lock transportLock(m_transportLock);
    std::unique_lock lock(m_setupLock);
    ReturnToNormalSpeed();

    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetNavigatorGraphControl(&pMediaControl));
    QV_RETURN_IF_FALSE(GetState() != QVPC_CHS_Uninitialized, E_FAIL);
    if (IsStateRunning() || IsStatePaused())
    {
        // Runs however the block is left, so the state becomes stopped even when
        // StopNavigatorAndGraph fails and the method returns early.
        const ScopeExit setStopped([this] { SetState(QVPC_CHS_Stopped); });
        QV_PASS_FAILURE(StopNavigatorAndGraph(pMediaControl, lock));
    }
    lock.unlock(); // The engine, too, stops the graph without it.
    return CQVPCContentHandlerDirectShowBase::Stop();
}

// Stops the navigator first and the graph after it. If the navigator is missing or refuses, the
// method returns before it touches the graph.
HRESULT CQVPCSVCDContentHandler::StopNavigatorAndGraph(IMediaControl* pMediaControl,
                                                       std::unique_lock<std::recursive_mutex>& setupLock)
{
    CComPtr<IVcd20Control> pVcd20Control;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcd20Control));
    QV_RETURN_IF_FAILED(pVcd20Control->Stop());

    // With AutoShow off, the video window does not come up by itself when the graph's state
    // changes later. A graph without IVideoWindow skips this step.
    if (const CComQIPtr<IVideoWindow> pVideoWindow{pMediaControl})
        pVideoWindow->put_AutoShow(OAFALSE);
    QV_RETURN_IF_FAILED(StopGraphOutsideLock(pMediaControl, setupLock));
    // The result of the wait is the method's result, so a stop that does not settle reaches the
    // caller as a failure.
    return WaitForSolidGraphState();
}

bool CQVPCSVCDContentHandler::IsSpeedAllowed(double dblSpeed)
{
    return IsStateUnderWay() && (kForwardSpeeds.Contains(dblSpeed) || kBackwardSpeeds.Contains(dblSpeed));
}

HRESULT CQVPCSVCDContentHandler::PlayNavigatorAt(double dblSpeed)
{
    CComPtr<IVcd20Control> pVcd20Control;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcd20Control));
    // The navigator takes the direction from the method and the speed without a sign: -4.0 becomes
    // PlayBackward(4.0).
    return dblSpeed >= 0.0 ? pVcd20Control->PlayForward(dblSpeed) : pVcd20Control->PlayBackward(-dblSpeed);
}

STDMETHODIMP CQVPCSVCDContentHandler::GetNearestPossiblePlaybackSpeed(double dblSpeed, double* pdblNearest)
{
    QV_RETURN_IF_NULL_OUT(pdblNearest);
    const std::scoped_lock lock(m_setupLock);
    // A smooth speed is offered unchanged if smooth speeds are available. Otherwise the sign picks
    // the list of steps, so -1.0 gives -2.0, the nearest backward step, and not a forward one.
    if (kSmoothSpeeds.Contains(dblSpeed) && HasSmoothSpeeds())
        *pdblNearest = dblSpeed;
    else
        *pdblNearest = dblSpeed > 0.0 ? NearestSpeed(dblSpeed, kForwardSteps) : NearestSpeed(dblSpeed, kBackwardSteps);
    return S_OK;
}

STDMETHODIMP CQVPCSVCDContentHandler::Seek(LONGLONG llNewPosition, LONGLONG* pllCurrentPosition)
{
    QV_LOG_INFO(L"Seek( %s , pllCurrentPosition )", QVRuntimeLogger::DefaultStringConverter::ToString(llNewPosition));
    // Set before the range check, so a refused position also leaves -1 behind.
    PresetOut(pllCurrentPosition, -1);
    const LONGLONG llMilliseconds = llNewPosition / kUnitsPerMillisecond;
    // The navigator takes a DWORD of milliseconds. Without this check -1 would wrap to 4294967295,
    // and a larger value would lose its upper bits.
    QV_RETURN_IF_FALSE(std::in_range<DWORD>(llMilliseconds), E_INVALIDARG);

    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IVcd20Control> pVcd20Control;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcd20Control));
    const HRESULT hr = QVRuntimeLogger::LogIfFailed(
        QV_CALL_SITE, pVcd20Control->PlayAtTime(static_cast<DWORD>(llMilliseconds)), "call",
        "pVcd20Control->PlayAtTime(DWORD(LONGLONG(llNewPosition)/QVPC_MILISECOND))");
    // The position is read back only after this wait. Its result is ignored, as Seek answers with
    // the result of PlayAtTime.
    WaitForSolidGraphState();
    // If this reading fails, the output becomes 0, but the seek still counts as done.
    if (SUCCEEDED(hr) && pllCurrentPosition)
        GetCurrentPosition(pllCurrentPosition);
    return hr;
}

// Takes no lock, so that it answers while a seek or a change of speed is under way.
STDMETHODIMP CQVPCSVCDContentHandler::GetCurrentPosition(LONGLONG* pllCurrentPosition)
{
    QV_RETURN_IF_NULL_OUT(pllCurrentPosition);
    *pllCurrentPosition = 0;

    CComPtr<IVcd20Info> pVcd20Info;
    DWORD dwRes = 0;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcd20Info));
    QV_RETURN_IF_FAILED(pVcd20Info->GetCurrentTrackTime(&dwRes));
    *pllCurrentPosition = dwRes * kUnitsPerMillisecond;
    return S_OK;
}

// Gives the length of the current track, not of the disc, to match the positions of Seek and
// GetCurrentPosition. On failure the output stays 0.
STDMETHODIMP CQVPCSVCDContentHandler::GetDuration(LONGLONG* pllDuration)
{
    QV_RETURN_IF_NULL_OUT(pllDuration);
    *pllDuration = 0;

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IVcd20Info> pVcd20Info;
    DWORD dwRes = 0;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcd20Info));
    QV_RETURN_IF_FAILED(pVcd20Info->GetTotalTrackTime(&dwRes));
    *pllDuration = dwRes * kUnitsPerMillisecond;
    return S_OK;
}
