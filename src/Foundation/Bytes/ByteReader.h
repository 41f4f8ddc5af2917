// The checked reader through which every parser takes bytes from outside.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

using ByteSpan = std::span<const std::byte>;

// A read past the end yields zero or nothing, empties the reader and clears Ok() for good. So a parser reads a whole
// structure and asks once, and a loop on !Empty() always ends.
class ByteReader
{
public:
    constexpr ByteReader() = default;
    constexpr explicit ByteReader(ByteSpan bytes) : m_bytes(bytes) {}

    constexpr bool Ok() const { return m_ok; }
    constexpr bool Empty() const { return Remaining() == 0; }
    constexpr size_t Position() const { return m_position; }
    constexpr size_t Remaining() const { return m_bytes.size() - m_position; }
    // What has not been read yet; it stays unread.
    constexpr ByteSpan Rest() const { return m_bytes.subspan(m_position); }

    constexpr uint8_t U8() { return static_cast<uint8_t>(BigEndian(1)); }
    constexpr uint16_t U16BE() { return static_cast<uint16_t>(BigEndian(2)); }
    constexpr uint32_t U24BE() { return static_cast<uint32_t>(BigEndian(3)); }
    constexpr uint32_t U32BE() { return static_cast<uint32_t>(BigEndian(4)); }
    constexpr uint64_t U64BE() { return BigEndian(8); }
    constexpr uint16_t U16LE() { return static_cast<uint16_t>(LittleEndian(2)); }
    constexpr uint32_t U32LE() { return static_cast<uint32_t>(LittleEndian(4)); }
    constexpr uint64_t U64LE() { return LittleEndian(8); }

    // Counts are 64 bits wide so that a length from a file is never cut short on its way in.
    constexpr ByteSpan Bytes(uint64_t count)
    {
        if (count > Remaining())
        {
            m_position = m_bytes.size();
            m_ok = false;
            return {};
        }
        const ByteSpan bytes = Rest().first(static_cast<size_t>(count));
        m_position += bytes.size();
        return bytes;
    }

    std::string_view Chars(uint64_t count)
    {
        const ByteSpan bytes = Bytes(count);
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    constexpr ByteReader& Skip(uint64_t count)
    {
        Bytes(count);
        return *this;
    }

    // A reader over the next bytes, which this one passes. When they are not all there, neither is Ok().
    constexpr ByteReader Sub(uint64_t count)
    {
        ByteReader part(Bytes(count));
        part.m_ok = m_ok;
        return part;
    }

    // Passes the given bytes if they come next. A mismatch is no failure, and reads nothing.
    constexpr bool Match(std::string_view expected)
    {
        const auto same = [](std::byte byte, char character) { return byte == static_cast<std::byte>(character); };
        if (expected.size() > Remaining() || !std::ranges::equal(Rest().first(expected.size()), expected, same))
            return false;
        m_position += expected.size();
        return true;
    }

private:
    constexpr uint64_t BigEndian(size_t size)
    {
        uint64_t value = 0;
        for (const std::byte byte : Bytes(size))
            value = value << 8 | static_cast<uint8_t>(byte);
        return value;
    }

    constexpr uint64_t LittleEndian(size_t size)
    {
        uint64_t value = 0;
        for (int shift = 0; const std::byte byte : Bytes(size))
        {
            value |= static_cast<uint64_t>(byte) << shift;
            shift += 8;
        }
        return value;
    }

    ByteSpan m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};
