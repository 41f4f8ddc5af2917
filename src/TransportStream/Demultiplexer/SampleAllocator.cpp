#include "TransportStream/Demultiplexer/SampleAllocator.h"

#include "Platform/Filters/MediaType.h"

#include <algorithm>
#include <atomic>

namespace Demultiplexer
{
namespace
{
constexpr LONG kPageSize = 4096;

bool IsPowerOfTwo(LONG value)
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

// Gives itself back to its allocator with its last reference. What it carries is cleared when it is handed out again.
class CSampleAllocator::CSample : public IMediaSample
{
public:
    explicit CSample(CSampleAllocator& allocator) : m_allocator(allocator) {}
    CSample(const CSample&) = delete;
    CSample& operator=(const CSample&) = delete;
    ~CSample() { DeleteMediaType(m_pType); }

    // Under the allocator's lock. A buffer that shows a sample has its size.
    void HandOut(LONG size, SamplePtr pShown = nullptr)
    {
        m_pShown = std::move(pShown);
        if (m_pShown)
            size = static_cast<LONG>(m_pShown->Size());
        m_size = size;
        m_actual = size;
        m_start = m_stop = m_mediaStart = m_mediaStop = 0;
        m_bTime = m_bStop = m_bMediaTime = m_bSyncPoint = m_bPreroll = m_bDiscontinuity = false;
        DeleteMediaType(std::exchange(m_pType, nullptr));
        m_references = 1;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override
    {
        if (!ppObject)
            return E_POINTER;
        if (iid != IID_IUnknown && iid != IID_IMediaSample)
        {
            *ppObject = nullptr;
            return E_NOINTERFACE;
        }
        *ppObject = static_cast<IMediaSample*>(this);
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }

    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG references = --m_references;
        if (references == 0)
            m_allocator.GiveBack(*this);
        return references;
    }

    STDMETHODIMP GetPointer(BYTE** ppBuffer) override
    {
        if (!ppBuffer)
            return E_POINTER;
        *ppBuffer = m_pShown ? reinterpret_cast<BYTE*>(const_cast<std::byte*>(m_pShown->Bytes().data())) : m_pBuffer;
        return S_OK;
    }

    STDMETHODIMP_(LONG) GetSize() override { return m_size; }

    STDMETHODIMP GetTime(REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd) override
    {
        if (!pStart || !pEnd)
            return E_POINTER;
        if (!m_bTime)
            return VFW_E_SAMPLE_TIME_NOT_SET;
        *pStart = m_start;
        *pEnd = m_bStop ? m_stop : m_start + 1;
        return m_bStop ? S_OK : VFW_S_NO_STOP_TIME;
    }

    STDMETHODIMP SetTime(REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd) override
    {
        m_bTime = pStart != nullptr;
        m_bStop = m_bTime && pEnd;
        m_start = m_bTime ? *pStart : 0;
        m_stop = m_bStop ? *pEnd : 0;
        return S_OK;
    }

    STDMETHODIMP IsSyncPoint() override { return m_bSyncPoint ? S_OK : S_FALSE; }
    STDMETHODIMP SetSyncPoint(BOOL bSyncPoint) override { return Set(m_bSyncPoint, bSyncPoint); }
    STDMETHODIMP IsPreroll() override { return m_bPreroll ? S_OK : S_FALSE; }
    STDMETHODIMP SetPreroll(BOOL bPreroll) override { return Set(m_bPreroll, bPreroll); }
    STDMETHODIMP_(LONG) GetActualDataLength() override { return m_actual; }

    STDMETHODIMP SetActualDataLength(LONG length) override
    {
        if (length < 0 || length > m_size)
            return VFW_E_BUFFER_OVERFLOW;
        m_actual = length;
        return S_OK;
    }

    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** ppType) override
    {
        if (!ppType)
            return E_POINTER;
        *ppType = nullptr;
        if (!m_pType)
            return S_FALSE;
        *ppType = CreateMediaType(m_pType);
        return *ppType ? S_OK : E_OUTOFMEMORY;
    }

    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* pType) override
    {
        AM_MEDIA_TYPE* pCopy = nullptr;
        if (pType && !(pCopy = CreateMediaType(pType)))
            return E_OUTOFMEMORY;
        DeleteMediaType(std::exchange(m_pType, pCopy));
        return S_OK;
    }

    STDMETHODIMP IsDiscontinuity() override { return m_bDiscontinuity ? S_OK : S_FALSE; }
    STDMETHODIMP SetDiscontinuity(BOOL bDiscontinuity) override { return Set(m_bDiscontinuity, bDiscontinuity); }

    STDMETHODIMP GetMediaTime(LONGLONG* pStart, LONGLONG* pEnd) override
    {
        if (!pStart || !pEnd)
            return E_POINTER;
        if (!m_bMediaTime)
            return VFW_E_MEDIA_TIME_NOT_SET;
        *pStart = m_mediaStart;
        *pEnd = m_mediaStop;
        return S_OK;
    }

    STDMETHODIMP SetMediaTime(LONGLONG* pStart, LONGLONG* pEnd) override
    {
        m_bMediaTime = pStart && pEnd;
        m_mediaStart = m_bMediaTime ? *pStart : 0;
        m_mediaStop = m_bMediaTime ? *pEnd : 0;
        return S_OK;
    }

    // Its own memory, which it has while the allocator is committed or it is out.
    BYTE* m_pMemory = nullptr;
    BYTE* m_pBuffer = nullptr;
    SamplePtr m_pShown; // While it is out.

private:
    static HRESULT Set(bool& flag, BOOL value)
    {
        flag = value != FALSE;
        return S_OK;
    }

    CSampleAllocator& m_allocator;
    std::atomic<ULONG> m_references = 0;
    LONG m_size = 0;
    LONG m_actual = 0;
    REFERENCE_TIME m_start = 0;
    REFERENCE_TIME m_stop = 0;
    LONGLONG m_mediaStart = 0;
    LONGLONG m_mediaStop = 0;
    bool m_bTime = false;
    bool m_bStop = false;
    bool m_bMediaTime = false;
    bool m_bSyncPoint = false;
    bool m_bPreroll = false;
    bool m_bDiscontinuity = false;
    AM_MEDIA_TYPE* m_pType = nullptr;
};

CSampleAllocator::CSampleAllocator() = default;

// Every sample holds a reference while it is out, so none is left here.
CSampleAllocator::~CSampleAllocator()
{
    for (const std::unique_ptr<CSample>& pSample : m_samples)
        FreeMemory(*pSample);
}

STDMETHODIMP CSampleAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual)
try
{
    if (!pRequest || !pActual)
        return E_POINTER;
    const std::scoped_lock lock(m_monitor);
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    if (m_free.size() != m_samples.size())
        return VFW_E_BUFFERS_OUTSTANDING;
    if (!IsPowerOfTwo(pRequest->cbAlign) || pRequest->cbAlign > kPageSize)
        return VFW_E_BADALIGN;
    if (pRequest->cBuffers <= 0 || pRequest->cbBuffer <= 0 || pRequest->cbPrefix < 0)
        return E_INVALIDARG;

    m_free.clear();
    m_samples.clear();
    for (LONG i = 0; i < pRequest->cBuffers; ++i)
        m_free.push_back(m_samples.emplace_back(std::make_unique<CSample>(*this)).get());
    m_properties = *pActual = *pRequest;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CSampleAllocator::GetProperties(ALLOCATOR_PROPERTIES* pProperties)
{
    if (!pProperties)
        return E_POINTER;
    const std::scoped_lock lock(m_monitor);
    *pProperties = m_properties;
    return S_OK;
}

// The memory is reserved and committed here, but the system gives it pages only where a buffer is written.
STDMETHODIMP CSampleAllocator::Commit()
{
    const std::scoped_lock lock(m_monitor);
    if (m_samples.empty())
        return VFW_E_SIZENOTSET;
    if (m_bCommitted)
        return S_OK;

    const size_t offset = (m_properties.cbPrefix + m_properties.cbAlign - 1) / m_properties.cbAlign *
                          static_cast<size_t>(m_properties.cbAlign);
    for (CSample* pSample : m_free)
    {
        if (pSample->m_pMemory)
            continue;
        pSample->m_pMemory = static_cast<BYTE*>(
            VirtualAlloc(nullptr, offset + m_properties.cbBuffer, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!pSample->m_pMemory)
        {
            for (CSample* pFreed : m_free)
                FreeMemory(*pFreed);
            return E_OUTOFMEMORY;
        }
        pSample->m_pBuffer = pSample->m_pMemory + offset;
    }
    m_bCommitted = true;
    return S_OK;
}

// Samples that buffers have shown are freed too, after the lock, as are those that come back while decommitted: the pin
// takes them back only when it delivers again, and a stopped graph would otherwise keep them all.
STDMETHODIMP CSampleAllocator::Decommit()
{
    std::vector<SamplePtr> returned;
    const std::scoped_lock lock(m_monitor);
    m_bCommitted = false;
    for (CSample* pSample : m_free)
        FreeMemory(*pSample);
    returned.swap(m_returned);
    m_monitor.NotifyAll();
    return S_OK;
}

STDMETHODIMP CSampleAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME*, REFERENCE_TIME*, DWORD flags)
{
    SamplePtr pNone;
    return HandOut(ppBuffer, flags, pNone);
}

HRESULT CSampleAllocator::GetBufferShowing(SamplePtr& pSample, IMediaSample** ppBuffer)
{
    if (!pSample || !ppBuffer)
        return E_POINTER;
    {
        const std::scoped_lock lock(m_monitor);
        const auto address = reinterpret_cast<uintptr_t>(pSample->Bytes().data());
        if (pSample->Size() > static_cast<size_t>(m_properties.cbBuffer) || pSample->Empty() ||
            m_properties.cbPrefix > 0 || address % std::max<LONG>(m_properties.cbAlign, 1) != 0)
            return S_FALSE;
    }
    return HandOut(ppBuffer, 0, pSample);
}

std::vector<SamplePtr> CSampleAllocator::TakeReturnedSamples()
{
    const std::scoped_lock lock(m_monitor);
    return std::exchange(m_returned, {});
}

HRESULT CSampleAllocator::HandOut(IMediaSample** ppBuffer, DWORD flags, SamplePtr& pShown)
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
    pSample->HandOut(m_properties.cbBuffer, std::move(pShown));
    lock.unlock();

    AddRef(); // Given back by the sample.
    *ppBuffer = pSample;
    return S_OK;
}

// A buffer gives itself back with its last reference, so nothing should make this call: a buffer that is out is still
// held, or on its way back by itself, and one that is not would be handed to two users. So it is refused.
STDMETHODIMP CSampleAllocator::ReleaseBuffer(IMediaSample* pBuffer)
{
    return pBuffer ? E_INVALIDARG : E_POINTER;
}

void CSampleAllocator::GiveBack(CSample& sample)
{
    SamplePtr pUnwanted;
    {
        const std::scoped_lock lock(m_monitor);
        sample.SetMediaType(nullptr);
        if (sample.m_pShown && m_bCommitted)
            m_returned.push_back(std::move(sample.m_pShown));
        pUnwanted = std::move(sample.m_pShown); // Freed after the lock.
        if (!m_bCommitted)
            FreeMemory(sample);
        m_free.push_back(&sample);
        m_monitor.NotifyAll();
    }
    Release(); // Perhaps the last reference.
}

void CSampleAllocator::FreeMemory(CSample& sample)
{
    if (sample.m_pMemory)
        VirtualFree(std::exchange(sample.m_pMemory, nullptr), 0, MEM_RELEASE);
    sample.m_pBuffer = nullptr;
}
} // namespace Demultiplexer
