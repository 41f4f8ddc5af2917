/*
 * Keeps a reference to each rendered sample, so that its buffer cannot return to the allocator
 * until LetGo drops it, which a flush does too. The input pin offers the sink's own allocator, a
 * wrapper around the system's that puts off a decommit while a thread is inside GetBuffer. When
 * the allocator is settled, the pin notes its buffer count and whether it is the sink's own. Tests
 * compare that count with the number held to see when upstream has run dry.
 */
#include "Support/HoldingSink.h"

namespace Support
{
// The system's allocator, but for a decommit while a thread is past its check of the commit: that one reaches the
// system's allocator only once the thread has its buffer.
class CHoldingSink::CForgetfulAllocator : public WithInterfaces<CUnknown, IMemAllocator>
{
public:
    CForgetfulAllocator() { m_pInner.CoCreateInstance(CLSID_MemoryAllocator); }

    bool ThreadWaits() const { return m_waiting > 0; }

    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* pRequest, ALLOCATOR_PROPERTIES* pActual) override
    {
        return m_pInner->SetProperties(pRequest, pActual);
    }
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* pProperties) override
    {
        return m_pInner->GetProperties(pProperties);
    }
    STDMETHODIMP ReleaseBuffer(IMediaSample* pBuffer) override { return m_pInner->ReleaseBuffer(pBuffer); }

    STDMETHODIMP Commit() override
    {
        const std::scoped_lock lock(m_lock);
        m_bCommitted = true;
        // Drops a decommit that is still put off; otherwise a thread returning from GetBuffer
        // would carry it out after this newer commit.
        m_bDecommitMissed = false;
        return m_pInner->Commit();
    }

    STDMETHODIMP Decommit() override
    {
        {
            const std::scoped_lock lock(m_lock);
            m_bCommitted = false;
            // Reports success although the system's allocator stays committed, so the waiting
            // thread is not woken. New callers are already turned away by m_bCommitted.
            if (m_waiting > 0)
            {
                m_bDecommitMissed = true;
                return S_OK;
            }
        }
        return m_pInner->Decommit();
    }

    STDMETHODIMP GetBuffer(IMediaSample** ppBuffer, REFERENCE_TIME* pStart, REFERENCE_TIME* pEnd, DWORD flags) override
    {
        {
            const std::scoped_lock lock(m_lock);
            if (!m_bCommitted)
                return VFW_E_NOT_COMMITTED;
            // Counted under the lock that covered the check above, so a Decommit either comes
            // first and this call is refused, or sees the waiting thread.
            ++m_waiting;
        }
        // Called without the lock, since it may block until a buffer comes back, and Commit and
        // Decommit need the lock meanwhile.
        const HRESULT hr = m_pInner->GetBuffer(ppBuffer, pStart, pEnd, flags);
        bool bDecommit = false;
        {
            const std::scoped_lock lock(m_lock);
            // Only the last thread out carries out the missed decommit. With two waiting, the
            // first brings the count to 1 and leaves the flag alone; the second reaches 0 and
            // takes it.
            bDecommit = --m_waiting == 0 && std::exchange(m_bDecommitMissed, false);
        }
        if (bDecommit)
            m_pInner->Decommit();
        return hr;
    }

private:
    CComPtr<IMemAllocator> m_pInner;
    std::mutex m_lock; // Guards the three below.
    bool m_bCommitted = false;
    bool m_bDecommitMissed = false;
    // Atomic because ThreadWaits reads it without the lock.
    std::atomic<int> m_waiting = 0;
};

class CHoldingSink::CInputPin : public CRendererInputPin
{
public:
    explicit CInputPin(CHoldingSink& sink) : CRendererInputPin(sink), m_sink(sink) {}

    STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override
    {
        return m_sink.m_pOwnAllocator.CopyTo(ppAllocator);
    }

    STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL readOnly) override
    {
        // The base class goes first, so that an allocator it refuses leaves the sink's notes
        // unchanged.
        RETURN_IF_FAILED(CRendererInputPin::NotifyAllocator(pAllocator, readOnly));
        ALLOCATOR_PROPERTIES properties{};
        pAllocator->GetProperties(&properties);
        m_sink.m_bufferCount = properties.cBuffers;
        m_sink.m_bOwnAllocatorChosen = m_sink.m_pOwnAllocator.IsEqualObject(pAllocator);
        return S_OK;
    }

    STDMETHODIMP BeginFlush() override
    {
        // The held buffers go back before the flush goes on, so that a thread waiting for one can
        // return from GetBuffer.
        m_sink.LetGo();
        return CRendererInputPin::BeginFlush();
    }

private:
    CHoldingSink& m_sink;
};

CHoldingSink::CHoldingSink() : CBaseRenderer(CLSID_NULL)
{
    CreateUnknown<CForgetfulAllocator>(&m_pOwnAllocator);
    CreatePin<CInputPin>(*this);
}

CHoldingSink::~CHoldingSink() = default;

size_t CHoldingSink::HeldCount() const
{
    const std::scoped_lock lock(m_heldLock);
    return m_held.size();
}

bool CHoldingSink::ThreadWaitsInOwnAllocator() const
{
    // The cast holds because the constructor puts nothing but a CForgetfulAllocator into this
    // pointer.
    return static_cast<CForgetfulAllocator*>(m_pOwnAllocator.p)->ThreadWaits();
}

void CHoldingSink::LetGo()
{
    // Has to stay above the lock: locals are destroyed in reverse order, so the mutex is freed
    // before the samples are released.
    std::vector<CComPtr<IMediaSample>> held;
    const std::scoped_lock lock(m_heldLock);
    held.swap(m_held); // Given back after the lock.
}

HRESULT CHoldingSink::DoRenderSample(IMediaSample* pSample)
{
    const std::scoped_lock lock(m_heldLock);
    m_held.emplace_back(pSample);
    return S_OK;
}
} // namespace Support
