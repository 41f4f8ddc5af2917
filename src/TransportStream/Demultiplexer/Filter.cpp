#include "TransportStream/Demultiplexer/Filter.h"

#include "TransportStream/Demultiplexer/Diagnostics.h"

#include <cmath>

namespace Demultiplexer
{
namespace
{
constexpr std::array kVideoAndAudio = {Stream::Video, Stream::Audio};

// The pages themselves are outside components.
constexpr GUID kPropertyPages[] = {
    {0xF0A5A76B, 0xF469, 0x4395, {0xA5, 0x15, 0xC8, 0x2B, 0x17, 0x4D, 0xCA, 0x52}},
    {0x41E9DC0F, 0x01D1, 0x474A, {0xA3, 0x4C, 0xCF, 0xD5, 0xD5, 0x71, 0xF4, 0xB5}},
};

PidRequest Typed(long lPid, long lMediaType)
{
    return {lPid, static_cast<MediaStreamType>(lMediaType)};
}
} // namespace

CFilter::CFilter()
    : WithInterfaces(CLSID_KyDemultiplexer), m_input(AddPin<CInputPin>(*this, m_core)),
      m_video(AddPin<CVideoOutputPin>(*this, m_input, m_core)),
      m_audio(AddPin<CAudioOutputPin>(*this, m_input, m_core)),
      m_teletext(AddPin<CTeletextOutputPin>(*this, m_input, m_core))
{
}

// The pins' threads use the core, which goes before the pins do.
CFilter::~CFilter()
{
    CBaseFilter::Stop();
}

STDMETHODIMP CFilter::Run(REFERENCE_TIME start)
{
    const std::scoped_lock filterLock(FilterLock());
    DemuxTrace(L"CFilter::Run()\n");
    const HRESULT hr = CBaseFilter::Run(start);
    if (FAILED(hr))
        return hr;

    // The renderers, which the graph runs first, have reported the ends that they are at.
    const std::scoped_lock lock(m_core.Lock());
    StreamSet endedDownstream;
    for (const Stream stream : kStreams)
        endedDownstream[static_cast<size_t>(stream)] = Output(stream).HasEnded();
    m_core.StartRun(endedDownstream);
    return hr;
}

STDMETHODIMP CFilter::Pause()
{
    const std::scoped_lock filterLock(FilterLock());
    const HRESULT hr = CBaseFilter::Pause();
    const std::scoped_lock lock(m_core.Lock());
    m_core.EndRun();
    return hr;
}

STDMETHODIMP CFilter::Stop()
try
{
    const std::scoped_lock filterLock(FilterLock());
    DemuxTrace(L"CFilter::Stop()\n");
    // Within the callback on the input's thread the filter refuses to stop, as documented: the source that delivers the
    // sample has not stopped, and goes on with it. On another thread, as that of an apartment that the callback is
    // marshalled to, the input's thread holds no lock while it waits for the callback, and the filter stops.
    if (m_advisoryThread == GetCurrentThreadId())
    {
        DemuxTrace(L"CFilter::Stop() - refused: called from the content-advisory callback on the streaming thread\n");
        return HRESULT_FROM_WIN32(ERROR_POSSIBLE_DEADLOCK);
    }
    {
        const std::scoped_lock lock(m_core.Lock());
        m_core.Reset();
    }
    return CBaseFilter::Stop();
}
QV_CATCH_RETURN()

STDMETHODIMP CFilter::GetPages(CAUUID* pPages)
{
    if (!pPages)
        return E_POINTER;
    *pPages = {0, static_cast<GUID*>(CoTaskMemAlloc(sizeof(kPropertyPages)))};
    if (!pPages->pElems)
        return E_OUTOFMEMORY;
    pPages->cElems = std::size(kPropertyPages);
    std::ranges::copy(kPropertyPages, pPages->pElems);
    return S_OK;
}

CMediaOutputPin& CFilter::Output(Stream stream) const
{
    CMediaOutputPin* const pins[] = {&m_video, &m_audio, &m_teletext};
    return *pins[static_cast<size_t>(stream)];
}

// Under the core's lock, which orders the flushes of each output.
HRESULT CFilter::BeginOutputFlush(std::span<const Stream> streams, StreamSet& begun)
{
    const std::scoped_lock lock(m_core.Lock());
    if (!m_bFlushingMode)
        return S_OK;
    for (const Stream stream : streams)
    {
        const auto index = static_cast<size_t>(stream);
        if (begun[index] || !IsOutputConnected(stream))
            continue;
        RETURN_IF_FAILED(Output(stream).DeliverBeginFlush());
        begun.set(index);
    }
    return S_OK;
}

HRESULT CFilter::EndOutputFlush(StreamSet& begun)
{
    const std::scoped_lock lock(m_core.Lock());
    HRESULT result = S_OK;
    for (const Stream stream : kStreams)
    {
        if (!begun[static_cast<size_t>(stream)])
            continue;
        if (const HRESULT hr = Output(stream).DeliverEndFlush(); FAILED(hr) && SUCCEEDED(result))
            result = hr;
    }
    begun.reset();
    return result;
}

// Under the core's lock, so that nothing is fetched between the flush and the change that it is for. A pin that
// refuses to begin it leaves the rest unflushed, but those that took it end it.
HRESULT CFilter::FlushOutputs(std::span<const Stream> streams, double dblSpeedAfter)
{
    std::vector<Stream> flushed;
    std::ranges::remove_copy_if(streams, std::back_inserter(flushed),
                                [&](Stream stream) { return StaysAtEnd(stream, dblSpeedAfter); });
    StreamSet begun;
    const HRESULT hr = BeginOutputFlush(flushed, begun);
    const HRESULT ended = EndOutputFlush(begun);
    return FAILED(hr) ? hr : ended;
}

// The audio, which the input does not feed at a speed other than 1, has ended for it; a change that leaves it unfed
// leaves it in that end. Flushed out of it, it would end again at once, and its renderer would report a second
// completion, which the graph would count as the video's.
bool CFilter::StaysAtEnd(Stream stream, double dblSpeedAfter) const
{
    return stream == Stream::Audio && m_core.GetPlaybackSpeed() != 1.0 && dblSpeedAfter != 1.0 && m_audio.HasEnded();
}

HRESULT CFilter::FlushOutputWhateverTheMode(Stream stream)
{
    if (!IsOutputConnected(stream))
        return S_OK;
    RETURN_IF_FAILED(Output(stream).DeliverBeginFlush());
    return Output(stream).DeliverEndFlush();
}

// After a change of either stream the input's thread reads the tables again, and one of them may type a stream whose
// output has ended for want of a type: the connected pin would drop all that came after that end. Flushed out of it, as
// by a change of its PID (which has flushed it already when the change itself types it), the output delivers again from
// the stream's next whole sample.
void CFilter::OnStreamTyped(Stream stream)
{
    if (Output(stream).HasEnded())
        FlushOutputs({&stream, 1}, m_core.GetPlaybackSpeed());
}

HRESULT CFilter::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    for (const Stream stream : kVideoAndAudio)
    {
        if (IsOutputConnected(stream))
            RETURN_IF_FAILED(Output(stream).DeliverNewSegment(start, stop, rate));
    }
    return S_OK;
}

// The pins' threads end every output, with or without a PID.
void CFilter::EndOfStream()
{
    DemuxTrace(L"CFilter::EndOfStream()\n");
    const std::scoped_lock lock(m_core.Lock());
    m_core.EndOfStream();
}

void CFilter::Flush()
{
    DemuxTrace(L"CFilter::Flush()\n");
    const std::scoped_lock lock(m_core.Lock());
    m_core.Flush();
}

HRESULT CFilter::SetPid(Stream stream, PidRequest request)
try
{
    const std::scoped_lock lock(m_core.Lock());
    if (stream != Stream::Teletext)
        FlushOutputs({&stream, 1}, m_core.GetPlaybackSpeed());
    return m_core.SetPid(stream, request);
}
QV_CATCH_RETURN()

HRESULT CFilter::SetAllPids(PidRequest video, PidRequest audio, long lTeletextPid)
try
{
    const std::scoped_lock lock(m_core.Lock());
    FlushOutputs(kVideoAndAudio, m_core.GetPlaybackSpeed());
    m_core.SetAllPids(video, audio, lTeletextPid);
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CFilter::GetPid(Stream stream, long* plPid)
{
    const std::scoped_lock lock(m_core.Lock());
    RETURN_IF_FAILED(ReturnValue(plPid, m_core.GetPid(stream)));
    return *plPid ? S_OK : S_FALSE;
}

void CFilter::ApplyAutoProgram()
{
    const std::scoped_lock lock(m_core.Lock());
    if (const std::optional<ProgramChoice> choice = m_core.TakeProgramChoice())
        put_VideoAudioTeletextPids2(choice->video.pid, choice->video.type, choice->audio.pid, choice->audio.type, 0);
}

// A host in a single-threaded apartment gets the call on its own thread, through its proxy, and may call the filter
// there: the locks are free, so that neither thread waits for the other. A callback replaced meanwhile is released once
// the call returns.
void CFilter::ReportAdvisoryChanges(std::span<const CContentAdvisory> advisories)
{
    CComPtr<IContentAdvisoryCallback> pCallback;
    {
        const std::scoped_lock lock(m_core.Lock());
        pCallback = m_pAdvisoryCallback;
    }
    if (!pCallback)
        return;
    m_advisoryThread = GetCurrentThreadId();
    const ScopeExit called([this] { m_advisoryThread = 0; });
    for (const CContentAdvisory& advisory : advisories)
    {
        if (CComPtr<IContentAdvisory> pAdvisory; SUCCEEDED(CreateSnapshot(advisory, &pAdvisory)))
            pCallback->ValueChanged(pAdvisory);
    }
}

STDMETHODIMP CFilter::put_VideoPid(long lPid)
{
    LogPrintf(LogControl, L"CFilter::put_VideoPid(). PID: %d", lPid);
    return SetPid(Stream::Video, {lPid});
}

STDMETHODIMP CFilter::put_AudioPid(long lPid)
{
    LogPrintf(LogControl, L"CFilter::put_AudioPid(). PID: %d", lPid);
    return SetPid(Stream::Audio, {lPid});
}

STDMETHODIMP CFilter::put_TeletextPid(long lPid)
{
    LogPrintf(LogControl, L"CFilter::put_TeletextPid(). PID: %d", lPid);
    return SetPid(Stream::Teletext, {lPid});
}

STDMETHODIMP CFilter::put_VideoAudioTeletextPids(long lVideoPid, long lAudioPid, long lTeletextPid)
{
    LogPrintf(LogControl, L"CFilter::put_VideoAudioTeletextPids(). Video PID: %d, audio PID: %d, teletext PID: %d",
              lVideoPid, lAudioPid, lTeletextPid);
    return SetAllPids({lVideoPid}, {lAudioPid}, lTeletextPid);
}

STDMETHODIMP CFilter::put_VideoPid2(long lPid, long lMediaType)
{
    LogPrintf(LogControl, L"CFilter::put_VideoPid2(). PID: %d, media type: %d", lPid, lMediaType);
    return SetPid(Stream::Video, Typed(lPid, lMediaType));
}

STDMETHODIMP CFilter::put_AudioPid2(long lPid, long lMediaType)
{
    LogPrintf(LogControl, L"CFilter::put_AudioPid2(). PID: %d, media Type: %d", lPid, lMediaType);
    return SetPid(Stream::Audio, Typed(lPid, lMediaType));
}

STDMETHODIMP CFilter::put_VideoAudioTeletextPids2(long lVideoPid, long lVideoType, long lAudioPid, long lAudioType,
                                                  long lTeletextPid)
{
    LogPrintf(LogControl,
              L"CFilter::put_VideoAudioTeletextPids2(). Video PID: %d, video media type: %d, audio PID: %d, "
              L"audio media type: %d teletext PID: %d",
              lVideoPid, lVideoType, lAudioPid, lAudioType, lTeletextPid);
    return SetAllPids(Typed(lVideoPid, lVideoType), Typed(lAudioPid, lAudioType), lTeletextPid);
}

STDMETHODIMP CFilter::get_AudioPid(long* plPid)
{
    LogPrintf(LogControl, L"CFilter::get_AudioPid()");
    return GetPid(Stream::Audio, plPid);
}

STDMETHODIMP CFilter::get_VideoPid(long* plPid)
{
    LogPrintf(LogControl, L"CFilter::get_VideoPid()");
    return GetPid(Stream::Video, plPid);
}

STDMETHODIMP CFilter::get_TeletextPid(long* plPid)
{
    LogPrintf(LogControl, L"CFilter::get_TeletextPid()");
    return GetPid(Stream::Teletext, plPid);
}

STDMETHODIMP CFilter::get_PidList(IPidList** ppPidList)
{
    const std::scoped_lock lock(m_core.Lock());
    return CreateSnapshot(m_core.GetPidMap(), ppPidList);
}

STDMETHODIMP CFilter::put_PlaybackSpeed(double dblSpeed, VARIANT_BOOL bAdjustTimeStamps)
{
    LogPrintf(LogDetail, L"CFilter::put_PlaybackSpeed(). Speed value: %.2f, adjust time stamps: %d", dblSpeed,
              bAdjustTimeStamps);
    if (!std::isnormal(dblSpeed))
        return E_INVALIDARG;

    const std::scoped_lock lock(m_core.Lock());
    const bool bAudioFedAgain = m_core.GetPlaybackSpeed() != 1.0 && dblSpeed == 1.0;
    HRESULT hr = FlushOutputs(kVideoAndAudio, dblSpeed);
    // Its end at the other speed was the demultiplexer's own, and would have its renderer refuse all that follows: out
    // of it, whatever the mode, and whether the video's pin took the flush or not.
    if (bAudioFedAgain && m_audio.HasEnded())
        FlushOutputWhateverTheMode(Stream::Audio);
    m_core.SetPlaybackSpeed(dblSpeed, bAdjustTimeStamps);
    if (bAdjustTimeStamps)
        m_video.SetRate(1.0);
    else if (SUCCEEDED(hr))
        hr = m_video.SetRate(dblSpeed);

    const REFERENCE_TIME now = m_core.Clock().GetStreamTime();
    return FAILED(hr) ? hr : DeliverNewSegment(now, now + 1, dblSpeed);
}

STDMETHODIMP CFilter::get_PlaybackSpeed(double* pdblSpeed, VARIANT_BOOL* pbAdjustTimeStamps)
{
    LogPrintf(LogDetail, L"CFilter::get_PlaybackSpeed()");
    const std::scoped_lock lock(m_core.Lock());
    RETURN_IF_FAILED(ReturnValue(pdblSpeed, m_core.GetPlaybackSpeed()));
    return ReturnValue(pbAdjustTimeStamps, ToVariantBool(m_core.AdjustsTimeStamps()));
}

STDMETHODIMP CFilter::get_StreamTime(LONGLONG* pllTime)
{
    const std::scoped_lock lock(m_core.Lock());
    return ReturnValue(pllTime, m_core.Clock().GetStreamTime());
}

STDMETHODIMP CFilter::put_StreamTime(LONGLONG llTime)
{
    const std::scoped_lock lock(m_core.Lock());
    m_core.Clock().SetStreamTime(llTime);
    return S_OK;
}

STDMETHODIMP CFilter::put_ContentAdvisoryCallback(IContentAdvisoryCallback* pCallback)
{
    const std::scoped_lock lock(m_core.Lock());
    m_pAdvisoryCallback = pCallback;
    return S_OK;
}

STDMETHODIMP CFilter::put_AutoProgramMode(VARIANT_BOOL bOn)
{
    LogPrintf(LogControl, L"CFilter::put_AutoProgramMode(). Value: %d", bOn);
    const std::scoped_lock lock(m_core.Lock());
    m_core.SetAutoProgramMode(bOn);
    return S_OK;
}

STDMETHODIMP CFilter::get_AutoProgramMode(VARIANT_BOOL* pbOn)
{
    const std::scoped_lock lock(m_core.Lock());
    return ReturnValue(pbOn, ToVariantBool(m_core.GetAutoProgramMode()));
}

STDMETHODIMP CFilter::put_FlushingMode(VARIANT_BOOL bOn)
{
    m_bFlushingMode = bOn != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CFilter::get_FlushingMode(VARIANT_BOOL* pbOn)
{
    return ReturnValue(pbOn, ToVariantBool(m_bFlushingMode));
}

STDMETHODIMP CFilter::get_DimensionCount(long* plCount)
{
    const std::scoped_lock lock(m_core.Lock());
    return ReturnValue(plCount, m_core.Psi().GetRatingRegionTable().dimensions.size());
}

STDMETHODIMP CFilter::get_Dimension(long lIndex, IRatingRegionTableDimension** ppDimension)
{
    const std::scoped_lock lock(m_core.Lock());
    return CreateSnapshot(m_core.Psi().GetRatingRegionTable().dimensions, lIndex, ppDimension);
}

STDMETHODIMP CFilter::get_RatingRegionName(BSTR* pbstrName)
{
    const std::scoped_lock lock(m_core.Lock());
    return m_core.Psi().GetRatingRegionTable().name.CopyTo(pbstrName);
}

STDMETHODIMP CFilter::get_RatingRegion(long* plRegion)
{
    const std::scoped_lock lock(m_core.Lock());
    return ReturnValue(plRegion, m_core.Psi().GetRatingRegionTable().lRegion);
}

STDMETHODIMP CFilter::get_ServiceCount(long* plCount)
{
    const std::scoped_lock lock(m_core.Lock());
    return ReturnValue(plCount, m_core.Psi().GetCaptionServices().size());
}

STDMETHODIMP CFilter::get_Service(long lIndex, ICaptionServiceData** ppService)
{
    const std::scoped_lock lock(m_core.Lock());
    return CreateSnapshot(m_core.Psi().GetCaptionServices(), lIndex, ppService);
}
} // namespace Demultiplexer
