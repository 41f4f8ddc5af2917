// A bounded queue between one writing and one reading thread. The writer waits while it is full and the reader while it
// is empty; the end-of-stream mark lets the reader finish, and a flush lets the writer give up.
#pragma once

#include "DirectShowFilter/Common/QVFifoElementsHandler.h"
#include "Platform/Com/Win32.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

enum class FifoStatus
{
    Finished = 0, // Everything was moved, or the end of the stream or a flush came first.
    TimedOut = 1,
    Refused = 2,  // A bad argument, or a write after the end of the stream.
    Flushing = 3, // The write began during a flush; its count was not stored.
};

template <class Element>
class CQVFifoRingBuffer
{
public:
    using Store = IQVFifoElementsHandler<Element>;

    explicit CQVFifoRingBuffer(size_t capacity)
        : CQVFifoRingBuffer(std::make_unique<CQVFifoElementsHandlerMemory<Element>>(capacity))
    {
    }

    explicit CQVFifoRingBuffer(std::unique_ptr<Store> pStore)
        : m_pStore(std::move(pStore)), m_capacity(static_cast<LONGLONG>(m_pStore->GetSize()))
    {
    }

    // Here and in Read, the count pointer may be null only when the time-out is INFINITE.
    FifoStatus Write(int count, const Element* pSource, int* pWritten, DWORD timeoutMs)
    {
        std::unique_lock lock(m_lock);
        if (m_flushing)
            return FifoStatus::Flushing;
        if (!pSource || (!pWritten && timeoutMs != INFINITE) || m_ended)
            return FifoStatus::Refused;

        // Counted, so that a flush which is over before this thread wakes still ends the write.
        const unsigned flushes = m_flushCount;
        const auto isOver = [&] { return m_flushCount != flushes || (IsFull() && !m_writerMayWait); };
        const auto hasSpace = [this] { return !IsFull(); };
        return Move(lock, count, pWritten, timeoutMs, isOver, hasSpace,
                    [&](int done) { return Put(pSource + done, count - done); });
    }

    // Ends early only at the time-out or at the end of the stream; a flush does not stop a reader.
    FifoStatus Read(int count, Element* pTarget, int* pRead, DWORD timeoutMs)
    {
        if (!pTarget || (!pRead && timeoutMs != INFINITE))
            return FifoStatus::Refused;

        std::unique_lock lock(m_lock);
        const auto isOver = [this] { return m_ended && m_fill == 0; };
        const auto hasData = [this] { return m_fill > 0; };
        return Move(lock, count, pRead, timeoutMs, isOver, hasData,
                    [&](int done) { return Take(pTarget + done, count - done); });
    }

    void BeginFlush()
    {
        Change([this] {
            m_flushing = true;
            ++m_flushCount;
        });
    }

    // Drops what is queued, but keeps the end-of-stream mark.
    void EndFlush()
    {
        Change([this] {
            m_fill = 0;
            m_flushing = false;
        });
    }

    // Leaves the queue empty and open for writing.
    void Reset()
    {
        Change([this] {
            m_fill = 0;
            m_flushing = m_ended = false;
            ++m_flushCount;
        });
    }

    void SetEndOfStream()
    {
        Change([this] { m_ended = true; });
    }

    // While false, a write ends with what fits. Unlike a flush, this keeps what is queued.
    void SetWriterMayWait(bool mayWait)
    {
        Change([&] { m_writerMayWait = mayWait; });
    }

    bool IsAtEnd() const
    {
        const std::scoped_lock lock(m_lock);
        return m_ended && m_fill == 0;
    }

private:
    bool IsFull() const { return m_fill == m_capacity; }

    void Change(auto change)
    {
        const std::scoped_lock lock(m_lock);
        change();
        m_changed.notify_all();
    }

    // The loop of both directions. All its waits share one deadline.
    FifoStatus Move(std::unique_lock<std::mutex>& lock, int count, int* pMoved, DWORD timeoutMs, auto isOver,
                    auto isReady, auto moveChunk)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        FifoStatus status = FifoStatus::Finished;
        int moved = 0;
        while (moved < count && !isOver() && status == FifoStatus::Finished)
        {
            if (isReady())
            {
                moved += moveChunk(moved);
                m_changed.notify_all();
            }
            else if (timeoutMs == INFINITE)
                m_changed.wait(lock);
            else if (!m_changed.wait_until(lock, deadline, [&] { return isReady() || isOver(); }))
                status = FifoStatus::TimedOut;
        }
        if (pMoved)
            *pMoved = moved;
        return status;
    }

    int Put(const Element* pSource, LONGLONG count)
    {
        const LONGLONG position = (m_readPosition + m_fill) % m_capacity;
        const auto chunk = static_cast<int>(std::min({count, m_capacity - m_fill, m_capacity - position}));
        m_pStore->WriteElements(pSource, position, chunk);
        m_fill += chunk;
        return chunk;
    }

    int Take(Element* pTarget, LONGLONG count)
    {
        const auto chunk = static_cast<int>(std::min({count, m_fill, m_capacity - m_readPosition}));
        m_pStore->ReadElements(pTarget, m_readPosition, chunk);
        m_readPosition = (m_readPosition + chunk) % m_capacity;
        m_fill -= chunk;
        return chunk;
    }

    const std::unique_ptr<Store> m_pStore;
    const LONGLONG m_capacity;

    mutable std::mutex m_lock; // Guards the store and what follows; never held during a wait.
    std::condition_variable m_changed;
    LONGLONG m_readPosition = 0;
    LONGLONG m_fill = 0;
    unsigned m_flushCount = 0;
    bool m_flushing = false;
    bool m_ended = false;
    bool m_writerMayWait = true;
};
