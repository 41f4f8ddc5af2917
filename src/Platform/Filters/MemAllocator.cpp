#include "Platform/Filters/MemAllocator.h"

#include <bit>

namespace
{
constexpr LONG kPageSize = 4096;
} // namespace

CMemAllocator::CMemAllocator() = default;

// Every sample holds a reference while it is out, so none is out here.
CMemAllocator::~CMemAllocator()
{
    for (const std::unique_ptr<CSample>& pSample : m_samples)
        FreeMemory(*pSample);
}

STDMETHODIMP CMemAllocator::SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual)
try
{
    if (!pRequest || !pActual)
        return E_POINTER;
    const std::scoped_lock lock(m_monitor);
    if (m_bCommitted)
        return VFW_E_ALREADY_COMMITTED;
    if (m_free.size() != m_samples.size())
        return VFW_E_BUFFERS_OUTSTANDING;
    if (pRequest->cbAlign <= 0 || !std::has_single_bit(static_cast<ULONG>(pRequest->cbAlign)) ||
        pRequest->cbAlign > kPageSize)
        return VFW_E_BADALIGN;
    if (pRequest->cBuffers <= 0 || pRequest->cbBuffer <= 0 || pRequest->cbPrefix < 0)
        return E_INVALIDARG;
    if (int64_t{pRequest->cbPrefix} + pRequest->cbAlign + pRequest->cbBuffer > INT32_MAX)
        return E_OUTOFMEMORY;

    m_free.clear();
    m_samples.clear();
    for (LONG i = 0; i < pRequest->cBuffers; ++i)
        m_free.push_back(m_samples.emplace_back(MakeSample()).get());
    m_properties = *pActual = *pRequest;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CMemAllocator::GetProperties(ALLOCATOR_PROPERTIES* pProperties)
{
    if (!pProperties)
        return E_POINTER;
    const std::scoped_lock lock(m_monitor);
    *pProperties = m_properties;
    return S_OK;
}

// The memory is reserved and committed here, but the system gives it pages only where a buffer is written.
STDMETHODIMP CMemAllocator::Commit()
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

// A buffer that is out keeps its memory until it comes back.
STDMETHODIMP CMemAllocator::Decommit()
{
    const std::scoped_lock lock(m_monitor);
    m_bCommitted = false;
    for (CSample* pSample : m_free)
        FreeMemory(*pSample);
    m_monitor.NotifyAll();
    return S_OK;
}

STDMETHODIMP CMemAllocator::GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME*, REFERENCE_TIME*, DWORD flags)
{
    return HandOut(ppBuffer, flags, [this](CSample& sample) { sample.HandOut(m_properties.cbBuffer); });
}

// A buffer gives itself back with its last reference, so nothing should make this call: a buffer that is out is still
// held, or on its way back by itself, and one that is not would be handed to two users. So it is refused.
STDMETHODIMP CMemAllocator::ReleaseBuffer(IMediaSample* pBuffer)
{
    return pBuffer ? E_INVALIDARG : E_POINTER;
}

void CMemAllocator::GiveBack(CSample& sample)
{
    {
        const std::scoped_lock lock(m_monitor);
        Recycle(sample);
    }
    Release(); // Perhaps the last reference.
}

void CMemAllocator::Recycle(CSample& sample)
{
    sample.SetMediaType(nullptr);
    if (!m_bCommitted)
        FreeMemory(sample);
    m_free.push_back(&sample);
    m_monitor.NotifyAll();
}

void CMemAllocator::FreeMemory(CSample& sample)
{
    if (sample.m_pMemory)
        VirtualFree(std::exchange(sample.m_pMemory, nullptr), 0, MEM_RELEASE);
    sample.m_pBuffer = nullptr;
}
