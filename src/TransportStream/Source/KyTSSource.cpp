/*
 * Carries out time shift and trick play for the channel stream that the pin holds. Plain queries
 * go straight to the server's option through the pin. Seeking and changing speed stop the graph,
 * change the server, demultiplexer and pin while nothing flows, and then return the graph to its
 * former state. Distances are in milliseconds and count what is buffered in the graph as well as
 * what the server reports.
 */
#include "TransportStream/Source/KyTSSource.h"

#include "Platform/Filters/Samples.h"
#include "TransportStream/Source/GraphRestart.h"
#include "TransportStream/Source/TrickPlayRules.h"

CKyTSSource::CKyTSSource() : WithInterfaces(CLSID_KyTSSource), m_pin(AddPin<CKyTSSourcePin>(*this)) {}

CKyTSSource::~CKyTSSource()
{
    CSource::Stop();
}

// A graph runs only once every renderer has a sample, unless a source says that it may have none. In trick play the
// audio renderer gets none. At normal speed the wait is wanted: time stamps start at 0 with the first sample.
STDMETHODIMP CKyTSSource::GetState(DWORD timeoutMs, FILTER_STATE* pState)
{
    RETURN_IF_FAILED(CSource::GetState(timeoutMs, pState));
    return *pState == State_Paused && m_pin.Speed() != 1.0 ? VFW_S_CANT_CUE : S_OK;
}

STDMETHODIMP CKyTSSource::SetChannelStream(IUnknown* pChannelStream)
{
    QV_RETURN_IF_NULL(pChannelStream);
    return m_pin.SetChannelStream(pChannelStream);
}

STDMETHODIMP CKyTSSource::GetMaximumTimeDistance(long* plDistance)
{
    // The output gets its 0 before the call, so it is defined even if the option cannot be had.
    RETURN_IF_FAILED(ReturnValue(plDistance, 0));
    return m_pin.CallOption(&IQVTVTimeShiftOption::GetMaximumTimeDistance, plDistance);
}

STDMETHODIMP CKyTSSource::HasTimeShiftBuffer(VARIANT_BOOL* pbHasBuffer, long* plExtentMs)
{
    // The first result is held back so that the second output is also set before either failure is
    // returned.
    const HRESULT hrFirst = ReturnValue(pbHasBuffer, VARIANT_FALSE);
    RETURN_IF_FAILED(ReturnValue(plExtentMs, 0));
    RETURN_IF_FAILED(hrFirst);
    return m_pin.CallOption(&IQVTVTimeShiftOption::HasTimeShiftBuffer, pbHasBuffer, plExtentMs);
}

STDMETHODIMP CKyTSSource::ForwardTimeShiftValue(long lValue)
{
    return m_pin.CallOption(&IQVTVTimeShiftOption::SetTimeShiftValue, lValue);
}

STDMETHODIMP CKyTSSource::GetCurrentTimeDistance(long* plDistance)
{
    QV_RETURN_IF_NULL_OUT(plDistance);
    long lRead = 0;
    const HRESULT hr = m_pin.CallOption(&IQVTVTimeShiftOption::GetCurrentTimeDistance, &lRead);
    // Buffered time is playing time, and at speed 2 one second of it covers two seconds of the
    // programme: 5000 ms read become 5000 + 2000 = 7000. The sum is written even if the server's
    // call fails, with 0 for its part.
    const double dblBufferedMs = std::trunc(BufferedTime() * m_pin.Speed() / kUnitsPerMillisecond);
    *plDistance = TrickPlay::Truncate((SUCCEEDED(hr) ? lRead : 0) + dblBufferedMs);
    return hr;
}

// What has been read but not yet played.
LONGLONG CKyTSSource::BufferedTime() const
{
    CComPtr<IKyDemultiplexer> pDemultiplexer;
    LONGLONG llStreamTime = 0;
    // Without a demultiplexer or its stream time nothing counts as buffered.
    if (FAILED(m_pin.FindDemultiplexer(&pDemultiplexer)) || FAILED(pDemultiplexer->get_StreamTime(&llStreamTime)))
        return 0;

    LONGLONG llPosition = 0;
    const CComQIPtr<IMediaSeeking> pSeeking(GetFilterGraph());
    // If the graph gives no position, playback counts as being at 0 and the whole stream time as
    // buffered.
    return pSeeking && SUCCEEDED(pSeeking->GetCurrentPosition(&llPosition)) ? llStreamTime - llPosition : llStreamTime;
}

STDMETHODIMP CKyTSSource::SeekToTimeDistance(long lDistance)
{
    QV_RETURN_IF_FALSE(lDistance >= 0, E_INVALIDARG);
    CComPtr<IQVTVTimeShiftOption> pTimeShift;
    QV_RETURN_IF_FAILED(m_pin.GetOption(&pTimeShift));

    const double dblSpeed = m_pin.Speed(); // Stopping resets it.
    CGraphRestart graph;
    // The results are ignored on purpose of the seek: if Begin fails, Stop and Resume do nothing
    // and the seek still goes ahead.
    graph.Begin(GetFilterGraph(), 0);
    graph.Stop();

    HRESULT hr = QV_LOG_IF_FAILED(pTimeShift->SeekToTimeDistance(lDistance));
    // A server without trick play can still seek, so a missing option is no error. The pin gets
    // its speed back even after a failed seek, but the server's mode is set only after a
    // successful one.
    if (CComPtr<IQVTVTrickPlayOption> pTrickPlay; SUCCEEDED(m_pin.GetOption(&pTrickPlay)))
    {
        m_pin.SetSpeed(dblSpeed);
        if (SUCCEEDED(hr))
            hr = QV_LOG_IF_FAILED(pTrickPlay->EnableTrickPlay(ToVariantBool(TrickPlay::NeedsAccessUnits(dblSpeed))));
    }
    // Reached after a failed seek too, so that the failure does not leave the graph stopped.
    graph.Resume();
    return hr;
}

STDMETHODIMP CKyTSSource::GetTrickPlaySpeed(double* pdblSpeed)
{
    return ReturnValue(pdblSpeed, m_pin.Speed());
}

STDMETHODIMP CKyTSSource::SetTrickPlaySpeed(double dblSpeed)
{
    QV_RETURN_IF_FALSE(TrickPlay::IsPossibleSpeed(dblSpeed), E_INVALIDARG);
    // Spares the graph a needless restart.
    if (dblSpeed == m_pin.Speed())
        return S_OK;

    // Stopping discards what is buffered, so the place of playback is noted first.
    long lDistance = 0;
    CComPtr<IQVTVTrickPlayOption> pTrickPlay;
    HRESULT hr = QV_LOG_IF_FAILED(GetCurrentTimeDistance(&lDistance));
    if (SUCCEEDED(hr))
        hr = QV_LOG_IF_FAILED(m_pin.GetOption(&pTrickPlay));

    CGraphRestart graph;
    graph.Begin(GetFilterGraph(), 0);
    graph.Stop();
    // Skipped if the distance or the option could not be had; the graph is resumed all the same.
    if (SUCCEEDED(hr))
        hr = ContinueAtSpeed(lDistance, dblSpeed, *pTrickPlay);
    const HRESULT hrResume = graph.Resume();

    m_pin.AnnounceSpeed();
    // The earlier failure takes precedence over one from resuming.
    return FAILED(hr) ? hr : hrResume;
}

// In a stopped graph. After a failure the speed in force is still the former one.
HRESULT CKyTSSource::ContinueAtSpeed(long lDistance, double dblSpeed, IQVTVTrickPlayOption& trickPlay)
{
    CComPtr<IQVTVTimeShiftOption> pTimeShift;
    QV_RETURN_IF_FAILED(m_pin.GetOption(&pTimeShift));
    // Comes before any change of speed, so a failed seek returns with nothing to undo.
    QV_RETURN_IF_FAILED(pTimeShift->SeekToTimeDistance(lDistance));

    HRESULT hr = QV_LOG_IF_FAILED(m_pin.PutDemultiplexerSpeed(dblSpeed));
    if (SUCCEEDED(hr))
        hr = QV_LOG_IF_FAILED(trickPlay.EnableTrickPlay(ToVariantBool(TrickPlay::NeedsAccessUnits(dblSpeed))));

    // The pin takes the new speed only after both demultiplexer and server have accepted it.
    // Otherwise Speed() is unchanged here and serves to set the demultiplexer back.
    if (SUCCEEDED(hr))
        m_pin.SetSpeed(dblSpeed);
    else
        m_pin.PutDemultiplexerSpeed(m_pin.Speed());
    return hr;
}
