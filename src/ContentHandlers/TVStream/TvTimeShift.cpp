// Positions in the time-shift buffer. The source counts milliseconds back from the live point; the host counts forwards
// from the oldest point of the buffer.
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandler.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "Platform/Filters/Samples.h"
#include "Public/TransportStreamSource.h"
#include "RuntimeLogger/Log.h"

// The range starts at 0, the oldest point, and ends at the greatest distance from the live point,
// converted from milliseconds. Both places are preset before either is checked, so one that was
// given holds 0 even if the other is missing.
STDMETHODIMP CQVPCTVStreamContentHandler::GetSeekRange(LONGLONG* pllMinimum, LONGLONG* pllMaximum)
{
    QV_TRACE_METHOD();
    PresetOut(pllMinimum);
    PresetOut(pllMaximum);
    QV_RETURN_IF_NULL_OUT(pllMinimum);
    QV_RETURN_IF_NULL_OUT(pllMaximum);

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IQVTSSourceTimeShift> pTimeShift;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pTimeShift));
    long lMaxDistance = 0;
    QV_RETURN_IF_FAILED(pTimeShift->GetMaximumTimeDistance(&lMaxDistance));
    *pllMaximum = lMaxDistance * kUnitsPerMillisecond;
    return S_OK;
}

// A failure to get the range becomes a plain no with S_OK. As the start is 0, a range of length 0
// still counts as seekable.
STDMETHODIMP CQVPCTVStreamContentHandler::CanSeek(VARIANT_BOOL* pbCanSeek)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pbCanSeek);
    LONGLONG llStart = 0;
    LONGLONG llEnd = 0;
    *pbCanSeek = ToVariantBool(SUCCEEDED(GetSeekRange(&llStart, &llEnd)) && llEnd >= llStart);
    return S_OK;
}

STDMETHODIMP CQVPCTVStreamContentHandler::Seek(LONGLONG llPosition, LONGLONG* pllCurrentPosition)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pllCurrentPosition);
    *pllCurrentPosition = 0;

    const std::scoped_lock transportLock(m_transportLock); // The source stops and restarts the graph.
    // Only to wait for a change of state that is under way.
    const CGraphUse use(Graph());
    CComPtr<IMediaControl> pMediaControl;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaControl));
    OAFilterState fs = State_Stopped;
    // The state itself is not used; the call is there for its wait of up to a second.
    QV_RETURN_IF_FAILED(pMediaControl->GetState(1000, &fs));

    // Taken only after the wait, so that callers who need just this lock, such as
    // GetCurrentPosition, are not held up by it.
    const std::scoped_lock lock(m_setupLock);
    const HRESULT hr = SeekInTimeShiftBuffer(llPosition, pllCurrentPosition);
    // Also done after a failed seek, since the source may have stopped the graph by then. The
    // result of the seek is what the host gets.
    WaitForSolidGraphState();
    return hr;
}

// Seek calls this with the transport and setup locks held. GetCurrentPosition takes the setup lock
// again on the same thread, so that lock has to be recursive.
HRESULT CQVPCTVStreamContentHandler::SeekInTimeShiftBuffer(LONGLONG llPosition, LONGLONG* pllCurrentPosition)
{
    CComPtr<IQVTSSourceTimeShift> pTimeShift;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pTimeShift));
    long lMaxDistance = 0;
    QV_RETURN_IF_FAILED(pTimeShift->GetMaximumTimeDistance(&lMaxDistance));
    // Turns the host's position round. With 60000 ms of buffer, a position of 15000 ms becomes a
    // distance of 45000 ms, position 0 becomes 60000, and the end of the range becomes 0, the live
    // point. Fractions of a millisecond are dropped.
    const auto lDistance = static_cast<long>(lMaxDistance - llPosition / kUnitsPerMillisecond);
    QV_RETURN_IF_FAILED(pTimeShift->SeekToTimeDistance(lDistance));
    // The position is read back from the source, because it may differ from the one asked for. If
    // the reading fails, the call fails although the seek was made.
    return QV_LOG_IF_FAILED(GetCurrentPosition(pllCurrentPosition));
}

STDMETHODIMP CQVPCTVStreamContentHandler::GetCurrentPosition(LONGLONG* pllCurrentPosition)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pllCurrentPosition);
    *pllCurrentPosition = 0;

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IQVTSSourceTimeShift> pTimeShift;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pTimeShift));

    // Both are asked, and a value that could not be had counts as 0.
    long lMaxDistance = 0;
    const HRESULT hrMaximum = QV_LOG_IF_FAILED(pTimeShift->GetMaximumTimeDistance(&lMaxDistance));
    long lDistance = 0;
    // The reverse of the sum in SeekInTimeShiftBuffer: 60000 ms at most and 45000 ms back give
    // 15000 ms. If only the current distance fails, the position given is that of the live point,
    // along with the failure. If both fail, the first failure is returned.
    const HRESULT hrCurrent = QV_LOG_IF_FAILED(pTimeShift->GetCurrentTimeDistance(&lDistance));
    *pllCurrentPosition = (LONGLONG{SUCCEEDED(hrMaximum) ? lMaxDistance : 0} - (SUCCEEDED(hrCurrent) ? lDistance : 0)) *
                          kUnitsPerMillisecond;
    return FAILED(hrMaximum) ? hrMaximum : hrCurrent;
}

STDMETHODIMP CQVPCTVStreamContentHandler::GetDuration(LONGLONG* pllDuration)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pllDuration);
    *pllDuration = 0;

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IQVTSSourceTimeShift> pTimeShift;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pTimeShift));
    VARIANT_BOOL bHasBuffer = VARIANT_FALSE;
    long lExtentMs = 0;
    // The duration is the extent of the buffer, whereas GetSeekRange goes by the greatest
    // distance, so the two need not agree.
    QV_RETURN_IF_FAILED(pTimeShift->HasTimeShiftBuffer(&bHasBuffer, &lExtentMs));
    *pllDuration = lExtentMs * kUnitsPerMillisecond;
    return S_OK;
}
