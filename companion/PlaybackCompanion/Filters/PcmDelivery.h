// Sends uncompressed audio of any type out of a pin, in the type of that pin's connection. Audio that already has the
// right format goes out bit for bit. The owner lets one thread in at a time.
#pragma once

#include "Filters/PcmConverter.h"
#include "Platform/Filters/BaseOutputPin.h"

#include <optional>

class CPcmDelivery
{
public:
    static HRESULT DecideBufferSize(const CMediaType& outputType, IMemAllocator* pAllocator,
                                    ALLOCATOR_PROPERTIES* pRequest);

    // The pin's buffers come from an allocator of its own where the connected pin takes one: the thread that delivers
    // waits for them with its filter's lock held, and the filter's stop waits for that lock.
    explicit CPcmDelivery(CBaseOutputPin& output) : m_output(output) { output.PreferOwnAllocator(); }

    // The type may differ from one call to the next. A failed conversion is reported to the graph.
    HRESULT Deliver(IMediaSample* pSample, const CMediaType& type);

    // Sends what the converter has kept back, then the end of the stream.
    HRESULT DeliverEndOfStream();

    // Forgets what the converter has kept back.
    void Reset();

    // May be called from any thread.
    void SetGain(float gain) { m_gain = gain; }

private:
    struct Interval
    {
        REFERENCE_TIME start;
        REFERENCE_TIME stop;
    };

    HRESULT Convert(std::span<const BYTE> data, const CMediaType& type);
    HRESULT Send(std::span<const BYTE> data, std::optional<Interval> time);
    REFERENCE_TIME DurationOf(size_t outputBytes) const;

    CBaseOutputPin& m_output;
    CMediaType m_converterInput;
    std::optional<CPcmConverter> m_converter;
    std::vector<BYTE> m_converted;
    bool m_discontinuity = true;
    std::atomic<float> m_gain = 1;
};
