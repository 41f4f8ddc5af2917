// Builds transport packets and sections by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Support
{
using Bytes = std::vector<std::byte>;

// From pairs of hexadecimal digits; blanks are ignored, and text between single quotes stands for itself.
Bytes Hex(std::string_view text);
Bytes operator+(Bytes left, const Bytes& right);

// The bytes after their length in one byte.
Bytes Counted(const Bytes& bytes);

// A current section with a long header and a good CRC. The body is what follows last_section_number.
Bytes Section(uint8_t tableId, uint16_t extension, const Bytes& body, uint8_t number = 0, uint8_t lastNumber = 0,
              uint8_t version = 0);

// The payload is filled up with 0xFF.
Bytes Packet(uint16_t pid, bool bUnitStart, const Bytes& payload, uint8_t continuityCounter = 0);

// A packet whose adaptation field leaves room for just this payload, of at most 183 bytes.
Bytes ExactPacket(uint16_t pid, bool bUnitStart, const Bytes& payload, uint8_t continuityCounter = 0);

// A PES packet with a time stamp in 90 kHz units, in packets that carry just its bytes. Counts the packets on.
Bytes PesPackets(uint16_t pid, uint8_t streamId, uint32_t pts, const Bytes& payload, uint8_t& continuityCounter);

// The sections back to back, as a multiplexer packs them.
Bytes SectionPackets(uint16_t pid, const std::vector<Bytes>& sections);

// A multiple string structure with one uncompressed English string.
Bytes AtscText(std::string_view text);
} // namespace Support
