#include "Helper/Asf/AsfSendTime.h"

#include "Foundation/Bytes/ByteReader.h"

#include <array>
#include <limits>
#include <optional>

namespace Asf
{
namespace
{
using namespace std::string_view_literals;

// The identifiers in the byte order of the file.
constexpr auto kHeaderObjectId = "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
constexpr auto kDataObjectId = "\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;

constexpr size_t kObjectHeaderSize = 24;
constexpr size_t kDataObjectHeaderSize = 50;

// The bits of a packet's first byte, and of its length-type flags.
constexpr uint8_t kErrorCorrectionPresent = 0x80;
constexpr uint8_t kErrorCorrectionLengthMask = 0x0F;
constexpr uint8_t kMultiplePayloadsPresent = 0x01;

constexpr size_t kPropertyFlagsSize = 1;
constexpr uint32_t kHighestBit = 0x80000000;

// A position in the stream. A move beyond the range of positions makes every later read fail.
class Cursor
{
public:
    explicit Cursor(const ReadAt& readAt) : m_readAt(readAt) {}

    uint64_t Offset() const { return m_offset; }

    void Skip(uint64_t count)
    {
        if (count > std::numeric_limits<uint64_t>::max() - m_offset)
            m_overflowed = true;
        else
            m_offset += count;
    }

    // A reader over the next bytes, valid until the next call. The cursor stays where it is.
    std::optional<ByteReader> Peek(size_t count)
    {
        const auto bytes = std::span(m_buffer).first(count);
        return !m_overflowed && m_readAt(m_offset, bytes) ? std::optional(ByteReader(bytes)) : std::nullopt;
    }

    std::optional<uint8_t> ReadByte()
    {
        std::optional<ByteReader> reader = Peek(1);
        Skip(1);
        return reader ? std::optional(reader->U8()) : std::nullopt;
    }

private:
    const ReadAt& m_readAt;
    std::array<std::byte, kObjectHeaderSize> m_buffer{};
    uint64_t m_offset = 0;
    bool m_overflowed = false;
};

struct Object
{
    bool isHeader;
    bool isData;
    uint64_t size; // Including the identifier and the size itself.
};

std::optional<Object> PeekObject(Cursor& cursor)
{
    std::optional<ByteReader> reader = cursor.Peek(kObjectHeaderSize);
    if (!reader)
        return std::nullopt;

    const std::string_view id = reader->Chars(kHeaderObjectId.size());
    const Object object{id == kHeaderObjectId, id == kDataObjectId, reader->U64LE()};
    return object.size >= kObjectHeaderSize ? std::optional(object) : std::nullopt;
}

// The sequence, padding-length and packet-length fields, each sized by two bits of the flags.
size_t SizeOfLengthFields(uint8_t lengthTypeFlags)
{
    constexpr std::array<size_t, 4> kFieldSizes = {0, 1, 2, 4};
    size_t size = 0;
    for (const int shift : {1, 3, 5})
        size += kFieldSizes[(lengthTypeFlags >> shift) & 3];
    return size;
}

SendTimeSearch InspectPacket(Cursor& cursor)
{
    std::optional<uint8_t> flags = cursor.ReadByte();
    if (flags && (*flags & kErrorCorrectionPresent))
    {
        cursor.Skip(*flags & kErrorCorrectionLengthMask);
        flags = cursor.ReadByte();
    }
    if (!flags)
        return {Verdict::Malformed};

    cursor.Skip(kPropertyFlagsSize + SizeOfLengthFields(*flags));
    std::optional<ByteReader> sendTime = cursor.Peek(kSendTimeSize);
    if (!sendTime)
        return {Verdict::Malformed};

    if ((*flags & kMultiplePayloadsPresent) && (sendTime->U32LE() & kHighestBit))
        return {Verdict::NeedsRepair, cursor.Offset()};
    return {Verdict::NeedsNoRepair};
}
} // namespace

SendTimeSearch FindSendTime(const ReadAt& readAt)
{
    Cursor cursor(readAt);
    std::optional<Object> object = PeekObject(cursor);
    if (!object || !object->isHeader)
        return {Verdict::NeedsNoRepair};

    while (!object->isData)
    {
        cursor.Skip(object->size);
        object = PeekObject(cursor);
        if (!object)
            return {Verdict::Malformed};
    }

    if (object->size < kDataObjectHeaderSize)
        return {Verdict::NeedsNoRepair};
    cursor.Skip(kDataObjectHeaderSize);
    return InspectPacket(cursor);
}
} // namespace Asf
