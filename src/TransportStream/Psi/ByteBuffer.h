// A byte buffer that grows in blocks of N bytes, to at least twice its size, so that a large sample that grows packet
// by packet is copied a few times rather than once for each block. Its owner serialises the calls.
//
// Its bytes start on a cache line, as a buffer that shows them downstream has to give them at the alignment the
// connected pin asks for; the heap of a 32-bit process aligns them to 8 bytes only.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

template <size_t N>
class CBufferT
{
public:
    static constexpr size_t kAlignment = 64;

    CBufferT() : m_pBytes(Allocate(N)), m_capacity(N) {}

    // What is moved from is left empty, and grows again when appended to.
    CBufferT(CBufferT&& other) noexcept : m_capacity(0) { *this = std::move(other); }

    CBufferT& operator=(CBufferT&& other) noexcept
    {
        if (this != &other)
        {
            m_pBytes = std::move(other.m_pBytes);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
        }
        return *this;
    }

    ByteSpan Bytes() const { return {m_pBytes.get(), m_size}; }
    size_t Size() const { return m_size; }
    size_t Capacity() const { return m_capacity; }
    bool Empty() const { return m_size == 0; }

    void Append(ByteSpan bytes)
    {
        Storage pOld; // Freed after the copy, since the bytes may be this buffer's own.
        if (const size_t needed = m_size + bytes.size(); needed > m_capacity)
            pOld = Grow(std::max((needed / N + 1) * N, 2 * m_capacity));
        CopyBytes(m_pBytes.get() + m_size, bytes.data(), bytes.size());
        m_size += bytes.size();
    }

    // Takes up to count bytes from the front, and tells how many. A null destination discards them.
    size_t Read(std::byte* pDestination, size_t count)
    {
        count = std::min(count, m_size);
        if (pDestination && count > 0)
            std::memcpy(pDestination, m_pBytes.get(), count);
        m_size -= count;
        if (m_size > 0)
            std::memmove(m_pBytes.get(), m_pBytes.get() + count, m_size);
        return count;
    }

    // Empties the buffer and keeps its memory.
    void Clear() { m_size = 0; }

    // Empties the buffer and shrinks it to one block.
    void Reset()
    {
        if (m_capacity > N)
            *this = CBufferT();
        Clear();
    }

private:
    struct Free
    {
        void operator()(std::byte* pBytes) const { ::operator delete[](pBytes, std::align_val_t{kAlignment}); }
    };
    using Storage = std::unique_ptr<std::byte[], Free>;

    static Storage Allocate(size_t size)
    {
        return Storage(static_cast<std::byte*>(::operator new[](size, std::align_val_t{kAlignment})));
    }

    // Returns the memory it had.
    Storage Grow(size_t capacity)
    {
        Storage pBytes = Allocate(capacity);
        if (m_size > 0)
            std::memcpy(pBytes.get(), m_pBytes.get(), m_size);
        m_capacity = capacity;
        return std::exchange(m_pBytes, std::move(pBytes));
    }

    // The pieces appended are mostly the payloads of single packets, less than 188 bytes. Copied here in blocks of 16
    // bytes, the last block overlapping the one before, they take a fraction of the time that a call of the runtime's
    // copy takes, which aligns its stores byte by byte first.
    static void CopyBytes(std::byte* pDestination, const std::byte* pSource, size_t count)
    {
        constexpr size_t kBlock = 16;
        if (count < kBlock)
        {
            if (count > 0)
                std::memcpy(pDestination, pSource, count);
            return;
        }
        const std::byte* const pLastBlock = pSource + count - kBlock;
        for (; pSource < pLastBlock; pSource += kBlock, pDestination += kBlock)
            std::memcpy(pDestination, pSource, kBlock);
        std::memcpy(pDestination - (pSource - pLastBlock), pLastBlock, kBlock);
    }

    Storage m_pBytes;
    size_t m_size = 0;
    size_t m_capacity;
};
