#include "DirectShowFilter/QVMultipleAudioSource/KyMultipleAudioSourcePin.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVVoidPointerHolder.h"

#include <algorithm>
#include <cstdlib>

namespace
{

constexpr LONG kBufferCount = 2;
constexpr LONG kBufferSize = 16384;

// Silence comes in short slices, so that a seek or another rate takes effect quickly.
constexpr LONG kSilenceSlicesPerSecond = 20;

// An empty sample holds up no renderer, so the thread would spin while it has nothing to deliver.
constexpr DWORD kIdleMilliseconds = 10;

// A sequence that is not a list counts as its only entry.
HRESULT GetEntryIndex(IQVMAAudioSampleSequence* pSequence, LONG& index)
{
    index = 0;
    const CComQIPtr<IQVMALiveMultipleAudioSequence> pLive(pSequence);
    if (!pLive)
        return S_OK;
    RETURN_IF_FAILED(pLive->GetCurrentIndex(&index));

    // Being asked makes a file of unknown length find it out.
    LONGLONG length = 0;
    return index >= 0 ? pLive->GetCurrentSequenceLength(&length) : S_OK;
}

} // namespace

CKyMultipleAudioSourcePin::CKyMultipleAudioSourcePin(CSource& filter)
    : WithInterfaces(filter, L"Zolt Multiple Audio Source Pin")
{
}

HRESULT CKyMultipleAudioSourcePin::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    return RequestBuffers(pAllocator, pRequest, kBufferCount, kBufferSize);
}

HRESULT CKyMultipleAudioSourcePin::GetMediaType(CMediaType* pType)
{
    SequenceFormat format;
    RETURN_IF_FAILED(m_sequence.GetFormat(format));
    return ReturnValue(pType, MakeAudioType(format.ToWaveFormat()));
}

HRESULT CKyMultipleAudioSourcePin::OnThreadStartPlay()
{
    // The graph's stream time starts again after a stop too, not only after a flush.
    m_streamTime = 0;
    if (const auto rate = std::exchange(m_rateOfNewSegment, std::nullopt))
    {
        DeliverNewSegment(0, kNoStop, *rate);
        m_discontinuity = true;
    }
    return m_pBufferHolder ? S_OK : CQVVoidPointerHolder::Create(nullptr, &m_pBufferHolder);
}

HRESULT CKyMultipleAudioSourcePin::FillBuffer(IMediaSample* pSample)
{
    if (!pSample)
        return E_POINTER;

    // A stop or a seek has come instead, and has already told downstream to refuse the sample.
    if (!m_gate.Pass(GetRequestHandle()))
        return pSample->SetActualDataLength(0);

    const HRESULT hr = m_rate == 1.0 ? FillFromSequence(pSample) : FillWithSilence(pSample);
    m_workOrder.Report(hr, pSample);
    if (hr == S_OK && pSample->GetActualDataLength() == 0)
        WaitForSingleObject(GetRequestHandle(), kIdleMilliseconds);
    return hr;
}

HRESULT CKyMultipleAudioSourcePin::FillFromSequence(IMediaSample* pSample)
{
    const REFERENCE_TIME stop = m_stop;
    Chunk chunk;
    RETURN_IF_FAILED(m_sequence.Use(S_OK, [&](IQVMAAudioSampleSequence* pSequence) {
        return ReadChunk(pSequence, SampleBuffer(pSample), stop, chunk);
    }));

    // Only with a stop position ahead is an underrun waited out.
    bool ended = chunk.whyEmpty == KyMultipleAudioAtEnd;
    if (chunk.whyEmpty)
        Raise(*chunk.whyEmpty);
    if (chunk.whyEmpty && stop < 0)
    {
        ended = true;
        Raise(KyMultipleAudioAtEnd);
    }

    const REFERENCE_TIME start = chunk.format.TimeOf(chunk.position);
    const REFERENCE_TIME duration = chunk.format.TimeOf(chunk.frames);
    RETURN_IF_FAILED(Stamp(pSample, chunk.frames * chunk.format.FrameSize(), start, duration));
    if (std::exchange(m_reportedIndex, chunk.entryIndex) != chunk.entryIndex)
        Raise(KyMultipleAudioEntryChanged, chunk.entryIndex);

    if (!ended && stop >= 0 && (chunk.atStop || start >= stop))
    {
        ended = true;
        Raise(KyMultipleAudioAtEnd);
    }
    return ended ? S_FALSE : S_OK;
}

HRESULT CKyMultipleAudioSourcePin::ReadChunk(IQVMAAudioSampleSequence* pSequence, std::span<BYTE> buffer,
                                             REFERENCE_TIME stop, Chunk& chunk)
{
    RETURN_IF_FAILED(pSequence->GetPosition(&chunk.position));
    RETURN_IF_FAILED(chunk.format.ReadFrom(pSequence));
    if (chunk.format.FrameSize() <= 0)
        return E_FAIL;
    RETURN_IF_FAILED(GetEntryIndex(pSequence, chunk.entryIndex));

    // A PCM sequence writes two bytes a sample even when it reports fewer bits.
    LONGLONG wanted = std::ssize(buffer) / std::max(chunk.format.FrameSize(), 2LL * chunk.format.channels);
    if (stop >= 0)
    {
        const LONGLONG remaining = chunk.format.FramesIn(stop - std::max<REFERENCE_TIME>(m_mediaTime, 0));
        chunk.atStop = remaining < 1;
        if (chunk.atStop)
            return S_OK;
        wanted = std::min(wanted, remaining);
    }

    if (wanted > 0)
    {
        m_pBufferHolder->SetPointer(buffer.data());
        RETURN_IF_FAILED(pSequence->Read(static_cast<LONG>(wanted), m_pBufferHolder, &chunk.frames));
    }
    if (chunk.frames > 0)
        return S_OK;

    VARIANT_BOOL atEnd = VARIANT_FALSE;
    RETURN_IF_FAILED(pSequence->IsAtEnd(&atEnd));
    chunk.whyEmpty = atEnd ? KyMultipleAudioAtEnd : KyMultipleAudioUnderrun;
    return S_OK;
}

// The sequence stays where it is; only the media time moves.
HRESULT CKyMultipleAudioSourcePin::FillWithSilence(IMediaSample* pSample)
{
    SequenceFormat format;
    const auto readFormat = [&](IQVMAAudioSampleSequence* pSequence) { return format.ReadFrom(pSequence); };
    if (FAILED(m_sequence.Use(E_FAIL, readFormat)) || format.FrameSize() <= 0)
        return E_FAIL;

    const std::span<BYTE> buffer = SampleBuffer(pSample);
    std::ranges::fill(buffer, BYTE{0});
    const LONGLONG frames =
        std::min<LONGLONG>(std::ssize(buffer) / format.FrameSize(), format.sampleRate / kSilenceSlicesPerSecond);
    const auto scaled = static_cast<REFERENCE_TIME>(static_cast<double>(format.TimeOf(frames)) * m_rate);

    REFERENCE_TIME duration = 0;
    if (FAILED(Stamp(pSample, frames * format.FrameSize(), m_mediaTime, scaled)) || FAILED(GetDuration(&duration)))
        return E_FAIL;
    return m_mediaTime < 0 || m_mediaTime >= duration ? S_FALSE : S_OK;
}

// Also moves the stream time and the media time to the end of the sample. At a negative rate the media time goes back,
// while the stream time, by which the renderer schedules, still goes forward.
HRESULT CKyMultipleAudioSourcePin::Stamp(IMediaSample* pSample, LONGLONG size, REFERENCE_TIME mediaStart,
                                         REFERENCE_TIME duration)
{
    REFERENCE_TIME streamStart = std::exchange(m_streamTime, m_streamTime + std::abs(duration));
    REFERENCE_TIME mediaEnd = mediaStart + duration;
    m_mediaTime = mediaEnd;
    mediaStart = std::max<REFERENCE_TIME>(mediaStart, 0);

    RETURN_IF_FAILED(pSample->SetTime(&streamStart, &m_streamTime));
    RETURN_IF_FAILED(pSample->SetMediaTime(&mediaStart, &mediaEnd));
    RETURN_IF_FAILED(pSample->SetActualDataLength(static_cast<LONG>(size)));
    RETURN_IF_FAILED(pSample->SetDiscontinuity(std::exchange(m_discontinuity, false)));
    return pSample->SetSyncPoint(TRUE);
}

void CKyMultipleAudioSourcePin::Raise(KyMultipleAudioEvent event, LONG parameter)
{
    Filter().NotifyEvent(EC_KY_MULTIPLE_AUDIO, event, parameter);
}
