// The header that every PSI and PSIP section starts with, and the test of whether a section is good.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

// table_id and section_length.
inline constexpr size_t kSectionPrefixSize = 3;

// CRC-32/MPEG-2. It is 0 over a good section, its CRC field included.
uint32_t SectionCrc(ByteSpan bytes);

// From the prefix; 0 when that is not all there.
size_t SectionSize(ByteSpan start);

struct CPsiSection
{
    // Bytes after the section's end are allowed. False for a section that is malformed, damaged or not yet in force.
    bool Parse(ByteSpan bytes);

    bool CheckHeader() const;
    bool IsCurrent() const;
    bool CheckCrc() const { return !data.empty() && SectionCrc(data) == 0; }

    ByteSpan data; // The whole section, in the caller's memory.
    uint16_t sectionLength = 0;
    uint8_t tableId = 0;
    uint8_t versionNumber = 0;
    uint8_t sectionNumber = 0;
    uint8_t lastSectionNumber = 0;
    bool bSectionSyntax = false;
    bool bCurrentNext = false;
};
