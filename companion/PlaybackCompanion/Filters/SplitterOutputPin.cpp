/*
 * Shows the graph one output of a hidden splitter. The hidden pin connects to m_relay, which hands
 * segments and samples on to the pin that the graph has connected here. m_start translates between
 * the stream's times and the programme's: a seek records the position sought, the next segment
 * fixes the shift, and the relay moves the sample times by it. Position and rate changes go
 * through m_splitter, so that they can reach all streams.
 */
#include "Filters/SplitterOutputPin.h"

#include "Filters/SystemSplitter.h"
#include "Platform/Filters/PinQueries.h"
#include "RuntimeLogger/Log.h"

#include <span>

namespace
{

std::wstring NameOf(IPin* pPin)
{
    PIN_INFO info{};
    if (FAILED(pPin->QueryPinInfo(&info)))
        return L"Output";
    // QueryPinInfo returns a counted reference to the filter; the temporary releases it at the end
    // of the statement.
    CComPtr<IBaseFilter>().Attach(info.pFilter);
    return info.achName;
}

} // namespace

CSplitterOutputPin::CSplitterOutputPin(CSystemSplitter& splitter, IPin* pHidden)
    : SeekingForwarder(splitter, NameOf(pHidden), PINDIR_OUTPUT), m_splitter(splitter), m_pHidden(pHidden),
      m_types(OfferedTypes(pHidden)), m_programmeSeeking(*this), m_relay(*this)
{
}

CComPtr<IMediaSeeking> CSplitterOutputPin::StreamSeeking()
{
    CComQIPtr<IMediaSeeking> pHidden(m_pHidden);
    // Translation is put in between just for a stream of a programme; otherwise the caller gets
    // the hidden pin's own interface. The result is null after Detach, or when the hidden pin
    // cannot seek.
    if (pHidden && m_ofProgramme)
        return CComPtr<IMediaSeeking>(&m_programmeSeeking);
    return pHidden;
}

STDMETHODIMP CSplitterOutputPin::SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags)
try
{
    // Copies the caller's values before any stream can write its answer over them.
    const auto seek = RepeatableSeek(pCurrent, currentFlags, pStop, stopFlags);
    // A call that leaves the current position alone, such as one that sets the stop, goes straight
    // to all streams. A move also carries its target, by which seeks can be told apart.
    const bool moves = (currentFlags & AM_SEEKING_PositioningBitsMask) != AM_SEEKING_NoPositioning;
    if (!moves)
        return m_splitter.ChangeAllStreams(*this, seek);
    // Answers a caller without seeking, and fills in just the values requested with
    // AM_SEEKING_ReturnTime. It holds the caller's pointers, so it must not be kept beyond this
    // call.
    const auto answer = [=](IMediaSeeking* pStream) {
        LONGLONG current = 0;
        LONGLONG stop = 0;
        RETURN_IF_FAILED(pStream->GetPositions(&current, &stop));
        if (currentFlags & AM_SEEKING_ReturnTime)
            ReturnValue(pCurrent, current);
        if (stopFlags & AM_SEEKING_ReturnTime)
            ReturnValue(pStop, stop);
        return S_OK;
    };
    return m_splitter.Reposition(*this, SeekTarget(pCurrent, currentFlags, pStop, stopFlags), seek, answer);
}
QV_CATCH_RETURN()

STDMETHODIMP CSplitterOutputPin::SetRate(double rate)
{
    return m_splitter.ChangeAllStreams(*this, [rate](IMediaSeeking* pStream) { return pStream->SetRate(rate); });
}

STDMETHODIMP CSplitterOutputPin::Notify(IBaseFilter* pSender, Quality quality)
{
    const CComQIPtr<IQualityControl> pControl(m_pHidden);
    return pControl ? pControl->Notify(pSender, quality) : E_NOTIMPL;
}

HRESULT CSplitterOutputPin::CheckMediaType(const CMediaType* pType)
{
    // Refuses every type once Detach has let the hidden pin go.
    return m_pHidden ? m_pHidden->QueryAccept(pType) : S_FALSE;
}

HRESULT CSplitterOutputPin::GetMediaType(int position, CMediaType* pType)
{
    return ProposeTypes(position, m_types, pType);
}

void CSplitterOutputPin::Detach()
{
    // Disconnecting a pin clears its own side alone, so both ends are told. The hidden pin is
    // released last because BreakConnect, reached through Disconnect, still uses it.
    if (const CComPtr<IPin> pPeer = GetConnected())
        pPeer->Disconnect();
    Disconnect();
    m_pHidden.Release();
}

HRESULT CSplitterOutputPin::CompleteConnect(IPin*)
{
    // The hidden side connects with the very type agreed with the graph. If it refuses, the
    // graph's connection fails too.
    return m_pHidden->Connect(&m_relay, &CurrentMediaType());
}

HRESULT CSplitterOutputPin::BreakConnect()
{
    // Disconnect gives S_FALSE for a pin that was not connected, so the hidden pin is left alone
    // when its connection never came about or is already broken.
    if (m_relay.Disconnect() == S_OK)
        m_pHidden->Disconnect();
    return S_OK;
}

HRESULT CSplitterOutputPin::GetUpstreamSeeking(IMediaSeeking** ppSeeking)
{
    CComPtr<IMediaSeeking> pSeeking = StreamSeeking();
    if (!pSeeking)
        return E_NOTIMPL;
    *ppSeeking = pSeeking.Detach();
    return S_OK;
}

HRESULT CSplitterOutputPin::CProgrammeSeeking::GetUpstreamSeeking(IMediaSeeking** ppSeeking)
{
    // Asks the hidden pin itself: StreamSeeking would return this same object for a stream of a
    // programme.
    return SUCCEEDED(m_output.m_pHidden.QueryInterface(ppSeeking)) ? S_OK : E_NOTIMPL;
}

STDMETHODIMP CSplitterOutputPin::CProgrammeSeeking::GetDuration(LONGLONG* pDuration)
{
    RETURN_IF_FAILED(SeekingForwarder::GetDuration(pDuration));
    *pDuration = m_output.m_start.InProgramme(*pDuration);
    return S_OK;
}

STDMETHODIMP CSplitterOutputPin::CProgrammeSeeking::GetStopPosition(LONGLONG* pStop)
{
    RETURN_IF_FAILED(SeekingForwarder::GetStopPosition(pStop));
    *pStop = m_output.m_start.InProgramme(*pStop);
    return S_OK;
}

STDMETHODIMP CSplitterOutputPin::CProgrammeSeeking::GetCurrentPosition(LONGLONG* pCurrent)
{
    RETURN_IF_FAILED(SeekingForwarder::GetCurrentPosition(pCurrent));
    *pCurrent = m_output.m_start.PositionInProgramme(*pCurrent);
    return S_OK;
}

STDMETHODIMP CSplitterOutputPin::CProgrammeSeeking::GetPositions(LONGLONG* pCurrent, LONGLONG* pStop)
{
    RETURN_IF_FAILED(SeekingForwarder::GetPositions(pCurrent, pStop));
    // Either pointer may be null when the caller wants just one of the values.
    if (pCurrent)
        *pCurrent = m_output.m_start.PositionInProgramme(*pCurrent);
    if (pStop)
        *pStop = m_output.m_start.InProgramme(*pStop);
    return S_OK;
}

STDMETHODIMP CSplitterOutputPin::CProgrammeSeeking::GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest)
{
    RETURN_IF_FAILED(SeekingForwarder::GetAvailable(pEarliest, pLatest));
    if (pEarliest)
        *pEarliest = m_output.m_start.InProgramme(*pEarliest);
    if (pLatest)
        *pLatest = m_output.m_start.InProgramme(*pLatest);
    return S_OK;
}

// A relative position is made absolute first: where the stream has not begun, its own position does not tell the
// programme's. A position past the end of a shorter stream than the programme's longest goes to that end: the system's
// splitter may refuse one past its stop, which under Wine its GStreamer takes for a misuse.
STDMETHODIMP CSplitterOutputPin::CProgrammeSeeking::SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop,
                                                                 DWORD stopFlags)
{
    StreamStart& start = m_output.m_start;
    const DWORD currentPositioning = currentFlags & AM_SEEKING_PositioningBitsMask;
    const DWORD stopPositioning = stopFlags & AM_SEEKING_PositioningBitsMask;
    LONGLONG current = pCurrent ? *pCurrent : 0;
    LONGLONG stop = pStop ? *pStop : 0;
    if (currentPositioning == AM_SEEKING_RelativePositioning && pCurrent)
    {
        LONGLONG position = 0;
        RETURN_IF_FAILED(GetCurrentPosition(&position));
        // With the programme at 300, a relative move of 50 becomes an absolute one to 350. Flags
        // outside the positioning bits, such as AM_SEEKING_ReturnTime, are kept.
        current += position;
        currentFlags = (currentFlags & ~AM_SEEKING_PositioningBitsMask) | AM_SEEKING_AbsolutePositioning;
    }
    // Only an absolute stop is a position to translate; the other modes are passed on unchanged.
    const bool setsStop = stopPositioning == AM_SEEKING_AbsolutePositioning && pStop;
    if (setsStop)
        stop = start.InStream(stop);
    const bool moves = currentPositioning != AM_SEEKING_NoPositioning && pCurrent;
    // Remembered so that a refused seek can be undone below.
    const REFERENCE_TIME sought = start.Sought();
    if (moves)
    {
        // Recorded before the splitter is asked, as it may begin the new segment before the call
        // returns, and the relay's NewSegment reads this value. Negative positions count as zero.
        start.Seek(std::max<LONGLONG>(current, 0));
        LONGLONG end = stop;
        // The base class is named to get the stop in the stream's own time; the override would
        // translate it to the programme's. If no stop can be had, the position is not limited.
        if (!setsStop && FAILED(SeekingForwarder::GetStopPosition(&end)))
            end = std::numeric_limits<LONGLONG>::max();
        // If the stream stops at 1000 and the target falls at 1200, the stream goes to 1000, while
        // Sought keeps the programme's full position.
        current = std::min(start.InStream(current), end);
    }

    // The stream works on local copies, so the caller's values change just where the flags ask for
    // an answer.
    const HRESULT hr = SeekingForwarder::SetPositions(pCurrent ? &current : nullptr, currentFlags,
                                                      pStop ? &stop : nullptr, stopFlags);
    if (FAILED(hr))
    {
        start.Seek(sought);
        return hr;
    }
    if (pCurrent && currentFlags & AM_SEEKING_ReturnTime)
        *pCurrent = start.PositionInProgramme(current);
    if (pStop && stopFlags & AM_SEEKING_ReturnTime)
        *pStop = start.InProgramme(stop);
    return hr;
}

CSplitterOutputPin::CRelayPin::CRelayPin(CSplitterOutputPin& output)
    : WithInterfaces(output.Filter(), output.Name(), PINDIR_INPUT), m_output(output)
{
}

HRESULT CSplitterOutputPin::CRelayPin::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    // A stream that starts with the programme needs no shift, so the hidden pin gets the peer's
    // own interface and its samples bypass the relay. The start must therefore be known before the
    // hidden pin connects and asks for this interface.
    if (iid == IID_IMemInputPin && m_output.m_start.Start() == 0)
        return m_output.GetConnected().QueryInterface(reinterpret_cast<IMemInputPin**>(ppObject));
    return WithInterfaces::NonDelegatingQueryInterface(iid, ppObject);
}

// The graph's segment begins at the programme's position that was sought, and the samples are moved to match.
STDMETHODIMP CSplitterOutputPin::CRelayPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    StreamStart& streamStart = m_output.m_start;
    if (streamStart.Start() == 0)
        return Relay(&IPin::NewSegment, start, stop, rate);
    // Comes before the segment is passed on, so that the shift is in place for the samples that
    // follow.
    streamStart.BeginSegment(start, rate);
    return Relay(&IPin::NewSegment, streamStart.Sought(), streamStart.InProgramme(stop), rate);
}

STDMETHODIMP CSplitterOutputPin::CRelayPin::Receive(IMediaSample* pSample)
{
    QV_RETURN_IF_NULL(pSample);
    MoveStamps(pSample);
    return Relay<IMemInputPin>(&IMemInputPin::Receive, pSample);
}

STDMETHODIMP CSplitterOutputPin::CRelayPin::ReceiveMultiple(IMediaSample** ppSamples, long count, long* pProcessed)
{
    QV_RETURN_IF_NULL(ppSamples);
    // A negative count gives an empty span here, but is passed on as it came for the peer to
    // judge. Null entries are skipped.
    for (IMediaSample* pSample : std::span(ppSamples, static_cast<size_t>(std::max(count, 0L))))
    {
        if (pSample)
            MoveStamps(pSample);
    }
    return Relay<IMemInputPin>(&IMemInputPin::ReceiveMultiple, ppSamples, count, pProcessed);
}

void CSplitterOutputPin::CRelayPin::MoveStamps(IMediaSample* pSample) const
{
    const REFERENCE_TIME shift = m_output.m_start.Shift();
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    // With no shift the sample is not even asked. One without times makes GetTime fail and stays
    // untimed.
    const HRESULT hr = shift != 0 ? pSample->GetTime(&start, &stop) : S_FALSE;
    if (hr != S_OK && hr != VFW_S_NO_STOP_TIME)
        return;
    start += shift;
    stop += shift;
    // With a shift of 200, a sample of 100 to 140 becomes 300 to 340. One without a stop time
    // stays without, since the stop that GetTime fills in for it is made up.
    pSample->SetTime(&start, hr == VFW_S_NO_STOP_TIME ? nullptr : &stop);
}

HRESULT CSplitterOutputPin::CRelayPin::CheckMediaType(const CMediaType* pType)
{
    // The type already agreed is accepted without asking the peer, whose connection may still be
    // in progress; a different one, as for a change while streaming, is the peer's decision.
    return *pType == m_output.CurrentMediaType() ? S_OK : Relay(&IPin::QueryAccept, pType);
}
