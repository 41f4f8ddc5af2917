// Finds the transport packets in a byte stream that arrives in pieces of any size. Its owner serialises the calls.
#pragma once

#include "TransportStream/Psi/ByteBuffer.h"
#include "TransportStream/Psi/TsPacketHeader.h"

class CTsSplitter
{
public:
    virtual ~CTsSplitter() = default;

    // Gives OnPacket every packet that the next one's sync byte confirms, or with which the input ends. Packets are
    // passed where they lie; only one that is cut in two is copied. Bytes that belong to no packet are dropped.
    void Process(ByteSpan input);
    // Forgets the start of a packet with which the last input ended: after a break in the stream, such as a seek, the
    // next input does not go on with it.
    void DropPartialPacket() { m_partial.Clear(); }

protected:
    // The bytes are valid during the call.
    virtual void OnPacket(ByteSpan packet) = 0;

private:
    ByteSpan DeliverConfirmedPackets(ByteSpan bytes);

    CBufferT<3 * kTsPacketSize> m_partial;
};
