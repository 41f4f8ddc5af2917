#include "Foundation/Streams/ReadAheadRing.h"

#include "Foundation/Threads/ApartmentWait.h"

CReadAheadRing::CReadAheadRing(const CComGITPtr<IStream>& source, size_t blockSize, size_t blockCount)
    : m_source(source), m_blocks(blockCount, CStreamBlock(blockSize))
{
}

HRESULT CReadAheadRing::Start()
{
    return m_worker.IsRunning() || m_worker.Start() ? S_OK : E_OUTOFMEMORY;
}

void CReadAheadRing::Stop()
{
    if (!m_worker.IsRunning())
        return;
    {
        const std::scoped_lock lock(m_lock);
        m_bStop = true;
    }
    m_spaceFreed.notify_one();
    WaitInApartment(m_worker.GetHandle());
    m_worker.Wait();

    m_readIndex = m_filled = 0;
    m_bStop = false;
    m_outcome.reset();
}

HRESULT CReadAheadRing::Exchange(CStreamBlock& block)
{
    if (const HRESULT hr = Start(); FAILED(hr))
        return hr;

    // The time-out only notices a worker that could not enter its apartment.
    constexpr DWORD kWorkerCheckMs = 1000;
    for (;; WaitInApartment(m_progress.Handle(), kWorkerCheckMs))
    {
        const std::scoped_lock lock(m_lock);
        if (m_filled > 0)
        {
            std::swap(block, m_blocks[m_readIndex]);
            m_readIndex = (m_readIndex + 1) % m_blocks.size();
            --m_filled;
            m_spaceFreed.notify_one();
            return S_OK;
        }
        if (m_outcome)
            return *m_outcome;
        if (WaitForSingleObject(m_worker.GetHandle(), 0) == WAIT_OBJECT_0)
            return CO_E_NOTINITIALIZED;
    }
}

HRESULT CReadAheadRing::ReadAheadThreadProc()
{
    while (CStreamBlock* pBlock = WaitForSpace())
    {
        const HRESULT hr = pBlock->Fill(m_source);
        Publish(pBlock->Available() > 0, hr);
    }
    return S_OK;
}

// Null when the worker is to end.
CStreamBlock* CReadAheadRing::WaitForSpace()
{
    std::unique_lock lock(m_lock);
    m_spaceFreed.wait(lock, [this] { return m_bStop || m_outcome || m_filled < m_blocks.size(); });
    return m_bStop || m_outcome ? nullptr : &m_blocks[(m_readIndex + m_filled) % m_blocks.size()];
}

void CReadAheadRing::Publish(bool hasBytes, HRESULT hr)
{
    const std::scoped_lock lock(m_lock);
    m_filled += hasBytes;
    if (FAILED(hr) || !hasBytes)
        m_outcome = FAILED(hr) ? hr : S_FALSE;
    m_progress.Set();
}
