// The speeds at which a DVD can play, and the filters that are told of them.
#include "ContentHandlers/Dvd/QVPCDvdContentHandler.h"

#include "RuntimeLogger/Log.h"

// A speed that waits for Play counts already.
STDMETHODIMP CQVPCDvdContentHandler::GetCurrentPlaybackSpeed(double* pdblSpeed)
{
    QV_RETURN_IF_NULL_OUT(pdblSpeed);
    QV_LOG_OUT_PARAMETER(pdblSpeed);
    // The warning and the product use this one copy of the factors. A pending speed takes
    // precedence over the product.
    const SpeedFactors factors = m_speeds.GetFactors();
    factors.WarnIfBothInUse();
    *pdblSpeed = m_speeds.GetPending().value_or(factors.Product());
    return S_OK;
}

STDMETHODIMP CQVPCDvdContentHandler::GetNearestPossiblePlaybackSpeed(double dblSpeed, double* pdblNearest)
{
    QV_RETURN_IF_NULL_OUT(pdblNearest);
    // Far outside the offered speeds, their distances would all round to the same.
    const double dblWanted = std::clamp(dblSpeed, kBackwardTrickSpeeds.dblMin, kForwardTrickSpeeds.dblMax);
    // Each group first offers its own nearest speed, and the nearer of the two offers wins.
    const std::array candidates{NearestSmoothSpeed(dblWanted, HasSmoothSpeeds()),
                                NearestSpeed(dblWanted, kTrickPlaySpeeds)};
    *pdblNearest = NearestSpeed(dblWanted, candidates);
    return S_OK;
}

bool CQVPCDvdContentHandler::IsSpeedAllowed(double dblSpeed)
{
    if (!m_status.Allows(dblSpeed >= 0.0 ? UOP_FLAG_Play_Forwards : UOP_FLAG_Play_Backwards))
        return false;
    // Normal speed needs only the disc's permission. Other speeds also need a menu or title
    // domain, a state that is under way and a place in one of the trick ranges.
    if (dblSpeed == kNormalSpeed)
        return true;
    return m_status.IsInMenuOrTitleDomain() && IsStateUnderWay() &&
           (kForwardTrickSpeeds.Contains(dblSpeed) || kBackwardTrickSpeeds.Contains(dblSpeed));
}

HRESULT CQVPCDvdContentHandler::PlayNavigatorAt(double dblSpeed)
{
    // The method carries the direction and the argument is the magnitude: -2.0 becomes
    // PlayBackwards with 2.0.
    return dblSpeed >= 0.0 ? m_navigator.Command(&IDvdControl2::PlayForwards, dblSpeed)
                           : m_navigator.Command(&IDvdControl2::PlayBackwards, -dblSpeed);
}

bool CQVPCDvdContentHandler::HasSmoothSpeeds()
{
    // Needs the base class's consent and also a filter that can stretch the sound in time.
    return CNavigatorContentHandler::HasSmoothSpeeds() &&
           SUCCEEDED(m_filters.TestFilterInterface(IID_IAudioTimeStretch));
}

HRESULT CQVPCDvdContentHandler::SetSoundSpeed(double dblSpeed)
{
    QV_RETURN_IF_FAILED(CNavigatorContentHandler::SetSoundSpeed(dblSpeed));
    CComPtr<IAudioTimeStretch> pTimeStretch;
    // Having no such filter is no error, but one that refuses the rate makes the call fail.
    return SUCCEEDED(FindFilterInterface(&pTimeStretch)) ? pTimeStretch->SetTimeStretchRate(dblSpeed) : S_OK;
}
