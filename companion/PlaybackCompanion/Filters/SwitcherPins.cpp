/*
 * Connects the sound switcher to its neighbours. An input pin passes samples, flushes, segments
 * and the end of the stream to the switcher along with itself, which tells the switcher the track
 * they belong to. The output pin proposes integer PCM types derived from the inputs and carries
 * seeking to the pins upstream of them.
 */
#include "Filters/SwitcherPins.h"

#include "Filters/PcmFormats.h"
#include "Filters/SoundSwitcher.h"

CSwitcherInputPin::CSwitcherInputPin(CSoundSwitcher& switcher, std::wstring name)
    : CBaseInputPin(switcher, std::move(name)), m_switcher(switcher)
{
}

STDMETHODIMP CSwitcherInputPin::Receive(IMediaSample* pSample)
try
{
    // Only S_OK lets the sample through; any other answer of the base pin, failure or not, goes
    // straight back to the caller.
    const HRESULT hr = CBaseInputPin::Receive(pSample);
    return hr == S_OK ? m_switcher.Receive(*this, pSample) : hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CSwitcherInputPin::EndOfStream()
try
{
    const HRESULT hr = CheckStreaming();
    return hr == S_OK ? m_switcher.EndOfStream(*this) : hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CSwitcherInputPin::BeginFlush()
try
{
    CBaseInputPin::BeginFlush();
    return m_switcher.BeginFlush(*this);
}
QV_CATCH_RETURN()

STDMETHODIMP CSwitcherInputPin::EndFlush()
{
    const HRESULT hr = m_switcher.EndFlush(*this);
    // The base pin enters the flush before the switcher and leaves it after, so the switcher's
    // part lies inside.
    CBaseInputPin::EndFlush();
    return hr;
}

STDMETHODIMP CSwitcherInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    return m_switcher.NewSegment(*this, start, stop, rate);
}

HRESULT CSwitcherInputPin::CheckMediaType(const CMediaType* pType)
{
    return IsPcmAudio(*pType) ? S_OK : S_FALSE;
}

HRESULT CSwitcherInputPin::CompleteConnect(IPin*)
{
    m_switcher.KeepSpareInput();
    return S_OK;
}

CSwitcherOutputPin::CSwitcherOutputPin(CSoundSwitcher& switcher)
    : SeekingForwarder(switcher, L"Out"), m_switcher(switcher)
{
}

STDMETHODIMP CSwitcherOutputPin::SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags)
try
{
    return ChangeAllTracks(RepeatableSeek(pCurrent, currentFlags, pStop, stopFlags));
}
QV_CATCH_RETURN()

STDMETHODIMP CSwitcherOutputPin::SetRate(double rate)
{
    return ChangeAllTracks([rate](IMediaSeeking* pTrack) { return pTrack->SetRate(rate); });
}

STDMETHODIMP CSwitcherOutputPin::SetTimeFormat(const GUID* pFormat)
{
    return ChangeAllTracks([pFormat](IMediaSeeking* pTrack) { return pTrack->SetTimeFormat(pFormat); });
}

HRESULT CSwitcherOutputPin::CheckMediaType(const CMediaType* pType)
{
    return IsIntegerPcmAudio(*pType) ? S_OK : S_FALSE;
}

HRESULT CSwitcherOutputPin::GetMediaType(int position, CMediaType* pType)
{
    const CMediaType input = m_switcher.RichestInputType();
    // Without a valid input type there is nothing to derive from, and the output proposes no
    // types.
    return input.IsValid() ? ProposeTypes(position, IntegerTypesFor(input), pType) : VFW_S_NO_MORE_ITEMS;
}

HRESULT CSwitcherOutputPin::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    return CPcmDelivery::DecideBufferSize(CurrentMediaType(), pAllocator, pRequest);
}

HRESULT CSwitcherOutputPin::GetUpstreamSeeking(IMediaSeeking** ppSeeking)
try
{
    const auto pins = m_switcher.UpstreamPins();
    // The selected track is the last pin. The list is checked first, since back() needs an
    // element.
    return !pins.empty() && SUCCEEDED(pins.back().QueryInterface(ppSeeking)) ? S_OK : E_NOTIMPL;
}
QV_CATCH_RETURN()

HRESULT CSwitcherOutputPin::ChangeAllTracks(const SeekingChange& change)
try
{
    // Each track's result replaces the one before, so a failure on an earlier track neither stops
    // the others nor is reported. With no tracks the answer stays E_NOTIMPL.
    HRESULT hr = E_NOTIMPL;
    for (const CComQIPtr<IMediaSeeking> pTrack : m_switcher.UpstreamPins())
        hr = pTrack ? change(pTrack) : E_NOTIMPL;
    return hr;
}
QV_CATCH_RETURN()
