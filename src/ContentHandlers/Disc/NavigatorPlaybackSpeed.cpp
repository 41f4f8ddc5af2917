// How a change of speed is shared between the navigator and the sound's filters.
#include "ContentHandlers/Disc/NavigatorContentHandler.h"

#include "Outside/RateControl.h"
#include "RuntimeLogger/Log.h"

// The host sees one number: factors of 8.0 and 1.0 give 8.0, and 1.0 and 1.5 give 1.5. A pending
// speed is not part of it.
STDMETHODIMP CNavigatorContentHandler::GetCurrentPlaybackSpeed(double* pdblSpeed)
{
    QV_RETURN_IF_NULL_OUT(pdblSpeed);
    *pdblSpeed = m_speeds.GetFactors().Product();
    return S_OK;
}

STDMETHODIMP CNavigatorContentHandler::CanSetPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet)
{
    if (pbCanSet)
        *pbCanSet = VARIANT_FALSE;
    // Zero must be refused, because CNavigatorSpeeds stores 0.0 to mean that no speed is pending.
    QV_RETURN_IF_FALSE(dblSpeed != 0.0, E_INVALIDARG);
    QV_RETURN_IF_NULL_OUT(pbCanSet);

    const std::scoped_lock lock(m_setupLock);
    *pbCanSet = ToVariantBool(IsSpeedAllowed(dblSpeed));
    return S_OK;
}

STDMETHODIMP CNavigatorContentHandler::SetPlaybackSpeed(double dblSpeed)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"SetPlaybackSpeed ( %s )", QVRuntimeLogger::DefaultStringConverter::ToString(dblSpeed));
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);

    const std::scoped_lock transportLock(m_transportLock);
    // CanSetPlaybackSpeed takes this lock again on the same thread, so it has to be a recursive
    // one.
    const std::scoped_lock lock(m_setupLock);
    VARIANT_BOOL bCanSetSpeed = VARIANT_FALSE;
    QV_RETURN_IF_FAILED(CanSetPlaybackSpeed(dblSpeed, &bCanSetSpeed));
    QV_RETURN_IF_FALSE(bCanSetSpeed != VARIANT_FALSE, E_FAIL);

    // Paused at 1.0, a request for 2.0 becomes pending. A further request for 1.0 equals the
    // current product and drops it, so the next Play goes on at 1.0.
    if (dblSpeed == m_speeds.GetFactors().Product())
        m_speeds.TakePending(); // The host has taken back what it asked for earlier.
    else if (IsStatePaused() || IsStateStopped())
        m_speeds.SetPending(dblSpeed);
    else
        QV_RETURN_IF_FAILED(DoSetPlaybackSpeed(dblSpeed));
    return hr;
}

STDMETHODIMP CNavigatorContentHandler::CanSetSmoothPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet)
{
    QV_RETURN_IF_NULL_OUT(pbCanSet);
    // A refused speed also returns success, so the flag is tested next. An allowed speed is smooth
    // only if it is its own nearest smooth speed; one that would be rounded is not.
    QV_RETURN_IF_FAILED(CanSetPlaybackSpeed(dblSpeed, pbCanSet));
    if (*pbCanSet)
        *pbCanSet = ToVariantBool(dblSpeed == NearestSmoothSpeed(dblSpeed, HasSmoothSpeeds()));
    return S_OK;
}

STDMETHODIMP CNavigatorContentHandler::GetNearestPossibleSmoothPlaybackSpeed(double dblSpeed, double* pdblNearest)
{
    QV_RETURN_IF_NULL_OUT(pdblNearest);
    *pdblNearest = NearestSmoothSpeed(dblSpeed, HasSmoothSpeeds());
    return S_OK;
}

bool CNavigatorContentHandler::HasSmoothSpeeds()
{
    return SUCCEEDED(m_filters.TestFilterInterface(__uuidof(ITimeStretch)));
}

HRESULT CNavigatorContentHandler::SetSoundSpeed(double dblSpeed)
{
    CComPtr<ITimeStretch> pTimeStretch;
    // S_OK without the filter matters to Scan, which would otherwise stop before it reaches the
    // navigator.
    return SUCCEEDED(FindFilterInterface(&pTimeStretch)) ? pTimeStretch->SetSpeed(static_cast<float>(dblSpeed)) : S_OK;
}

void CNavigatorContentHandler::ReturnToNormalSpeed()
{
    // This goes through the public setter, so in a paused handler the normal speed only becomes
    // pending.
    if (m_speeds.GetFactors() != SpeedFactors())
        SetPlaybackSpeed(kNormalSpeed);
}

void CNavigatorContentHandler::CurrentSpeedChanged(SpeedFactors factors)
{
    // An unchanged pair ends here, so the host gets a signal only for a real change.
    if (!m_speeds.SetFactors(factors))
        return;
    factors.WarnIfBothInUse();
    FireSimpleSignal(QVPC::Signal::SpeedChanged);
}

// The factors are stored before the calls, so that the navigator's own report of its new rate is no further change.
HRESULT CNavigatorContentHandler::DoSetPlaybackSpeed(double dblSpeed)
{
    QV_LOG_INFO(L"SetPlaybackSpeed ( %s )", QVRuntimeLogger::DefaultStringConverter::ToString(dblSpeed));
    // Kept for a failure: storing the old pair again signals once more, and the host reads the
    // speed that it had before.
    const SpeedFactors former = m_speeds.GetFactors();
    // A speed within the smooth range still becomes a scan when the graph cannot stretch the
    // sound.
    const HRESULT hr = kSmoothSpeeds.Contains(dblSpeed) && HasSmoothSpeeds() ? PlaySmoothly(dblSpeed) : Scan(dblSpeed);
    if (SUCCEEDED(hr))
        SetPlaybackState();
    else
        CurrentSpeedChanged(former);
    return hr;
}

HRESULT CNavigatorContentHandler::PlaySmoothly(double dblSpeed)
{
    QV_LOG_INFO(L"Using Timestretch Method");
    // The navigator's factor keeps its default of 1.0. Going from a scan at 8.0 to 1.5 changes the
    // pair from 8.0 and 1.0 to 1.0 and 1.5, and the navigator leaves the scan before the sound is
    // stretched.
    CurrentSpeedChanged({.dblTimeStretch = dblSpeed});
    QV_RETURN_IF_FAILED(PlayNavigatorAt(kNormalSpeed));
    return SetSoundSpeed(dblSpeed);
}

HRESULT CNavigatorContentHandler::Scan(double dblSpeed)
{
    QV_LOG_INFO(L"Using Normal Method");
    CurrentSpeedChanged({.dblNavigator = dblSpeed});
    // The reverse order of PlaySmoothly: the stretching ends first, and the navigator scans only
    // if that succeeded.
    HRESULT hr = SetSoundSpeed(kNormalSpeed);
    if (SUCCEEDED(hr))
        hr = PlayNavigatorAt(dblSpeed);
    QV_LOG_WARNING(SUCCEEDED(hr) ? L"SUCCESS: Speed is %f" : L"FAILED: Speed should be %f", dblSpeed);
    return hr;
}
