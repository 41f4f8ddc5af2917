/*
 * Gathers the payloads of followed PIDs in one buffer per PID until a section is whole, then
 * parses it and hands it to OnSection. A buffer starts to fill only at a packet in which a section
 * starts; a continuation that arrives while it is empty is dropped.
 */
#include "TransportStream/Psi/PsiSectionSplitter.h"

#include "TransportStream/Psi/PsiSection.h"

void CPsiSectionSplitter::CollectSection(const CTsPacketHeader& packet)
{
    const auto entry = m_sections.find(packet.pid);
    if (entry == m_sections.end() || !packet.HasUsablePayload())
        return;
    CPsiSectionBuffer& buffer = entry->second;

    // In a packet in which a section starts, the pointer field counts the bytes that still belong to the one before.
    ByteReader payload(packet.payload);
    const size_t pointer = packet.bUnitStart ? payload.U8() : payload.Remaining();
    // A pointer beyond the packet's end is cut to what is there.
    const ByteSpan continuation = payload.Bytes(std::min(pointer, payload.Remaining()));
    if (!buffer.Empty())
        Collect(packet.pid, buffer, continuation);

    if (packet.bUnitStart)
    {
        // Whatever the continuation did not complete is given up here, so that the new section
        // starts at the buffer's front.
        buffer.Clear();
        Collect(packet.pid, buffer, payload.Rest());
    }
}

void CPsiSectionSplitter::Collect(uint16_t pid, CPsiSectionBuffer& buffer, ByteSpan bytes)
{
    buffer.Append(bytes);
    // With fewer than 3 bytes SectionSize is 0, and the maximum makes the buffer wait for the
    // prefix. The largest length field asks for 4098 bytes, so a last payload of 184 still fits.
    if (buffer.Size() < std::max(kSectionPrefixSize, SectionSize(buffer.Bytes())))
        return;

    if (CPsiSection section; section.Parse(buffer.Bytes()))
        OnSection(section.data, pid, section.tableId);
    buffer.Clear();
}
