// Position, stop position and rate of the multiple-audio source's pin. Media time is the only time format.
#include "DirectShowFilter/QVMultipleAudioSource/KyMultipleAudioSourcePin.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

constexpr DWORD kCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards | AM_SEEKING_CanSeekBackwards |
                                AM_SEEKING_CanGetCurrentPos | AM_SEEKING_CanGetDuration | AM_SEEKING_CanPlayBackwards;
constexpr double kSlowestRate = 0.125;
constexpr double kFastestRate = 32.0;

} // namespace

STDMETHODIMP CKyMultipleAudioSourcePin::GetCapabilities(DWORD* pCapabilities)
{
    return ReturnValue(pCapabilities, kCapabilities);
}

STDMETHODIMP CKyMultipleAudioSourcePin::CheckCapabilities(DWORD* pCapabilities)
{
    if (!pCapabilities)
        return E_POINTER;
    const DWORD asked = std::exchange(*pCapabilities, *pCapabilities & kCapabilities);
    if (*pCapabilities == asked)
        return S_OK;
    return *pCapabilities ? S_FALSE : E_FAIL;
}

STDMETHODIMP CKyMultipleAudioSourcePin::IsFormatSupported(const GUID* pFormat)
{
    if (!pFormat)
        return E_POINTER;
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CKyMultipleAudioSourcePin::SetTimeFormat(const GUID* pFormat)
{
    const HRESULT hr = IsFormatSupported(pFormat);
    return hr == S_FALSE ? E_INVALIDARG : hr;
}

STDMETHODIMP CKyMultipleAudioSourcePin::GetDuration(LONGLONG* pDuration)
{
    RETURN_IF_FAILED(ReturnValue(pDuration, 0));
    RETURN_IF_FAILED(m_sequence.GetDuration(*pDuration));
    if (const REFERENCE_TIME stop = m_stop; stop >= 0)
        *pDuration = std::min(*pDuration, stop);
    return S_OK;
}

STDMETHODIMP CKyMultipleAudioSourcePin::GetStopPosition(LONGLONG* pStop)
{
    RETURN_IF_FAILED(ReturnValue(pStop, kNoStop));
    REFERENCE_TIME stop = m_stop;
    if (stop < 0)
        RETURN_IF_FAILED(GetDuration(&stop));
    return ReturnValue(pStop, stop);
}

STDMETHODIMP CKyMultipleAudioSourcePin::GetCurrentPosition(LONGLONG* pCurrent)
{
    return ReturnValue(pCurrent, m_mediaTime - m_seekOrigin);
}

STDMETHODIMP CKyMultipleAudioSourcePin::ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG,
                                                          const GUID* pSourceFormat)
{
    return pTarget && pTargetFormat && pSourceFormat ? E_NOTIMPL : E_POINTER;
}

STDMETHODIMP CKyMultipleAudioSourcePin::SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop,
                                                     DWORD stopFlags)
{
    const DWORD currentPositioning = currentFlags & AM_SEEKING_PositioningBitsMask;
    const DWORD stopPositioning = stopFlags & AM_SEEKING_PositioningBitsMask;
    if (!pCurrent)
        return E_POINTER;
    if (!pStop && stopPositioning != AM_SEEKING_NoPositioning)
        return E_INVALIDARG;

    if (currentPositioning == AM_SEEKING_NoPositioning)
        return ApplyStop(pStop, stopPositioning, m_mediaTime);
    if (currentPositioning != AM_SEEKING_AbsolutePositioning || *pCurrent < 0)
    {
        ApplyStop(pStop, stopPositioning, m_mediaTime);
        return E_INVALIDARG;
    }

    // The stop position changes while the thread is idle as well, or it might end the new segment at the old one.
    HRESULT hrSeek = S_OK;
    HRESULT hrStop = S_OK;
    FlushAndRestart([&] {
        m_seekOrigin = m_mediaTime = *pCurrent;
        m_rateOfNewSegment = 1.0;
        hrSeek = m_sequence.MoveTo(*pCurrent);
        hrStop = ApplyStop(pStop, stopPositioning, *pCurrent);
    });
    return FAILED(hrStop) ? hrStop : hrSeek;
}

HRESULT CKyMultipleAudioSourcePin::ApplyStop(const LONGLONG* pStop, DWORD positioning, REFERENCE_TIME current)
{
    switch (positioning)
    {
    case AM_SEEKING_NoPositioning:
        return S_OK;
    case AM_SEEKING_AbsolutePositioning:
        m_stop = *pStop;
        return *pStop < current ? E_INVALIDARG : S_OK;
    case AM_SEEKING_RelativePositioning:
        if (*pStop < 0 || current > LLONG_MAX - *pStop)
            return E_INVALIDARG;
        m_stop = current + *pStop;
        return S_OK;
    default:
        return E_INVALIDARG;
    }
}

STDMETHODIMP CKyMultipleAudioSourcePin::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    ReturnValue(pCurrent, 0);
    RETURN_IF_FAILED(ReturnValue(pStop, kNoStop));
    RETURN_IF_FAILED(GetCurrentPosition(pCurrent));
    return GetStopPosition(pStop);
}

STDMETHODIMP CKyMultipleAudioSourcePin::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    RETURN_IF_FAILED(ReturnValue(pEarliest, 0));
    return GetDuration(pLatest);
}

HRESULT CKyMultipleAudioSourcePin::ChangeRate(double rate, double segmentRate)
{
    const bool valid = std::abs(rate) >= kSlowestRate && std::abs(rate) <= kFastestRate;
    if (!valid)
        return E_INVALIDARG;

    HRESULT hr = S_OK;
    FlushAndRestart([&] {
        // The sound goes on where the silence has got to. Going backwards, that may be before the start.
        if (m_rate.exchange(rate) != 1.0 && rate == 1.0)
            hr = m_sequence.MoveTo(std::max<REFERENCE_TIME>(m_mediaTime, 0));
        m_rateOfNewSegment = segmentRate;
    });
    return hr;
}
