/*
 * Feeds hand-built transport streams to the splitter in pieces of chosen sizes and compares what
 * its callbacks report. A recorder derived from the splitter consumes the whole stream while it is
 * constructed, so a test builds one and then reads the collected PIDs or sections. Packet headers
 * and single sections are also parsed directly.
 */
#include "Support/TransportStreamBuilder.h"
#include "TransportStream/Psi/PsiSection.h"
#include "TransportStream/Psi/PsiSectionSplitter.h"

#include <gmock/gmock.h>

using namespace Support;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
constexpr uint16_t kPid = 0x123;

struct Recorder : CPsiSectionSplitter
{
    // The overrides run from inside this constructor. The lists are initialized before its body,
    // and virtual calls made here already reach Recorder's own versions.
    explicit Recorder(const Bytes& stream, size_t pieceSize = SIZE_MAX)
    {
        AddPid(kPid);
        for (ByteReader reader(stream); !reader.Empty();)
            Process(reader.Bytes(std::min(pieceSize, reader.Remaining())));
    }

    void OnPacket(ByteSpan packet) override
    {
        pids.push_back(CTsPacketHeader(packet).pid);
        CPsiSectionSplitter::OnPacket(packet);
    }

    void OnSection(ByteSpan section, uint16_t, uint8_t) override
    {
        sections.emplace_back(section.begin(), section.end());
    }

    std::vector<uint16_t> pids;
    std::vector<Bytes> sections;
};

// The 12 bytes taken off are 8 of long section header and 4 of CRC, so size counts the whole
// section and must be at least 12.
Bytes SectionOfSize(size_t size)
{
    return Section(0x02, static_cast<uint16_t>(size), Bytes(size - 12, std::byte{0x11}));
}

Bytes Without(Bytes bytes, size_t offset, size_t count)
{
    bytes.erase(bytes.begin() + offset, bytes.begin() + offset + count);
    return bytes;
}
} // namespace

TEST(TsSplitter, FindsThePacketsInPiecesOfAnySize)
{
    // The stream opens with 0x47 bytes that start no packet, packet 3 is 20 bytes short, and 2
    // bytes of an unfinished packet end it.
    const Bytes falseSync = Hex("00 47 47 01 02 47 03");
    const Bytes stream = falseSync + Packet(1, false, {}) + Packet(2, false, {}) +
                         Without(Packet(3, false, {}), 50, 20) + Packet(4, false, {}) + Packet(5, false, {}) +
                         Packet(6, false, {}) + Hex("47 00");

    for (const size_t pieceSize : {100, 187, 191, 377, 500, 5000})
        EXPECT_THAT(Recorder(stream, pieceSize).pids, ElementsAre(1, 2, 4, 5, 6)) << pieceSize;

    const Bytes whole = Packet(1, false, {}) + Packet(2, false, {});
    for (const size_t pieceSize : {1, 188, 376})
        EXPECT_THAT(Recorder(whole, pieceSize).pids, ElementsAre(1, 2)) << pieceSize;
}

TEST(TsPacketHeader, LocatesThePayloadBehindTheAdaptationField)
{
    // A length byte of 07 leaves 188 - 4 - 1 - 7 = 176 bytes. B7 (183) fills the packet exactly,
    // and FF would run past its end, so both leave nothing.
    const std::pair<const char*, size_t> cases[] = {
        {"47 0123 10", 184}, {"47 0123 30 00", 183}, {"47 0123 30 07", 176}, {"47 0123 30 B7", 0},
        {"47 0123 30 FF", 0}, {"47 0123 20 07", 0},  {"47 0123 00", 0},      {"46 0123 10", 0},
    };
    for (const auto& [start, payloadSize] : cases)
    {
        Bytes packet = Hex(start);
        packet.resize(kTsPacketSize);
        EXPECT_EQ(payloadSize, CTsPacketHeader(packet).payload.size()) << start;
    }
}

// The first section takes 183 bytes of one packet and 181 of the next. With the pointer field that
// leaves 184 - 1 - 181 = 2 bytes, while the length ends in a section's third byte.
TEST(SectionSplitter, AssemblesSectionsPackedBackToBack)
{
    // The second starts in the last two bytes of a packet, before its length is known.
    const std::vector<Bytes> sections = {SectionOfSize(181 + 183), SectionOfSize(1003), SectionOfSize(200),
                                         SectionOfSize(200)};
    EXPECT_EQ(sections, Recorder(SectionPackets(kPid, sections), 1000).sections);
    EXPECT_THAT(Recorder(SectionPackets(kPid + 1, sections)).sections, IsEmpty());
}

TEST(SectionSplitter, DamageCostsOnlyTheSectionItHits)
{
    const Bytes first = SectionOfSize(600);
    const Bytes second = SectionOfSize(300);
    const Bytes stream = SectionPackets(kPid, {first, second});

    // Byte 300 lies in the second packet, within the first section; byte 189 holds that packet's
    // transport error flag.
    Bytes flipped = stream;
    flipped[300] ^= std::byte{0x01};
    Bytes markedBad = stream;
    markedBad[189] |= std::byte{0x80};
    const Bytes repeated = Bytes(stream.begin(), stream.begin() + 188) + Packet(kPid, false, {}) + Without(stream, 0, 188);

    for (const Bytes& damaged : {flipped, markedBad, repeated, Without(stream, 188, 188), Without(stream, 0, 188)})
        EXPECT_THAT(Recorder(damaged).sections, ElementsAre(second));
}

TEST(PsiSection, AcceptsWhatTheStandardsAllow)
{
    const Bytes stuffing(12, std::byte{0xFF});
    // The length field counts what follows the first 3 bytes: 9 of header and CRC plus the body.
    // Table 0x02 may reach 1021, table 0x4E more. Table 0x70 has the short form without a CRC, so
    // stuffing may follow it.
    const std::pair<Bytes, bool> cases[] = {
        {Hex("00 B00D 0001 C1 00 00 0001 F000 2AB104B2"), true}, // As ffmpeg writes it.
        {Hex("00 B00D 0001 C1 00 00 0001 F001 2AB104B2"), false},
        {Hex("00 B00D 0001 C1 00 00 0001 F000 2AB104"), false},
        {Section(0x02, 1, Bytes(1021 - 9)), true},
        {Section(0x02, 1, Bytes(1022 - 9)), false},
        {Section(0x4E, 1, Bytes(1022 - 9)), true},
        {Section(0x02, 1, {}, 2, 1), false},
        {Hex("70 7005 0102030405") + stuffing, true},
        {Hex("70 F005 0102030405") + stuffing, false},
        {Hex("73 7009 0102030405 00000000") + stuffing, false},
    };
    for (size_t index = 0; const auto& [bytes, bGood] : cases)
        EXPECT_EQ(bGood, CPsiSection().Parse(bytes)) << "case " << index++;
}
