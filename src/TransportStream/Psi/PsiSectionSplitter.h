// Puts the packets of chosen PIDs together into sections and passes on the good ones. Of the sections that start in one
// packet only the first is taken. Its owner serialises the calls.
#pragma once

#include "TransportStream/Psi/TsSplitter.h"

#include <map>

class CPsiSectionSplitter : public CTsSplitter
{
public:
    // May be called from OnSection. A PID that is followed already keeps what it has collected.
    void AddPid(uint16_t pid) { m_sections.try_emplace(pid); }

    // Must not be called from OnSection.
    void ClearPids() { m_sections.clear(); }

protected:
    void OnPacket(ByteSpan packet) override { CollectSection(CTsPacketHeader(packet)); }
    void CollectSection(const CTsPacketHeader& packet);

    // Exactly the section's bytes, with header and CRC checked; they are valid during the call.
    virtual void OnSection(ByteSpan section, uint16_t pid, uint8_t tableId) = 0;

private:
    using CPsiSectionBuffer = CBufferT<8192>; // Empty while no section is being collected.

    void Collect(uint16_t pid, CPsiSectionBuffer& buffer, ByteSpan bytes);

    std::map<uint16_t, CPsiSectionBuffer> m_sections;
};
