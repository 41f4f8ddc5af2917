/*
 * Turns the bodies of PSI sections into lists of programs and elementary streams, and joins the
 * sections of one table. Parse fills a section object and returns nothing: the table class looks
 * at reader.Ok() afterwards and merges only what was read in full. The size of each list comes
 * from section_length, less the fixed bytes that follow that field.
 */
#include "TransportStream/Psi/ProgramTables.h"

#include "TransportStream/Psi/ReadEntries.h"
#include "TransportStream/Psi/TsPacketHeader.h"

namespace
{
constexpr size_t kVersionAndNumbersSize = 3;
constexpr uint16_t kLoopLengthMask = 0x0FFF;
} // namespace

void CPatSection::Parse(ByteReader& reader, const CPsiSection& header)
{
    constexpr int kFixedBytes = 9;
    constexpr int kEntrySize = 4;
    transportStreamId = reader.Skip(kSectionPrefixSize).U16BE();
    reader.Skip(kVersionAndNumbersSize);
    // The 9 fixed bytes are 5 of header and 4 of CRC: a sectionLength of 17 gives (17 - 9) / 4 = 2
    // programs. Below 9 the difference is negative and is raised to 0, as it would otherwise
    // become a huge count.
    programs = ReadEntries(reader, std::max(header.sectionLength - kFixedBytes, 0) / kEntrySize, [](ByteReader& entry) {
        return CPatProgram{entry.U16BE(), static_cast<uint16_t>(entry.U16BE() & kPidMask)};
    });
}

void CPatSection::Merge(const CPatSection& section)
{
    transportStreamId = section.transportStreamId;
    AppendEntries(programs, section.programs);
}

void CPmtSection::Parse(ByteReader& reader, const CPsiSection& header)
{
    constexpr uint32_t kFixedBytes = 13;
    constexpr uint32_t kStreamHeaderSize = 5;
    programNumber = reader.Skip(kSectionPrefixSize).U16BE();
    pcrPid = reader.Skip(kVersionAndNumbersSize).U16BE() & kPidMask;
    const uint32_t programInfoLength = reader.U16BE() & kLoopLengthMask;
    descriptors.ReadLoop(reader, programInfoLength);

    // With a program_info_length beyond the section this wraps, and the loop runs until the reader fails.
    const uint32_t streamLoopLength = header.sectionLength - programInfoLength - kFixedBytes;
    // For a sectionLength of 28 with 5 bytes of program descriptors, 28 - 5 - 13 = 10 bytes
    // remain: two streams without descriptors.
    for (uint32_t count = 0; count < streamLoopLength && reader.Ok();)
    {
        CPmtStream& stream = streams.emplace_back();
        stream.streamType = reader.U8();
        stream.elementaryPid = reader.U16BE() & kPidMask;
        const uint32_t infoLength = reader.U16BE() & kLoopLengthMask;
        stream.descriptors.ReadLoop(reader, infoLength);
        count += kStreamHeaderSize + infoLength;
    }
}

void CPmtSection::Merge(const CPmtSection& section)
{
    programNumber = section.programNumber;
    pcrPid = section.pcrPid;
    descriptors.Append(section.descriptors);
    AppendEntries(streams, section.streams);
}
