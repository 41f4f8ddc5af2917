// A renderer that keeps every buffer that it renders until a flush, so that the filter before it runs out of buffers
// and waits for one. Its pin offers an allocator that, like the system's at times, misses a decommit that comes while a
// thread is already on its way into the wait for a buffer: that thread wakes only when a buffer comes back.
#pragma once

#include "Platform/Filters/BaseRenderer.h"

#include <vector>

namespace Support
{
class CHoldingSink : public CBaseRenderer
{
public:
    CHoldingSink();
    ~CHoldingSink() override;

    // The buffers that the renderer holds, and how many the allocator that it was given has.
    size_t HeldCount() const;
    LONG BufferCount() const { return m_bufferCount; }

    // Whether the upstream pin chose the renderer's own allocator, and whether a thread now waits in it.
    bool UsesOwnAllocator() const { return m_bOwnAllocatorChosen; }
    bool ThreadWaitsInOwnAllocator() const;

    // Gives back every buffer held.
    void LetGo();

protected:
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    HRESULT DoRenderSample(IMediaSample* pSample) override;

private:
    class CInputPin;
    class CForgetfulAllocator;

    CComPtr<IMemAllocator> m_pOwnAllocator;
    std::atomic<LONG> m_bufferCount = 0;
    std::atomic<bool> m_bOwnAllocatorChosen = false;
    mutable std::mutex m_heldLock;
    std::vector<CComPtr<IMediaSample>> m_held;
};
} // namespace Support
