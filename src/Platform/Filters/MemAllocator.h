// The allocator of our pins. Its wait for a buffer always ends at a decommit: the system's can miss a decommit that
// comes between its check of the commit and its wait, and then waits on a handle that the decommit closed and that the
// process may already have given to another object; a streaming thread that holds its filter's lock in that wait hangs
// the filter's stop for ever. It also makes no call to the Wine server per sample, where the
// system's makes two, a wait and a release of its semaphore; and it hands out the buffer given back last, which is
// still in the cache and keeps the untouched buffers out of the working set.
#pragma once

#include "Platform/Filters/MediaSample.h"
#include "Platform/Filters/Monitor.h"
#include "Platform/Filters/Unknown.h"

#include <memory>
#include <mutex>
#include <vector>

class CMemAllocator : public WithInterfaces<CUnknown, IMemAllocator>
{
public:
    CMemAllocator();
    ~CMemAllocator() override;

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override;
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProperties) override;
    STDMETHODIMP Commit() override;
    STDMETHODIMP Decommit() override;
    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd, DWORD flags) override;
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override;

protected:
    class CSample : public CMediaSample
    {
    public:
        explicit CSample(CMemAllocator& allocator) : m_allocator(allocator) {}

    private:
        void GiveBack() override { m_allocator.GiveBack(*this); }

        CMemAllocator& m_allocator;
    };

    // Each buffer, as the properties are set.
    virtual std::unique_ptr<CSample> MakeSample() { return std::make_unique<CSample>(*this); }

    // Waits for a buffer as GetBuffer does, and readies it under the lock with prepare(CSample&), which gives it its
    // reference.
    template <class Prepare>
    HRESULT HandOut(IMediaSample** ppBuffer, DWORD flags, Prepare prepare);

    // When the sample's last reference goes. An override does its part and Recycle under the lock, then Release.
    virtual void GiveBack(CSample& sample);
    void Recycle(CSample& sample); // Under the lock.

    CMonitor m_monitor; // Guards all below; notified when a buffer comes back and at a decommit.
    ALLOCATOR_PROPERTIES m_properties{};
    bool m_bCommitted = false;

private:
    static void FreeMemory(CSample& sample);

    std::vector<std::unique_ptr<CSample>> m_samples;
    std::vector<CSample*> m_free; // The last one is handed out first.
};

template <class Prepare>
HRESULT CMemAllocator::HandOut(IMediaSample** ppBuffer, DWORD flags, Prepare prepare)
{
    if (!ppBuffer)
        return E_POINTER;
    *ppBuffer = nullptr;

    std::unique_lock lock(m_monitor);
    while (m_bCommitted && m_free.empty())
    {
        if (flags & AM_GBF_NOWAIT)
            return VFW_E_TIMEOUT;
        m_monitor.Wait();
    }
    if (!m_bCommitted)
        return VFW_E_NOT_COMMITTED;

    CSample* pSample = m_free.back();
    m_free.pop_back();
    prepare(*pSample);
    lock.unlock();

    AddRef(); // Given back by the sample.
    *ppBuffer = pSample;
    return S_OK;
}
