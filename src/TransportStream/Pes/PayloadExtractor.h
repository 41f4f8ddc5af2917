// Takes an elementary stream out of the transport packets of one PID (ISO/IEC 13818-1).
#pragma once

#include "TransportStream/Psi/ByteBuffer.h"
#include "TransportStream/Psi/TsPacketHeader.h"

#include <optional>

// Follows a 33-bit clock across its wrap. The first value is taken as it is.
class CUnwrappedClock
{
public:
    int64_t Unwrap(int64_t value);

private:
    int64_t m_last = int64_t{1} << 32;
};

// What one packet adds to the stream. The marks are given once, with the first payload after them.
struct ExtractedPayload
{
    ByteSpan bytes;             // In the packet; empty when the packet adds nothing.
    std::optional<int64_t> pts; // 90 kHz
    std::optional<int64_t> dts;
    std::optional<int64_t> pcr; // 27 MHz
    uint8_t streamId = 0;
    bool bDiscontinuity = false;
    bool bUnitStart = false;
    bool bRandomAccess = false;
};

// A PES packet runs until the next unit start; neither its start code nor its length is looked at.
class CPacketizedElementaryStreamPayloadExtractor
{
public:
    // The bytes come by reference, as in CStreamBuffer::Add.
    ExtractedPayload Extract(const ByteSpan& bytes, bool bDiscontinuity, bool bUnitStart);

private:
    enum class State
    {
        Skipping, // Until the next unit start.
        Header,
        Payload
    };

    size_t HeaderSizeSoFar() const;
    void ParseHeader();

    State m_state = State::Skipping;
    CBufferT<512> m_header;
    ExtractedPayload m_pending{.bDiscontinuity = true};
    CUnwrappedClock m_pts;
    CUnwrappedClock m_dts;
};

// Drops repeated and damaged packets, and marks a gap as a discontinuity.
class CTransportStreamPayloadExtractor
{
public:
    ExtractedPayload Extract(const CTsPacketHeader& packet);

private:
    void ReadAdaptationField(ByteReader field, ExtractedPayload& result);

    std::optional<uint8_t> m_lastCounter; // Nothing at the start and after a damaged packet.
    CUnwrappedClock m_pcrBase;
    CPacketizedElementaryStreamPayloadExtractor m_pes;
};
