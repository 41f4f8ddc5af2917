/*
 * Cuts a byte stream into 188-byte packets, keeping an unfinished one in m_partial between calls.
 * Process first settles what the earlier input left over, then works directly in the new input,
 * and finally stores the remainder.
 */
#include "TransportStream/Psi/TsSplitter.h"

#include <utility>

namespace
{
ByteSpan FromSyncByte(ByteSpan bytes)
{
    return {std::ranges::find(bytes, kTsSyncByte), bytes.end()};
}

ByteSpan AfterSyncBytes(ByteSpan bytes)
{
    return {std::ranges::find_if(bytes, [](std::byte byte) { return byte != kTsSyncByte; }), bytes.end()};
}
} // namespace

void CTsSplitter::Process(ByteSpan input)
{
    ByteSpan rest;
    if (m_partial.Empty())
    {
        rest = DeliverConfirmedPackets(input);
    }
    else
    {
        // Two packets' worth settles everything that began in the earlier input.
        const ByteSpan head = input.first(std::min(input.size(), 2 * kTsPacketSize));
        // At most 187 bytes are kept, so with 376 more the buffer's 564 suffice.
        m_partial.Append(head);
        rest = DeliverConfirmedPackets(m_partial.Bytes());
        // The remainder is no longer than a packet and so lies within head; going back by its size
        // finds the same bytes in input. With 100 bytes kept and packets in step, 476 bytes yield
        // two packets and leave 100, so work goes on at 376 - 100 = 276.
        if (head.size() < input.size())
            rest = DeliverConfirmedPackets(input.subspan(head.size() - rest.size()));
    }

    if (rest.size() == kTsPacketSize)
        OnPacket(std::exchange(rest, {}));

    // The remainder still includes bytes of the earlier input: 50 kept and 30 new make 80, more
    // than input can supply. It must stay in m_partial.
    if (rest.size() > input.size())
    {
        m_partial.Read(nullptr, m_partial.Size() - rest.size());
        return;
    }
    // The remainder may point into m_partial, so after the Clear it is copied from the end of
    // input instead.
    m_partial.Clear();
    m_partial.Append(input.last(rest.size()));
}

// What is left starts with a sync byte and is no longer than a packet.
ByteSpan CTsSplitter::DeliverConfirmedPackets(ByteSpan bytes)
{
    bytes = FromSyncByte(bytes);
    while (bytes.size() > kTsPacketSize)
    {
        const ByteSpan following = bytes.subspan(kTsPacketSize);
        if (following.front() != kTsSyncByte)
        {
            // At least the sync byte at the front is dropped, so each turn makes progress.
            bytes = FromSyncByte(AfterSyncBytes(bytes));
            continue;
        }
        OnPacket(bytes.first(kTsPacketSize));
        bytes = following;
    }
    return bytes;
}
