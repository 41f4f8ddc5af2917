// The program association table and the program map table (ISO/IEC 13818-1).
#pragma once

#include "TransportStream/Psi/PsiTable.h"

struct CPatProgram
{
    uint16_t programNumber; // 0 stands for the network information table.
    uint16_t pid;
};

struct CPatSection
{
    void Parse(ByteReader& reader, const CPsiSection& header);
    void Merge(const CPatSection& section);

    uint16_t transportStreamId = kNoId;
    std::vector<CPatProgram> programs;
};

class CPat : public CPsiTableOf<CPatSection>
{
public:
    uint16_t GetTransportStreamId() const { return m_contents.transportStreamId; }
    const std::vector<CPatProgram>& GetPrograms() const { return m_contents.programs; }
};

struct CPmtStream
{
    uint8_t streamType = 0;
    uint16_t elementaryPid = 0;
    CDescriptors descriptors;
};

struct CPmtSection
{
    void Parse(ByteReader& reader, const CPsiSection& header);
    void Merge(const CPmtSection& section);

    uint16_t programNumber = kNoId;
    uint16_t pcrPid = kNoId;
    std::vector<CPmtStream> streams;
    CDescriptors descriptors;
};

class CPmt : public CPsiTableOf<CPmtSection>
{
public:
    uint16_t GetProgramNumber() const { return m_contents.programNumber; }
    const std::vector<CPmtStream>& GetStreams() const { return m_contents.streams; }
    const CDescriptors& GetDescriptors() const { return m_contents.descriptors; }
};

// Descriptors are always read with the ATSC set of tags.
using CPmtAtsc = CPmt;
