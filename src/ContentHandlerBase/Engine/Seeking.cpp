// Positions and seeking. Whatever fails through IMediaSeeking is tried once more through the graph's IMediaPosition.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/MediaSeekingFromAviSeeking.h"
#include "ContentHandlerBase/Engine/MediaTime.h"
#include "Outside/GpuVideoEffects.h"
#include "RuntimeLogger/Log.h"

namespace
{

bool HasCapability(IMediaSeeking* pSeeking, DWORD dwCapability)
{
    return pSeeking->CheckCapabilities(&dwCapability) == S_OK;
}

HRESULT ReadThroughMediaPosition(const CEngineGraph& graph, decltype(&IMediaPosition::get_Duration) read,
                                 LONGLONG* pllTime)
{
    *pllTime = kUnknownMediaTime;
    CComPtr<IMediaPosition> pPosition;
    REFTIME dblSeconds = -1.0;
    HRESULT hr = graph.Query(&pPosition);
    if (SUCCEEDED(hr) && SUCCEEDED(hr = (pPosition.Get()->*read)(&dblSeconds)))
        *pllTime = SecondsToMediaTime(dblSeconds);
    return hr;
}

HRESULT MoveThroughMediaSeeking(IMediaSeeking* pSeeking, LONGLONG llPosition, LONGLONG* pllReached)
{
    const HRESULT hr =
        pSeeking->SetPositions(&llPosition, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
    return SUCCEEDED(hr) && pllReached ? pSeeking->GetCurrentPosition(pllReached) : hr;
}

HRESULT MoveThroughMediaPosition(const CEngineGraph& graph, LONGLONG llPosition, LONGLONG* pllReached)
{
    CComPtr<IMediaPosition> pPosition;
    QV_RETURN_IF_FAILED(graph.Query(&pPosition));
    QV_RETURN_IF_FAILED(pPosition->put_CurrentPosition(MediaTimeToSeconds(llPosition)));
    return pllReached ? ReadThroughMediaPosition(graph, &IMediaPosition::get_CurrentPosition, pllReached) : S_OK;
}

} // namespace

HRESULT CQVPCContentHandlerDirectShowBase::GetMediaSeeking(IMediaSeeking** ppMediaSeeking)
{
    QV_RETURN_IF_NULL_OUT(ppMediaSeeking);
    CComPtr<IAviSeeking> pAviSeeking;
    if (m_graph.Exists() && SUCCEEDED(FindFilterInterface(&pAviSeeking)))
        return CMediaSeekingFromAviSeeking::CreateMediaSeeking(pAviSeeking, ppMediaSeeking);
    return GetGraphInterface(ppMediaSeeking);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetSeekRange(LONGLONG* pllMinimum, LONGLONG* pllMaximum)
{
    if (pllMinimum)
        *pllMinimum = 0;
    if (pllMaximum)
        *pllMaximum = kUnknownMediaTime;
    QV_RETURN_IF_NULL_OUT(pllMinimum);
    QV_RETURN_IF_NULL_OUT(pllMaximum);

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IMediaSeeking> pSeeking;
    QV_RETURN_IF_FAILED(GetMediaSeeking(&pSeeking));
    if (HasCapability(pSeeking, AM_SEEKING_CanSeekAbsolute) && FAILED(GetDuration(pllMaximum)))
        *pllMaximum = kUnknownMediaTime;
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetSeekRange2(LONGLONG* pllMinimum, LONGLONG* pllMaximum)
{
    return GetSeekRange(pllMinimum, pllMaximum);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::CanSeek(VARIANT_BOOL* pbCanSeek)
{
    QV_RETURN_IF_NULL_OUT(pbCanSeek);
    LONGLONG llMinimum = 0;
    LONGLONG llMaximum = kUnknownMediaTime;
    const HRESULT hr = GetSeekRange(&llMinimum, &llMaximum);
    *pbCanSeek = ToVariantBool(SUCCEEDED(hr) && llMaximum >= llMinimum);
    return hr;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::Seek(LONGLONG llPosition, LONGLONG* pllCurrentPosition)
try
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    QV_LOG_INFO(L"Seek ( %s, pllCurrentPosition )", QVRuntimeLogger::DefaultStringConverter::ToString(llPosition));
    QV_LOG_OUT_PARAMETER(pllCurrentPosition);
    if (pllCurrentPosition)
        *pllCurrentPosition = kUnknownMediaTime;

    VARIANT_BOOL bCanSeek = VARIANT_FALSE;
    HRESULT hr = CanSeek(&bCanSeek);
    if (!bCanSeek)
    {
        QV_LOG_WARNING(L"Seek requested, but CanSeek returned false");
        return E_FAIL;
    }
    if (FAILED(hr))
        return hr;

    CancelFrameStep();
    {
        const CTimeEventTable::CSeekScope seeking(m_timeEvents);
        hr = MoveTo(llPosition, pllCurrentPosition);
        if (SUCCEEDED(hr))
            m_timeEvents.UpdateTimeEventPositionAfterSeek(llPosition);
        WaitForSolidGraphState();
    }
    if (SUCCEEDED(hr))
        TellSubtitleEffectPosition(llPosition);
    return hr;
}
QV_CATCH_RETURN()

// Takes no lock, so that it answers while a seek or a change of speed is under way.
STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetCurrentPosition(LONGLONG* pllCurrentPosition)
{
    QV_RETURN_IF_NULL_OUT(pllCurrentPosition);
    *pllCurrentPosition = kUnknownMediaTime;

    const CGraphUse use(m_graph);
    // At normal speed the graph's clock is more exact than a source's own idea of its position.
    double dblSpeed = kNormalSpeed;
    CComPtr<IMediaSeeking> pSeeking;
    HRESULT hr = GetCurrentPlaybackSpeed(&dblSpeed);
    if (SUCCEEDED(hr))
        hr = dblSpeed == kNormalSpeed ? GetGraphInterface(&pSeeking) : GetMediaSeeking(&pSeeking);
    if (SUCCEEDED(hr) && SUCCEEDED(hr = pSeeking->GetCurrentPosition(pllCurrentPosition)))
        return hr;
    return ReadThroughMediaPosition(m_graph, &IMediaPosition::get_CurrentPosition, pllCurrentPosition);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetDuration(LONGLONG* pllDuration)
{
    QV_RETURN_IF_NULL_OUT(pllDuration);
    *pllDuration = kUnknownMediaTime;
    QV_LOG_OUT_PARAMETER(pllDuration);

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IMediaSeeking> pSeeking;
    if (SUCCEEDED(GetMediaSeeking(&pSeeking)))
    {
        if (!HasCapability(pSeeking, AM_SEEKING_CanGetDuration))
            return S_OK;
        if (const HRESULT hr = pSeeking->GetDuration(pllDuration); SUCCEEDED(hr))
            return hr;
    }
    return ReadThroughMediaPosition(m_graph, &IMediaPosition::get_Duration, pllDuration);
}

HRESULT CQVPCContentHandlerDirectShowBase::MoveTo(LONGLONG llPosition, LONGLONG* pllReached)
{
    CComPtr<IMediaSeeking> pSeeking;
    HRESULT hr = GetMediaSeeking(&pSeeking);
    if (SUCCEEDED(hr) && SUCCEEDED(hr = MoveThroughMediaSeeking(pSeeking, llPosition, pllReached)))
        return hr;
    return MoveThroughMediaPosition(m_graph, llPosition, pllReached);
}

// The effect sees only stream times, which start anew after every seek and every change of rate.
void CQVPCContentHandlerDirectShowBase::TellSubtitleEffectPosition(LONGLONG llPosition)
{
    CComPtr<ISmartSubtitle> pSubtitle;
    m_filters.GetInterfaceFromCache(&pSubtitle);
    if (const CComQIPtr<ISmartSubtitleTiming> pTiming{pSubtitle})
        pTiming->SetPosition(llPosition);
}
