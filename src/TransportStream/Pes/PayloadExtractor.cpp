/*
 * Strips transport packets down to the elementary stream bytes they carry, with their marks and
 * clock values. The continuity counter is checked first; the payload then goes, with gap and unit
 * start flags, through a state machine that collects a PES header, possibly over several packets,
 * before it gives out bytes. Packets have to come in stream order, since counter, header and
 * clocks carry over between calls.
 */
#include "TransportStream/Pes/PayloadExtractor.h"

#include <utility>

namespace
{
constexpr size_t kStartCodeSize = 3;
constexpr size_t kShortHeaderSize = 6;
constexpr size_t kLongHeaderSize = 9;
constexpr uint8_t kPaddingStream = 0xBE;

bool HasOptionalHeader(uint8_t streamId)
{
    constexpr uint8_t kWithout[] = {0xBC, kPaddingStream, 0xBF, 0xF0, 0xF1, 0xF2, 0xF8, 0xFF};
    return std::ranges::find(kWithout, streamId) == std::end(kWithout);
}

// 3, 15 and 15 bits, each followed by a marker bit.
std::optional<int64_t> ReadTimeStamp(ByteReader& reader, CUnwrappedClock& clock)
{
    const int64_t high = reader.U8() >> 1 & 0x07;
    const int64_t middle = reader.U16BE() >> 1;
    const int64_t low = reader.U16BE() >> 1;
    // A cut-off value never reaches the clock, so it cannot shift later ones.
    return reader.Ok() ? std::optional(clock.Unwrap(high << 30 | middle << 15 | low)) : std::nullopt;
}
} // namespace

int64_t CUnwrappedClock::Unwrap(int64_t value)
{
    constexpr int kUnusedBits = 64 - 33;
    // Sign-extends the low 33 bits of the difference, so the clock moves the shorter way round:
    // from 2^33 - 100, a raw 50 is a step of +150 and gives 2^33 + 50.
    m_last += (value - m_last) << kUnusedBits >> kUnusedBits;
    return m_last;
}

ExtractedPayload CPacketizedElementaryStreamPayloadExtractor::Extract(const ByteSpan& bytes, bool bDiscontinuity,
                                                                      bool bUnitStart)
{
    if (bDiscontinuity)
    {
        m_state = State::Skipping;
        m_pending.bDiscontinuity = true;
    }
    // Tested after the gap, so that a packet with both starts afresh instead of being skipped.
    if (bUnitStart)
    {
        m_state = State::Header;
        m_header.Clear();
        m_pending.bUnitStart = true;
    }

    ByteReader reader(bytes);
    while (m_state == State::Header && !reader.Empty())
    {
        m_header.Append(reader.Bytes(std::min(HeaderSizeSoFar() - m_header.Size(), reader.Remaining())));
        if (m_header.Size() == HeaderSizeSoFar())
            ParseHeader();
    }
    // A header that ends with its packet leaves its marks in m_pending for the next payload.
    if (m_state != State::Payload || reader.Empty())
        return {};

    // The marks come once, with the first payload after them. Time stamps follow a unit start, so most packets have
    // none to give.
    if (!m_pending.bUnitStart && !m_pending.bDiscontinuity)
        return {.bytes = reader.Rest(), .streamId = m_pending.streamId};
    ExtractedPayload result = std::exchange(m_pending, {.streamId = m_pending.streamId});
    result.bytes = reader.Rest();
    return result;
}

// The header tells its size bit by bit.
size_t CPacketizedElementaryStreamPayloadExtractor::HeaderSizeSoFar() const
{
    ByteReader header(m_header.Bytes());
    if (m_header.Size() < kShortHeaderSize || !HasOptionalHeader(header.Skip(kStartCodeSize).U8()))
        return kShortHeaderSize;
    // Byte 8 counts the bytes after the first 9: with 10 there, the header takes 19.
    return kLongHeaderSize + header.Skip(4).U8();
}

void CPacketizedElementaryStreamPayloadExtractor::ParseHeader()
{
    constexpr uint8_t kHasPts = 0x80;
    constexpr uint8_t kHasDts = 0x40;

    ByteReader header(m_header.Bytes());
    m_pending.streamId = header.Skip(kStartCodeSize).U8();
    m_state = m_pending.streamId == kPaddingStream ? State::Skipping : State::Payload;

    // A time stamp that the header is too short for counts as absent.
    const uint8_t flags = header.Skip(3).U8();
    header.Skip(1);
    m_pending.pts = flags & kHasPts ? ReadTimeStamp(header, m_pts) : std::nullopt;
    // The DTS lies behind the PTS, so it is read only after one.
    m_pending.dts = m_pending.pts && flags & kHasDts ? ReadTimeStamp(header, m_dts) : std::nullopt;
}

ExtractedPayload CTransportStreamPayloadExtractor::Extract(const CTsPacketHeader& packet)
{
    // The next packet taken then counts as following a gap.
    if (packet.bTransportError)
        m_lastCounter.reset();
    // A repeated counter marks a duplicate, which yields an empty result.
    const bool bTaken = packet.HasUsablePayload() && m_lastCounter != packet.continuityCounter;
    const bool bGap = !m_lastCounter || ((*m_lastCounter + 1) & 0x0F) != packet.continuityCounter;
    if (bTaken)
        m_lastCounter = packet.continuityCounter;

    // One result, built where the caller wants it: this runs for every packet.
    ExtractedPayload result = bTaken ? m_pes.Extract(packet.payload, bGap, packet.bUnitStart) : ExtractedPayload{};
    if (bTaken && !packet.adaptationField.empty())
        ReadAdaptationField(ByteReader(packet.adaptationField), result);
    return result;
}

void CTransportStreamPayloadExtractor::ReadAdaptationField(ByteReader field, ExtractedPayload& result)
{
    constexpr uint8_t kRandomAccess = 0x40;
    constexpr uint8_t kHasPcr = 0x10;
    const uint8_t flags = field.U8();
    result.bRandomAccess = flags & kRandomAccess;

    const int64_t high = field.U32BE();
    const uint16_t low = field.U16BE();
    // The base is split into 32 bits and 1, the extension is the low 9: base 2 and extension 5
    // give 2 * 300 + 5 = 605.
    if (flags & kHasPcr && field.Ok())
        result.pcr = m_pcrBase.Unwrap(high << 1 | low >> 15) * 300 + (low & 0x01FF);
}
