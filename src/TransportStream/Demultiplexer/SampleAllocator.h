// The allocator of the demultiplexer's pins, whose buffers can also show the bytes of a sample of the demultiplexer in
// place of their own memory. Copied into a buffer of its own, each byte would be read by the pin's thread, and the
// input's thread, filling the sample's memory again, would have to take every line of it back from that thread's
// processor, which costs more than the rest of the demultiplexing where the two run far apart.
#pragma once

#include "Platform/Filters/MemAllocator.h"
#include "TransportStream/Pes/StreamBuffer.h"

#include <memory>
#include <vector>

namespace Demultiplexer
{
class CSampleAllocator : public CMemAllocator
{
public:
    // Also frees the samples that buffers have shown.
    STDMETHODIMP Decommit() override;

    // A buffer that shows the sample's bytes, waiting as GetBuffer does, which takes the sample; it comes back through
    // TakeReturnedSamples once the buffer has, unless the allocator has been decommitted by then, which frees it.
    // S_FALSE, and the sample left, when its bytes do not fit the buffers as they were asked for: larger, not aligned
    // as asked, or with a prefix.
    HRESULT GetBufferShowing(SamplePtr& pSample, IMediaSample** ppBuffer);
    std::vector<SamplePtr> TakeReturnedSamples();

private:
    class CSample;

    std::unique_ptr<CMemAllocator::CSample> MakeSample() override;
    void GiveBack(CMemAllocator::CSample& sample) override;

    std::vector<SamplePtr> m_returned; // Shown by buffers that have come back; guarded by the monitor.
};
} // namespace Demultiplexer
