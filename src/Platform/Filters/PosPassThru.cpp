/*
 * Answers IMediaPosition by converting seconds and calling the object's own IMediaSeeking methods,
 * for which GetUpstreamSeeking finds the interface on the pin connected to the input pin. The
 * renderer's version puts its own position first: sample times and the end of the stream are
 * registered as they come, and GetCurrentPosition turns to the base class only when GetMediaTime
 * fails. The registered time and the end flag are shared between threads under m_lock.
 */
#include "Platform/Filters/PosPassThru.h"

#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/Samples.h"

#include <cmath>

namespace
{

constexpr LONG kAutomationTrue = -1;

LONGLONG ToReferenceTime(REFTIME seconds)
{
    // Rounds to the nearest unit, since a decimal fraction held in a double may lie just below the
    // unit meant and would lose it by truncation.
    return std::llround(seconds * kUnitsPerSecond);
}

} // namespace

CPosPassThru::CPosPassThru(CUnknown& owner, IPin& inputPin)
    : WithInterfaces(&owner), m_owner(owner), m_inputPin(inputPin)
{
}

STDMETHODIMP CPosPassThru::QueryInterface(REFIID iid, void** ppObject)
{
    // The owner answers every query, so that this member and the owner appear as one COM object
    // with one identity.
    return m_owner.QueryInterface(iid, ppObject);
}

HRESULT CPosPassThru::GetUpstreamSeeking(IMediaSeeking** ppSeeking)
{
    // The graph leaves out of its seeking those renderers that answer E_NOTIMPL.
    const CComPtr<IPin> pPeer = PeerOf(&m_inputPin);
    // An unconnected input pin and a peer without IMediaSeeking give the same answer, whatever
    // error the query returned.
    return pPeer && SUCCEEDED(pPeer->QueryInterface(IID_PPV_ARGS(ppSeeking))) ? S_OK : E_NOTIMPL;
}

STDMETHODIMP CPosPassThru::get_Duration(REFTIME* pSeconds)
{
    return GetSeconds(&IMediaSeeking::GetDuration, pSeconds);
}

STDMETHODIMP CPosPassThru::put_CurrentPosition(REFTIME seconds)
{
    LONGLONG position = ToReferenceTime(seconds);
    return SetPositions(&position, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
}

STDMETHODIMP CPosPassThru::get_CurrentPosition(REFTIME* pSeconds)
{
    return GetSeconds(&IMediaSeeking::GetCurrentPosition, pSeconds);
}

STDMETHODIMP CPosPassThru::get_StopTime(REFTIME* pSeconds)
{
    return GetSeconds(&IMediaSeeking::GetStopPosition, pSeconds);
}

STDMETHODIMP CPosPassThru::put_StopTime(REFTIME seconds)
{
    LONGLONG position = ToReferenceTime(seconds);
    return SetPositions(nullptr, AM_SEEKING_NoPositioning, &position, AM_SEEKING_AbsolutePositioning);
}

STDMETHODIMP CPosPassThru::get_PrerollTime(REFTIME* pSeconds)
{
    return GetSeconds(&IMediaSeeking::GetPreroll, pSeconds);
}

STDMETHODIMP CPosPassThru::put_PrerollTime(REFTIME seconds)
{
    // IMediaSeeking has no counterpart.
    const CComQIPtr<IMediaPosition> pPosition(PeerOf(&m_inputPin));
    return pPosition ? pPosition->put_PrerollTime(seconds) : E_NOTIMPL;
}

STDMETHODIMP CPosPassThru::put_Rate(double rate)
{
    return SetRate(rate);
}

STDMETHODIMP CPosPassThru::get_Rate(double* pRate)
{
    return GetRate(pRate);
}

STDMETHODIMP CPosPassThru::CanSeekForward(LONG* pCan)
{
    return HasCapability(AM_SEEKING_CanSeekForwards, pCan);
}

STDMETHODIMP CPosPassThru::CanSeekBackward(LONG* pCan)
{
    return HasCapability(AM_SEEKING_CanSeekBackwards, pCan);
}

HRESULT CPosPassThru::GetSeconds(HRESULT (STDMETHODCALLTYPE IMediaSeeking::*getter)(LONGLONG*), REFTIME* pSeconds)
{
    LONGLONG time = 0;
    // The call through the member pointer is still virtual: for get_CurrentPosition on a renderer
    // it reaches CRendererPosPassThru::GetCurrentPosition, and so the time of the last sample.
    RETURN_IF_FAILED((static_cast<IMediaSeeking*>(this)->*getter)(&time));
    return ReturnValue(pSeconds, static_cast<REFTIME>(time) / kUnitsPerSecond);
}

HRESULT CPosPassThru::HasCapability(DWORD capability, LONG* pHas)
{
    DWORD capabilities = 0;
    RETURN_IF_FAILED(GetCapabilities(&capabilities));
    return ReturnValue(pHas, capabilities & capability ? kAutomationTrue : 0);
}

STDMETHODIMP CRendererPosPassThru::GetCurrentPosition(LONGLONG* pCurrent)
{
    return SUCCEEDED(GetMediaTime(pCurrent)) ? S_OK : CPosPassThru::GetCurrentPosition(pCurrent);
}

void CRendererPosPassThru::RegisterMediaTime(IMediaSample* pSample, REFERENCE_TIME segmentStart)
{
    // A sample without a start time leaves the last position standing. With a segment start of
    // 50,000,000, a sample that starts at 400,000 registers 50,400,000.
    if (const auto start = SampleStartTime(pSample))
        RegisterMediaTime(segmentStart + *start);
}

void CRendererPosPassThru::RegisterMediaTime(LONGLONG start)
{
    const std::scoped_lock lock(m_lock);
    m_mediaTime = start;
    m_atEnd = false;
}

void CRendererPosPassThru::ResetMediaTime()
{
    const std::scoped_lock lock(m_lock);
    // The end flag may stay set: without a time it has no effect, and the next registration clears
    // it.
    m_mediaTime.reset();
}

void CRendererPosPassThru::EOS()
{
    // The stop position is fetched later: the streaming thread must not call upstream, where a seek may wait for it.
    const std::scoped_lock lock(m_lock);
    m_atEnd = true;
}

HRESULT CRendererPosPassThru::GetMediaTime(LONGLONG* pStart)
{
    if (!pStart)
        return E_POINTER;

    std::unique_lock lock(m_lock);
    if (!m_mediaTime)
        return E_FAIL;
    const LONGLONG time = *m_mediaTime;
    const bool atEnd = m_atEnd;
    // Both values are copied out first, because the calls below go upstream and may block, and the
    // streaming thread needs this lock to register its next sample.
    lock.unlock();

    if (atEnd && SUCCEEDED(GetStopPosition(pStart)))
        return S_OK;
    // Reached before the end, or when the stop position cannot be had. The null target format
    // means the current one, in which GetStopPosition answers already.
    return ConvertTimeFormat(pStart, nullptr, time, &TIME_FORMAT_MEDIA_TIME);
}
