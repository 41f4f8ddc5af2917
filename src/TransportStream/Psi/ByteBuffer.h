// A byte buffer that grows in blocks of N bytes. Its owner serialises the calls.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

#include <vector>

template <size_t N>
class CBufferT
{
public:
    CBufferT() { m_bytes.reserve(N); }

    ByteSpan Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }
    size_t Capacity() const { return m_bytes.capacity(); }
    bool Empty() const { return m_bytes.empty(); }

    void Append(ByteSpan bytes)
    {
        if (const size_t needed = Size() + bytes.size(); needed > m_bytes.capacity())
            m_bytes.reserve((needed / N + 1) * N);
        // Plain pointers make this a block copy; a span's iterators do not.
        m_bytes.insert(m_bytes.end(), bytes.data(), bytes.data() + bytes.size());
    }

    // Takes up to count bytes from the front, and tells how many. A null destination discards them.
    size_t Read(std::byte* pDestination, size_t count)
    {
        count = std::min(count, Size());
        if (pDestination)
            std::copy_n(m_bytes.begin(), count, pDestination);
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + count);
        return count;
    }

    // Empties the buffer and keeps its memory.
    void Clear() { m_bytes.clear(); }

    // Empties the buffer and shrinks it to one block.
    void Reset()
    {
        if (m_bytes.capacity() > N)
            *this = CBufferT();
        Clear();
    }

private:
    std::vector<std::byte> m_bytes;
};
