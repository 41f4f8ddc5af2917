/*
 * Packets gather in one open sample, which moves to a queue of complete ones when the next sample
 * starts or the stream ends. Pop takes from the front of that queue. Recycle hands memory back to
 * the spares, and Open draws on these before it allocates.
 */
#include "TransportStream/Pes/StreamBuffer.h"

#include <utility>

bool CStreamBuffer::Add(const ByteSpan& bytes, const std::optional<int64_t>& time, bool bDiscontinuity)
{
    const bool bStartsSample = time || bDiscontinuity;
    // Tested before the bytes are added, so a sample may pass the limit by what one call brings.
    const bool bTooLarge = !bStartsSample && GetOpenSize() > kLargestSampleSize;
    if (bStartsSample || bTooLarge || !m_pOpen)
        Open(time, bDiscontinuity);
    m_pOpen->Append(bytes);
    return !bTooLarge;
}

void CStreamBuffer::Open(std::optional<int64_t> time, bool bDiscontinuity)
{
    CloseOpenSample();
    if (m_spare.empty())
    {
        m_pOpen = std::make_unique<CRefTimeBuffer>();
    }
    else
    {
        m_pOpen = std::move(m_spare.back());
        m_spare.pop_back();
        // A spare does not grow, so this is still the amount that Recycle added.
        m_spareCapacity -= m_pOpen->Capacity();
    }

    m_pOpen->Clear();
    m_pOpen->time = time;
    m_pOpen->bDiscontinuity = bDiscontinuity;
}

void CStreamBuffer::CloseOpenSample()
{
    // An empty sample stays open; Open then replaces it.
    if (GetOpenSize() > 0)
        m_complete.push_back(std::move(m_pOpen));
}

void CStreamBuffer::SetEndOfStream()
{
    CloseOpenSample();
    m_bEndOfStream = true;
}

void CStreamBuffer::Reset()
{
    m_pOpen.reset();
    m_complete.clear();
    m_bEndOfStream = false;
}

SamplePtr CStreamBuffer::Pop()
{
    if (m_complete.empty())
        return nullptr;
    SamplePtr pSample = std::move(m_complete.front());
    m_complete.pop_front();
    return pSample;
}

void CStreamBuffer::Recycle(SamplePtr pSample)
{
    if (m_spareCapacity + pSample->Capacity() > kMostSpareCapacity)
        return;
    m_spareCapacity += pSample->Capacity();
    m_spare.push_back(std::move(pSample));
}
