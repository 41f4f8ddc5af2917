// The tables of the ATSC program and system information protocol (ATSC A/65). Texts stay multiple string structures,
// and times GPS seconds; see AtscText.h.
#pragma once

#include "TransportStream/Psi/PsiTable.h"

// Master guide table

struct CMgtTable
{
    uint16_t tableType;
    uint16_t pid;
};

// Parse sets the list from one section, and Merge adds the entries of another behind those already
// there.
struct CMgtSection
{
    void Parse(ByteReader& reader, const CPsiSection&);
    void Merge(const CMgtSection& section) { AppendEntries(tables, section.tables); }

    std::vector<CMgtTable> tables;
};

class CMgt : public CPsiTableOf<CMgtSection>
{
public:
    const std::vector<CMgtTable>& GetTables() const { return m_contents.tables; }
};

// Rating region table

struct CRrtValue
{
    RawBytes abbreviatedText;
    RawBytes text;
};

struct CRrtDimension
{
    RawBytes name;
    // Content advisories refer to a value by its position here, so the order of the section has to
    // be kept.
    std::vector<CRrtValue> values;
};

struct CRrtSection
{
    void Parse(ByteReader& reader, const CPsiSection&);
    void Merge(const CRrtSection& section);

    // The low byte of the table_id_extension.
    uint8_t ratingRegion = 0;
    RawBytes name;
    std::vector<CRrtDimension> dimensions;
    CDescriptors descriptors;
};

class CRrt : public CPsiTableOf<CRrtSection>
{
public:
    uint8_t GetRatingRegion() const { return m_contents.ratingRegion; }
    const RawBytes& GetRatingRegionName() const { return m_contents.name; }
    const std::vector<CRrtDimension>& GetDimensions() const { return m_contents.dimensions; }
};

// Event information table

struct CEitEvent
{
    // 14 bits.
    uint16_t eventId = 0;
    uint32_t startTime = 0;
    // Two bits, 0 to 3.
    uint8_t etmLocation = 0;
    // 20 bits, so at most 1,048,575.
    uint32_t lengthInSeconds = 0;
    RawBytes title;
    CDescriptors descriptors;
};

struct CEitAtscSection
{
    void Parse(ByteReader& reader, const CPsiSection&);
    void Merge(const CEitAtscSection& section);

    // Stays kNoId until a section is parsed or merged.
    uint16_t sourceId = kNoId;
    std::vector<CEitEvent> events;
};

class CEitAtsc : public CPsiTableOf<CEitAtscSection>
{
public:
    uint16_t GetSourceId() const { return m_contents.sourceId; }
    const std::vector<CEitEvent>& GetEvents() const { return m_contents.events; }
};

// System time table

struct CSttSection
{
    void Parse(ByteReader& reader, const CPsiSection&);
    // One section holds the whole table, so a newer one replaces everything.
    void Merge(const CSttSection& section) { *this = section; }

    // Tells a parsed section from the initial zeros, since 0 is also a possible time.
    bool bValid = false;
    uint32_t systemTime = 0;
    uint8_t gpsUtcOffset = 0;
    // The whole 16-bit field, not split into its parts.
    uint16_t daylightSavings = 0;
};

class CStt : public CPsiTableOf<CSttSection>
{
public:
    // The flag alone decides, so the table is complete once a parsed section has been merged.
    bool IsComplete() const override { return m_contents.bValid; }
    // The GPS to UTC offset has not been subtracted.
    uint32_t GetSystemTime() const { return m_contents.systemTime; }
};

// Terrestrial and cable virtual channel tables

struct CVctChannel
{
    RawBytes shortName; // Seven UTF-16 code units, big-endian.
    // Ten bits, as is the minor number.
    uint16_t majorChannelNumber = 0;
    uint16_t minorChannelNumber = 0;
    uint8_t modulationMode = 0;
    uint32_t carrierFrequency = 0;
    uint16_t channelTsid = 0;
    uint16_t programNumber = 0;
    uint8_t serviceType = 0;
    uint16_t sourceId = 0;
    CDescriptors descriptors;
};

struct CVctSection
{
    void Parse(ByteReader& reader, const CPsiSection&);
    void Merge(const CVctSection& section);

    uint16_t transportStreamId = kNoId;
    std::vector<CVctChannel> channels;
    // These belong to the section as a whole; those of one channel are in its CVctChannel.
    CDescriptors additionalDescriptors;
};

// The terrestrial and the cable table differ in bits that ReadChannel masks out, so one layout
// serves both.
class CVct : public CPsiTableOf<CVctSection>
{
public:
    uint16_t GetTransportStreamId() const { return m_contents.transportStreamId; }
    const std::vector<CVctChannel>& GetChannels() const { return m_contents.channels; }
};
