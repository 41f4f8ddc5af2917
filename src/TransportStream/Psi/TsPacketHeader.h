// The header of an MPEG-2 transport packet (ISO/IEC 13818-1), and where the packet's parts lie.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

inline constexpr size_t kTsPacketSize = 188;
inline constexpr std::byte kTsSyncByte{0x47};
inline constexpr uint16_t kPidMask = 0x1FFF;
inline constexpr uint16_t kNullPacketPid = 0x1FFF; // Of the packets that only fill the stream.

struct CTsPacketHeader
{
    // Everything stays zero or empty for bytes that are no packet.
    explicit CTsPacketHeader(ByteSpan packet)
    {
        if (packet.size() < kTsPacketSize || packet.front() != kTsSyncByte)
            return;

        ByteReader reader(packet.first(kTsPacketSize));
        const uint32_t word = reader.U32BE();
        bTransportError = word & 0x80'0000;
        bUnitStart = word & 0x40'0000;
        pid = word >> 8 & kPidMask;
        continuityCounter = word & 0x0F;
        if (word & 0x20)
            adaptationField = reader.Bytes(reader.U8());
        if (word & 0x10)
            payload = reader.Rest();
    }

    bool HasUsablePayload() const { return !bTransportError && !payload.empty(); }

    ByteSpan adaptationField; // Without its length byte.
    ByteSpan payload;
    uint16_t pid = 0;
    uint8_t continuityCounter = 0;
    bool bTransportError = false;
    bool bUnitStart = false;
};
