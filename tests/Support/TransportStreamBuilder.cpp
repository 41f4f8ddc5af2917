/*
 * Composes transport streams from plain byte vectors joined with operator+. Section wraps a
 * table's body in its header and CRC; SectionPackets and PesPackets cut finished units into
 * packets of 188 bytes, whose headers all come from Packet. Nothing is kept between calls: the
 * caller of PesPackets holds the continuity count, while SectionPackets starts from 0 each time.
 */
#include "Support/TransportStreamBuilder.h"

#include <algorithm>
#include <string>

namespace Support
{
namespace
{
constexpr size_t kPayloadSize = 184;

// The value's low bytes, the most significant first: BigEndian(0x1234, 2) gives 12 34. Higher bits
// are dropped, which the time stamp in PesPackets relies on.
Bytes BigEndian(uint32_t value, int size)
{
    Bytes bytes;
    while (size-- > 0)
        bytes.push_back(static_cast<std::byte>(value >> 8 * size));
    return bytes;
}

// Bit by bit, as ISO/IEC 13818-1 Annex A draws it.
uint32_t Crc(const Bytes& bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (const std::byte byte : bytes)
    {
        // The register's top bit and the next bit of the message, highest first, decide together
        // whether the polynomial is applied.
        for (int bit = 7; bit >= 0; --bit)
            crc = crc << 1 ^ ((crc >> 31 ^ static_cast<uint32_t>(byte) >> bit) & 1 ? 0x04C11DB7 : 0);
    }
    return crc;
}
} // namespace

Bytes Hex(std::string_view text)
{
    Bytes bytes;
    bool bQuoted = false;
    // A pair of digits moves i on twice, here and in substr's argument, so a blank may stand
    // between pairs but not within one.
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\'')
            bQuoted = !bQuoted;
        else if (bQuoted)
            bytes.push_back(static_cast<std::byte>(text[i]));
        else if (text[i] != ' ')
            bytes.push_back(static_cast<std::byte>(std::stoi(std::string(text.substr(i++, 2)), nullptr, 16)));
    }
    return bytes;
}

// Takes the left by value, so that a caller who moves its bytes in appends to them without a copy.
Bytes operator+(Bytes left, const Bytes& right)
{
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

Bytes Counted(const Bytes& bytes)
{
    return BigEndian(bytes.size(), 1) + bytes;
}

Bytes Section(uint8_t tableId, uint16_t extension, const Bytes& body, uint8_t number, uint8_t lastNumber,
              uint8_t version)
{
    // The length counts what follows it: 5 bytes of header, the body and 4 of CRC, so an empty
    // body gives B0 09.
    const Bytes section = BigEndian(tableId, 1) + BigEndian(0xB000 | (body.size() + 9), 2) + BigEndian(extension, 2) +
                          BigEndian(0xC1 | (version & 0x1F) << 1, 1) + BigEndian(number, 1) + BigEndian(lastNumber, 1) +
                          body;
    return section + BigEndian(Crc(section), 4);
}

Bytes Packet(uint16_t pid, bool bUnitStart, const Bytes& payload, uint8_t continuityCounter)
{
    // PID 0x100 with a unit start and counter 3 gives 47 41 00 13.
    Bytes packet = BigEndian(0x47000010 | bUnitStart << 22 | pid << 8 | (continuityCounter & 0x0F), 4) + payload;
    packet.resize(4 + kPayloadSize, std::byte{0xFF});
    return packet;
}

Bytes ExactPacket(uint16_t pid, bool bUnitStart, const Bytes& payload, uint8_t continuityCounter)
{
    // The length byte, the field's zeros and the payload fill the packet: for 100 bytes of
    // payload, 1 + 83 + 100 = 184.
    Bytes packet =
        Packet(pid, bUnitStart, Counted(Bytes(kPayloadSize - 1 - payload.size())) + payload, continuityCounter);
    packet[3] |= std::byte{0x20};
    return packet;
}

Bytes PesPackets(uint16_t pid, uint8_t streamId, uint32_t pts, const Bytes& payload, uint8_t& continuityCounter)
{
    // The time stamp in three parts, each closed by a marker bit, as ISO/IEC 13818-1 2.4.3.7 lays it out.
    const Bytes timeStamp =
        BigEndian(0x21 | (pts >> 29 & 0x0E), 1) + BigEndian(pts >> 14 | 1, 2) + BigEndian(pts << 1 | 1, 2);
    // A length of 0 leaves the packet's size open; 05 counts the bytes of the time stamp, which
    // for 9000 are 21 00 01 46 51.
    const Bytes pes = Hex("000001") + BigEndian(streamId, 1) + Hex("0000 80 80 05") + timeStamp + payload;

    Bytes packets;
    for (size_t position = 0; position < pes.size(); position += kPayloadSize)
    {
        const size_t size = std::min(kPayloadSize, pes.size() - position);
        const Bytes part(pes.begin() + position, pes.begin() + position + size);
        const bool bUnitStart = position == 0;
        // A full part has no room for an adaptation field's length byte, so only a shorter last
        // one goes to ExactPacket.
        packets = packets + (size == kPayloadSize ? Packet(pid, bUnitStart, part, continuityCounter)
                                                  : ExactPacket(pid, bUnitStart, part, continuityCounter));
        ++continuityCounter;
    }
    return packets;
}

Bytes SectionPackets(uint16_t pid, const std::vector<Bytes>& sections)
{
    Bytes all;
    std::vector<size_t> starts;
    for (const Bytes& section : sections)
    {
        starts.push_back(all.size());
        all = all + section;
    }

    Bytes packets;
    for (size_t position = 0, counter = 0; position < all.size(); ++counter)
    {
        const auto start = std::ranges::lower_bound(starts, position);
        const size_t untilStart = (start != starts.end() ? *start : all.size()) - position;
        // The pointer to the first section start takes one byte of the payload. Sections of 200
        // and 50 bytes give a packet with pointer 0 and 183 bytes, then one with pointer 17 and
        // the other 67.
        const bool bUnitStart = start != starts.end() && untilStart < kPayloadSize - 1;
        const size_t size = bUnitStart ? std::min(kPayloadSize - 1, all.size() - position)
                                       : std::min(kPayloadSize, untilStart);
        const Bytes part(all.begin() + position, all.begin() + position + size);
        packets = packets + Packet(pid, bUnitStart, bUnitStart ? BigEndian(untilStart, 1) + part : part, counter);
        position += size;
    }
    return packets;
}

Bytes AtscText(std::string_view text)
{
    // Hex takes the text in quotes, so it must hold no single quote itself.
    return Hex("01 'eng' 01 00 00") + Counted(Hex("'" + std::string(text) + "'"));
}
} // namespace Support
