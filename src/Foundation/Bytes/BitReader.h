// The checked reader of fields of bits, for headers whose fields do not keep to bytes.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

// Reads a field of bits, the first bit the highest. Past the end it gives zeros and clears Ok().
class BitReader
{
public:
    explicit BitReader(ByteSpan bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }

    uint32_t Bits(unsigned count)
    {
        uint32_t value = 0;
        for (unsigned bit = 0; bit < count; ++bit, ++m_position)
        {
            if (m_position / 8 >= m_bytes.size())
            {
                m_ok = false;
                return 0;
            }
            value = value << 1 | (static_cast<uint8_t>(m_bytes[m_position / 8]) >> (7 - m_position % 8) & 1);
        }
        return value;
    }

    bool Flag() { return Bits(1) != 0; }
    void Skip(unsigned count) { Bits(count); }

    // An unsigned Exp-Golomb code (ITU-T H.264, 9.1): as many zeros as the value's bits after the first, then the
    // value plus one. One of more than 31 zeros holds no 32-bit value, and clears Ok().
    uint32_t ExpGolomb()
    {
        unsigned zeros = 0;
        while (m_ok && !Flag())
        {
            if (++zeros > 31)
            {
                m_ok = false;
                return 0;
            }
        }
        return m_ok ? static_cast<uint32_t>((uint64_t{1} << zeros) - 1 + Bits(zeros)) : 0;
    }

private:
    ByteSpan m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};
