/*
 * Each Parse reads one section in the order of its bytes, so the reads must not be rearranged;
 * masks remove the reserved bits that share a field. ReadEntries calls one of the local functions
 * for each entry of a loop. Where a Merge is defined here, it takes over the single values of the
 * other section and appends its descriptors or entries.
 */
#include "TransportStream/Psi/AtscTables.h"

#include "TransportStream/Psi/ReadEntries.h"
#include "TransportStream/Psi/TsPacketHeader.h"

namespace
{
constexpr uint16_t kTenBits = 0x03FF;
constexpr uint16_t kTwelveBits = 0x0FFF;

// Passes the header up to and with protocol_version, and gives its table_id_extension.
uint16_t ReadHeader(ByteReader& reader)
{
    const uint16_t extension = reader.Skip(kSectionPrefixSize).U16BE();
    // Version, section number, last section number and protocol_version, one byte each.
    reader.Skip(4);
    return extension;
}

RawBytes ReadText(ByteReader& reader)
{
    return ReadRawBytes(reader, reader.U8());
}

CMgtTable ReadMgtTable(ByteReader& reader)
{
    constexpr size_t kVersionAndSize = 5;
    // Braces evaluate their members from left to right, which keeps the two reads in order.
    const CMgtTable table{reader.U16BE(), static_cast<uint16_t>(reader.U16BE() & kPidMask)};
    const size_t descriptorsLength = reader.Skip(kVersionAndSize).U16BE() & kTwelveBits;
    // The descriptors are not kept, but must be passed to reach the next table.
    reader.Skip(descriptorsLength);
    return table;
}

CRrtDimension ReadDimension(ByteReader& reader)
{
    CRrtDimension dimension;
    dimension.name = ReadText(reader);
    dimension.values = ReadEntries(reader, reader.U8() & 0x0F,
                                   [](ByteReader& value) { return CRrtValue{ReadText(value), ReadText(value)}; });
    return dimension;
}

CEitEvent ReadEvent(ByteReader& reader)
{
    CEitEvent event;
    event.eventId = reader.U16BE() & 0x3FFF;
    event.startTime = reader.U32BE();
    // Two reserved bits, two of location and twenty of length: 0xD00E10 gives location 1 and
    // 0xE10, or 3600 seconds.
    const uint32_t locationAndLength = reader.U24BE();
    event.etmLocation = locationAndLength >> 20 & 3;
    event.lengthInSeconds = locationAndLength & 0xFFFFF;
    event.title = ReadText(reader);
    event.descriptors.ReadLoop(reader, reader.U16BE() & kTwelveBits);
    return event;
}

CVctChannel ReadChannel(ByteReader& reader)
{
    constexpr size_t kShortNameSize = 14;
    CVctChannel channel;
    channel.shortName = ReadRawBytes(reader, kShortNameSize);
    // Four reserved bits, then two numbers of ten bits: 0xF01C02 gives major 7 and minor 2.
    const uint32_t numbers = reader.U24BE();
    channel.majorChannelNumber = numbers >> 10 & kTenBits;
    channel.minorChannelNumber = numbers & kTenBits;
    channel.modulationMode = reader.U8();
    channel.carrierFrequency = reader.U32BE();
    channel.channelTsid = reader.U16BE();
    channel.programNumber = reader.U16BE();
    // The upper ten bits hold flags and reserved bits, which are dropped.
    channel.serviceType = reader.U16BE() & 0x3F;
    channel.sourceId = reader.U16BE();
    channel.descriptors.ReadLoop(reader, reader.U16BE() & kTenBits);
    return channel;
}
} // namespace

void CMgtSection::Parse(ByteReader& reader, const CPsiSection&)
{
    ReadHeader(reader);
    tables = ReadEntries(reader, reader.U16BE(), ReadMgtTable);
}

void CRrtSection::Parse(ByteReader& reader, const CPsiSection&)
{
    // Only the low byte of the extension names the region; the high one is reserved.
    ratingRegion = ReadHeader(reader) & 0xFF;
    name = ReadText(reader);
    dimensions = ReadEntries(reader, reader.U8(), ReadDimension);
    descriptors.ReadLoop(reader, reader.U16BE() & kTenBits);
}

void CRrtSection::Merge(const CRrtSection& section)
{
    ratingRegion = section.ratingRegion;
    name = section.name;
    // Replaced rather than appended, unlike the descriptors, so the dimensions of the section
    // merged last stand.
    dimensions = section.dimensions;
    descriptors.Append(section.descriptors);
}

void CEitAtscSection::Parse(ByteReader& reader, const CPsiSection&)
{
    sourceId = ReadHeader(reader);
    events = ReadEntries(reader, reader.U8(), ReadEvent);
}

void CEitAtscSection::Merge(const CEitAtscSection& section)
{
    sourceId = section.sourceId;
    AppendEntries(events, section.events);
}

void CSttSection::Parse(ByteReader& reader, const CPsiSection&)
{
    ReadHeader(reader);
    systemTime = reader.U32BE();
    gpsUtcOffset = reader.U8();
    daylightSavings = reader.U16BE();
    bValid = true;
}

void CVctSection::Parse(ByteReader& reader, const CPsiSection&)
{
    transportStreamId = ReadHeader(reader);
    channels = ReadEntries(reader, reader.U8(), ReadChannel);
    additionalDescriptors.ReadLoop(reader, reader.U16BE() & kTenBits);
}

void CVctSection::Merge(const CVctSection& section)
{
    transportStreamId = section.transportStreamId;
    additionalDescriptors.Append(section.additionalDescriptors);
    AppendEntries(channels, section.channels);
}
