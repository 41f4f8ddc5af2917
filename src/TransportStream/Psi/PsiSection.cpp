/*
 * Measures a section from its first three bytes, reads its header and decides whether it may be
 * used. Parse first makes sure that the whole section is there, then fills the fields and cuts
 * data to the section's exact size, on which the header and CRC tests rely. Fields may stay filled
 * after a false result, so the result must be looked at first.
 */
#include "TransportStream/Psi/PsiSection.h"

#include <array>

namespace
{
// The DVB tables that have a short header.
enum ShortTableId : uint8_t
{
    TimeAndDate = 0x70,
    RunningStatus = 0x71,
    Stuffing = 0x72,
    TimeOffset = 0x73, // The only one of them with a CRC.
};

constexpr uint16_t kSectionLengthMask = 0x0FFF;

// Entry n is the CRC register after the eight bits of byte n have been shifted through it, highest
// bit first, so SectionCrc can take a byte at a time.
constexpr auto kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t index = 0; index < table.size(); ++index)
    {
        uint32_t crc = index << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc << 1 ^ (crc >> 31 ? 0x04C11DB7 : 0);
        table[index] = crc;
    }
    return table;
}();

bool HasShortHeader(uint8_t tableId)
{
    return tableId >= TimeAndDate && tableId <= TimeOffset;
}

// DVB event information and ATSC extended text may be long.
uint16_t MaximumSectionLength(uint8_t tableId)
{
    // The condition of the conditional operator is the whole || expression. With the 3 prefix
    // bytes, the largest sections are 4096 and 1024 bytes.
    return (tableId >= 0x4E && tableId <= 0x6F) || tableId == 0xCC ? 4093 : 1021;
}
} // namespace

uint32_t SectionCrc(ByteSpan bytes)
{
    uint32_t crc = 0xFFFFFFFF;
    for (const std::byte byte : bytes)
        crc = crc << 8 ^ kCrcTable[crc >> 24 ^ static_cast<uint8_t>(byte)];
    return crc;
}

size_t SectionSize(ByteSpan start)
{
    ByteReader reader(start);
    // The upper four bits beside the length are flags and must be masked off: the bytes 00 B0 0D
    // give 0xB00D & 0x0FFF = 13, a section of 16 bytes.
    const size_t sectionLength = reader.Skip(1).U16BE() & kSectionLengthMask;
    return reader.Ok() ? kSectionPrefixSize + sectionLength : 0;
}

bool CPsiSection::Parse(ByteSpan bytes)
{
    constexpr size_t kMinimumBytes = 12;
    *this = {};
    // SectionSize gives 0 for an incomplete prefix, but the minimum has already ruled that out.
    // Passing both tests keeps the reads and the first() below within bytes.
    if (bytes.size() < kMinimumBytes || bytes.size() < SectionSize(bytes))
        return false;

    ByteReader reader(bytes);
    tableId = reader.U8();
    const uint16_t syntaxAndLength = reader.U16BE();
    bSectionSyntax = syntaxAndLength & 0x8000;
    sectionLength = syntaxAndLength & kSectionLengthMask;
    const uint8_t versionAndCurrent = reader.Skip(2).U8();
    // A byte of 0xC3 gives version 1 and a set current bit.
    versionNumber = versionAndCurrent >> 1 & 0x1F;
    bCurrentNext = versionAndCurrent & 1;
    sectionNumber = reader.U8();
    lastSectionNumber = reader.U8();
    data = bytes.first(kSectionPrefixSize + sectionLength);

    const bool bHasCrc = !HasShortHeader(tableId) || tableId == TimeOffset;
    return CheckHeader() && IsCurrent() && (!bHasCrc || CheckCrc());
}

bool CPsiSection::CheckHeader() const
{
    if (sectionLength < 5 || sectionLength > MaximumSectionLength(tableId))
        return false;
    // A short header has no section numbers; what Parse stored in those fields is body data and
    // must not be compared.
    if (HasShortHeader(tableId))
        return tableId == Stuffing || !bSectionSyntax;
    return bSectionSyntax && sectionNumber <= lastSectionNumber;
}

bool CPsiSection::IsCurrent() const
{
    // The current bit exists only in the long header, so a short one counts as current.
    return HasShortHeader(tableId) || bCurrentNext;
}
