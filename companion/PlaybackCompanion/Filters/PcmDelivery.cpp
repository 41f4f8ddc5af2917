/*
 * Passes PCM on to the output pin, converted where its format differs from the connected one, in
 * buffers of at most 8192 frames. Deliver picks the data and its times, and Send cuts both up. The
 * converter lives from sample to sample, because it holds frames back, until Reset drops it. The
 * mark of a discontinuity waits until a buffer takes it along.
 */
#include "Filters/PcmDelivery.h"

#include "Filters/PcmFormats.h"
#include "Platform/Filters/Samples.h"
#include "RuntimeLogger/Log.h"

namespace
{

constexpr LONG kBufferCount = 4;
constexpr LONG kFramesPerBuffer = 8192;

// Looks only at what decides the meaning of the bytes. Formats that differ just in their channel
// mask pass without conversion.
bool HaveSameSamples(const CMediaType& first, const CMediaType& second)
{
    const WAVEFORMATEX& a = *GetWaveFormat(first);
    const WAVEFORMATEX& b = *GetWaveFormat(second);
    return first.subtype == second.subtype && a.nSamplesPerSec == b.nSamplesPerSec && a.nChannels == b.nChannels &&
           a.wBitsPerSample == b.wBitsPerSample;
}

} // namespace

HRESULT CPcmDelivery::DecideBufferSize(const CMediaType& outputType, IMemAllocator* pAllocator,
                                       ALLOCATOR_PROPERTIES* pRequest)
{
    return RequestBuffers(pAllocator, pRequest, kBufferCount,
                          kFramesPerBuffer * GetWaveFormat(outputType)->nBlockAlign);
}

HRESULT CPcmDelivery::Deliver(IMediaSample* pSample, const CMediaType& type)
{
    if (!m_output.IsConnected())
        return VFW_E_NOT_CONNECTED;
    // Added to what is already pending, since a sample may yield no output and its mark must then
    // wait for the next buffer.
    m_discontinuity |= pSample->IsDiscontinuity() == S_OK;

    std::span<const BYTE> data = SampleData(pSample);
    if (!HaveSameSamples(type, m_output.CurrentMediaType()))
    {
        if (const HRESULT hr = QV_LOG_IF_FAILED(Convert(data, type)); FAILED(hr))
        {
            // Also clears away a converter whose Open failed, which Convert would otherwise take
            // for a working one.
            Reset();
            m_output.Filter().NotifyEvent(EC_ERRORABORT, hr, 0);
            return hr;
        }
        data = m_converted;
    }

    Interval time{};
    const HRESULT hr = pSample->GetTime(&time.start, &time.stop);
    // A sample may have a start and no stop, which is then worked out from the output's length.
    // Without a start, the interval is not used at all.
    if (hr != S_OK)
        time.stop = time.start + DurationOf(data.size());
    return Send(data, SUCCEEDED(hr) ? std::optional(time) : std::nullopt);
}

HRESULT CPcmDelivery::DeliverEndOfStream()
{
    m_converted.clear();
    // These last frames have no sample of their own, so they go out without times. A failure to
    // send them does not hold up the end of the stream.
    if (m_converter && SUCCEEDED(m_converter->Drain(m_converted)))
        Send(m_converted, std::nullopt);
    Reset();
    return m_output.DeliverEndOfStream();
}

void CPcmDelivery::Reset()
{
    m_converter.reset();
    m_discontinuity = true;
}

HRESULT CPcmDelivery::Convert(std::span<const BYTE> data, const CMediaType& type)
{
    // A converter is tied to one input format, so a change of format in the middle needs a new
    // one.
    if (!m_converter || m_converterInput != type)
    {
        m_converterInput = type;
        RETURN_IF_FAILED(m_converter.emplace().Open(type, m_output.CurrentMediaType()));
    }
    m_converted.clear();
    return m_converter->Convert(data, m_converted);
}

// The interval is shared out among the buffers, which keeps whatever rate the source has scaled its times by.
HRESULT CPcmDelivery::Send(std::span<const BYTE> data, std::optional<Interval> time)
{
    const size_t bufferSize = kFramesPerBuffer * GetWaveFormat(m_output.CurrentMediaType())->nBlockAlign;
    const auto timeAt = [&](size_t offset) {
        // For 4000 bytes lasting from 0 to 1000, offset 1000 gives 250. A buffer's stop and the
        // next one's start come from the same offset, so no gap arises.
        return time->start + (time->stop - time->start) * static_cast<LONGLONG>(offset) / std::ssize(data);
    };

    for (size_t offset = 0; offset < data.size(); offset += bufferSize)
    {
        const auto chunk = data.subspan(offset, std::min(bufferSize, data.size() - offset));
        CComPtr<IMediaSample> pSample;
        RETURN_IF_FAILED(m_output.GetDeliveryBuffer(&pSample));
        QV_RETURN_IF_FAILED(SetSampleData(pSample, chunk));
        // Read once for each buffer, so a new gain takes hold at the next one. It is applied to
        // the copy, and the source's sample stays unchanged.
        if (const float gain = m_gain; gain != 1)
            Amplify(SampleData(pSample), GetWaveFormat(m_output.CurrentMediaType())->wBitsPerSample, gain);
        if (time)
        {
            Interval own{timeAt(offset), timeAt(offset + chunk.size())};
            pSample->SetTime(&own.start, &own.stop);
        }
        pSample->SetSyncPoint(TRUE);
        // Only the first buffer after a break carries the mark.
        pSample->SetDiscontinuity(std::exchange(m_discontinuity, false));
        // S_FALSE ends the loop as well: the pin downstream wants no more data.
        if (const HRESULT hr = m_output.Deliver(pSample); hr != S_OK)
            return hr;
    }
    return S_OK;
}

REFERENCE_TIME CPcmDelivery::DurationOf(size_t outputBytes) const
{
    const WAVEFORMATEX& format = *GetWaveFormat(m_output.CurrentMediaType());
    // Counts in frames of the output format: 192000 bytes in frames of 4 are 48000 frames, one
    // second at 48000 Hz.
    return static_cast<LONGLONG>(outputBytes / format.nBlockAlign) * kUnitsPerSecond / format.nSamplesPerSec;
}
