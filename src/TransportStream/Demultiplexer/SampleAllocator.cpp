#include "TransportStream/Demultiplexer/SampleAllocator.h"

#include <algorithm>

namespace Demultiplexer
{
// A buffer of its own memory, or one that shows the bytes of a sample of the demultiplexer.
class CSampleAllocator::CSample : public CMemAllocator::CSample
{
public:
    using CMemAllocator::CSample::CSample;

    // Under the allocator's lock. A buffer that shows a sample has its size.
    void HandOut(LONG size, SamplePtr pShown)
    {
        m_pShown = std::move(pShown);
        CMediaSample::HandOut(m_pShown ? static_cast<LONG>(m_pShown->Size()) : size);
    }

    STDMETHODIMP GetPointer(BYTE** ppBuffer) override
    {
        RETURN_IF_FAILED(CMediaSample::GetPointer(ppBuffer));
        if (m_pShown)
            *ppBuffer = reinterpret_cast<BYTE*>(const_cast<std::byte*>(m_pShown->Bytes().data()));
        return S_OK;
    }

    SamplePtr m_pShown; // While it is out.
};

// Samples that buffers have shown are freed too, after the lock, as are those that come back while decommitted: the pin
// takes them back only when it delivers again, and a stopped graph would otherwise keep them all.
STDMETHODIMP CSampleAllocator::Decommit()
{
    std::vector<SamplePtr> returned;
    const std::scoped_lock lock(m_monitor);
    CMemAllocator::Decommit();
    returned.swap(m_returned);
    return S_OK;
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
    return HandOut(ppBuffer, 0, [&](CMemAllocator::CSample& sample) {
        static_cast<CSample&>(sample).HandOut(m_properties.cbBuffer, std::move(pSample));
    });
}

std::vector<SamplePtr> CSampleAllocator::TakeReturnedSamples()
{
    const std::scoped_lock lock(m_monitor);
    return std::exchange(m_returned, {});
}

std::unique_ptr<CMemAllocator::CSample> CSampleAllocator::MakeSample()
{
    return std::make_unique<CSample>(*this);
}

void CSampleAllocator::GiveBack(CMemAllocator::CSample& base)
{
    auto& sample = static_cast<CSample&>(base);
    SamplePtr pUnwanted;
    {
        const std::scoped_lock lock(m_monitor);
        if (sample.m_pShown && m_bCommitted)
            m_returned.push_back(std::move(sample.m_pShown));
        pUnwanted = std::move(sample.m_pShown); // Freed after the lock.
        Recycle(sample);
    }
    Release(); // Perhaps the last reference.
}
} // namespace Demultiplexer
