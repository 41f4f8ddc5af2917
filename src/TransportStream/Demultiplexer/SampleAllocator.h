// The allocator of the demultiplexer's pins. The system's makes two calls to the Wine server for every sample, a wait
// and a release of its semaphore, which cost more than all the demultiplexing of the sample. This one waits on a
// condition variable, which hands over between threads without the server, and hands out the buffer given back last,
// which is still in the cache and keeps the untouched buffers out of the working set.
//
// Its buffers can also show the bytes of a sample of the demultiplexer in place of their own memory. Copied into a
// buffer of its own, each byte would be read by the pin's thread, and the input's thread, filling the sample's memory
// again, would have to take every line of it back from that thread's processor, which costs more than the rest of the
// demultiplexing where the two run far apart.
#pragma once

#include "Platform/Filters/Unknown.h"
#include "TransportStream/Demultiplexer/Monitor.h"
#include "TransportStream/Pes/StreamBuffer.h"

#include <memory>
#include <vector>

namespace Demultiplexer
{
class CSampleAllocator : public WithInterfaces<CUnknown, IMemAllocator>
{
public:
    CSampleAllocator();
    ~CSampleAllocator() override;

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProperties) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd, DWORD flags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override;

    // A buffer that shows the sample's bytes, waiting as GetBuffer does, which takes the sample; it comes back through
    // TakeReturnedSamples once the buffer has, unless the allocator has been decommitted by then, which frees it.
    // S_FALSE, and the sample left, when its bytes do not fit the buffers as they were asked for: larger, not aligned
    // as asked, or with a prefix.
    HRESULT GetBufferShowing(SamplePtr& pSample, IMediaSample** ppBuffer);
    std::vector<SamplePtr> TakeReturnedSamples();

private:
    class CSample;

    HRESULT HandOut(IMediaSample** ppBuffer, DWORD flags, SamplePtr& pShown);
    void GiveBack(CSample& sample); // When the sample's last reference goes.
    void FreeMemory(CSample& sample);

    CMonitor m_monitor; // Guards all below; notified when a buffer comes back and at a decommit.
    ALLOCATOR_PROPERTIES m_properties{};
    std::vector<std::unique_ptr<CSample>> m_samples;
    std::vector<CSample*> m_free;      // The last one is handed out first.
    std::vector<SamplePtr> m_returned; // Shown by buffers that have come back.
    bool m_bCommitted = false;
};
} // namespace Demultiplexer
