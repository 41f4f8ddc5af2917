// The allocator of the demultiplexer's pins. The system's makes two calls to the Wine server for every sample, a wait
// and a release of its semaphore, which cost more than all the demultiplexing of the sample. This one waits on a
// condition variable, which hands over between threads without the server, and hands out the buffer given back last,
// which is still in the cache and keeps the untouched buffers out of the working set.
#pragma once

#include "Platform/Filters/Unknown.h"
#include "TransportStream/Demultiplexer/Monitor.h"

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

private:
    class CSample;

    void GiveBack(CSample& sample); // When the sample's last reference goes.
    void FreeMemory(CSample& sample);

    CMonitor m_monitor; // Guards all below; notified when a buffer comes back and at a decommit.
    ALLOCATOR_PROPERTIES m_properties{};
    std::vector<std::unique_ptr<CSample>> m_samples;
    std::vector<CSample*> m_free; // The last one is handed out first.
    bool m_bCommitted = false;
};
} // namespace Demultiplexer
