/*
 * Checks the parsers of PSI and ATSC tables, their descriptors, text and times against sections
 * written out in hex. Table objects gather sections until they are complete, whereas descriptors,
 * text segments and times are decoded in one call. Much of the input is cut short on purpose, to
 * fix what survives: a PMT section is dropped whole, but a descriptor keeps the entries that
 * arrived complete.
 */
#include "Support/TransportStreamBuilder.h"
#include "TransportStream/AtscBstr.h"
#include "TransportStream/Psi/AtscTables.h"
#include "TransportStream/Psi/ProgramTables.h"

#include <gmock/gmock.h>

using namespace Support;
using testing::ElementsAre;
using testing::FieldsAre;

namespace
{
constexpr LanguageCode kEnglish = {'e', 'n', 'g'};

// Returns a copy, so the result does not depend on the parsed object. If the tag yields another
// descriptor type, the cast to a reference throws and the test fails.
template <class Descriptor>
Descriptor Parsed(const Bytes& bytes)
{
    ByteReader reader(bytes);
    return dynamic_cast<const Descriptor&>(*CreateDescriptor(reader));
}

// The string is copied out before the temporary that View looks into is destroyed.
std::wstring Text(ByteSpan bytes)
{
    return std::wstring(MultipleStringToBstr(bytes).View());
}
} // namespace

TEST(Pat, TakesEachSectionNumberOnceUntilReset)
{
    CPat pat;
    // Section 1 of 0 to 1 comes first and repeats; it is accepted each time but its program is
    // listed once.
    for (int repeat = 0; repeat < 3; ++repeat)
        EXPECT_TRUE(pat.AddSection(Section(0, 7, Hex("0002 E200"), 1, 1)));
    EXPECT_FALSE(pat.IsComplete());
    EXPECT_TRUE(pat.AddSection(Section(0, 7, Hex("0000 E010 0001 E100"), 0, 1)));
    // Section number 0 is already taken, so this one changes neither the stream id nor the
    // programs, although the call returns true.
    EXPECT_TRUE(pat.AddSection(Section(0, 8, Hex("0009 E900"), 0, 1)));

    EXPECT_TRUE(pat.IsComplete());
    EXPECT_EQ(7, pat.GetTransportStreamId());
    // Programs stand in order of arrival, not of section number. The top three bits of each PID
    // field are reserved, so 0xE200 gives 0x200.
    EXPECT_THAT(pat.GetPrograms(), ElementsAre(FieldsAre(2, 0x200), FieldsAre(0, 0x10), FieldsAre(1, 0x100)));

    pat.Reset();
    EXPECT_TRUE(pat.AddSection(Section(0, 8, Hex("0009 E900"))));
    EXPECT_THAT(pat.GetPrograms(), ElementsAre(FieldsAre(9, 0x900)));
}

TEST(Pmt, KeepsNothingOfASectionThatRunsShort)
{
    CPmtAtsc pmt;
    // In turn: stream descriptors longer than the section, program descriptors longer than the
    // section, a descriptor longer than its loop, and a second stream cut off after a whole first
    // one.
    for (const char* body : {"E100 F000 02 E100 F0FF", "E100 F0FF", "E100 F002 0A C8", "E100 F000 02 E100 F000 03 E1"})
    {
        EXPECT_TRUE(pmt.AddSection(Section(2, 5, Hex(body))));
        EXPECT_FALSE(pmt.IsComplete()) << body;
        EXPECT_TRUE(pmt.GetStreams().empty()) << body;
    }

    // The same object takes a good section after the bad ones, so a rejected section must not
    // count as received.
    pmt.AddSection(Section(2, 5, Hex("E100 F002 5600  02 E100 F000  81 E101 F006 0A04 'eng' 01")));
    ASSERT_TRUE(pmt.IsComplete());
    EXPECT_EQ(5, pmt.GetProgramNumber());
    EXPECT_TRUE(pmt.GetDescriptors().Contains(DescriptorTag::Teletext));
    ASSERT_THAT(pmt.GetStreams(), ElementsAre(FieldsAre(2, 0x100, testing::_), FieldsAre(0x81, 0x101, testing::_)));
    EXPECT_THAT(pmt.GetStreams()[1].descriptors.All<CIso639LanguageDescriptor>().at(0)->entries,
                ElementsAre(FieldsAre(kEnglish, 1)));
}

TEST(Descriptors, KeepTheWholeEntriesOfABodyThatRunsShort)
{
    // An entry takes four bytes; the fifth byte, 'd', begins one that is never finished.
    EXPECT_EQ(1u, Parsed<CIso639LanguageDescriptor>(Hex("0A 05 'eng' 00 'd'")).entries.size());
    EXPECT_THAT(Parsed<CCaptionServiceDescriptor>(Hex("86 0E E3 'eng' C5 BFFF 'eng' 7F 7FFF 'x'")).services,
                ElementsAre(FieldsAre(kEnglish, true, false, 5, true, false),
                            FieldsAre(kEnglish, false, true, 0, false, true)));

    // Two regions are announced. The second ends before the value of its only dimension and is
    // dropped. Values are the low four bits, so 0xF3 gives 3.
    const auto advisory = Parsed<CContentAdvisoryDescriptor>(Hex("87 0B C2  01 02 00F3 05F1 00  02 01 00"));
    ASSERT_EQ(1u, advisory.regions.size());
    EXPECT_THAT(advisory.regions[0].values, ElementsAre(FieldsAre(0, 3), FieldsAre(5, 1)));

    // 0x28 holds rate code 1 in its top three bits, and 0x38 holds bit rate code 14 in its top
    // six. The channel field is 0, which is why a second language byte follows. 0x05 is a text
    // length of 2 above a flag bit.
    const auto ac3 = Parsed<CAc3AudioAtscDescriptor>(Hex("81 09 28 38 00 11 22 FF 05 'Hi'"));
    EXPECT_EQ(std::tuple(1, 14, 0x11, 0x22, Hex("'Hi'")),
              std::tuple(ac3.sampleRateCode, ac3.bitRateCode, ac3.langcod, ac3.langcod2, ac3.text));
    // The body may end after the channel count: 0x05 holds 2 above its lowest bit.
    EXPECT_EQ(2, Parsed<CAc3AudioAtscDescriptor>(Hex("81 03 08 38 05")).numChannels);
    EXPECT_EQ(0x123, Parsed<CConditionalAccessDescriptor>(Hex("09 05 0B00 E123 AA")).caPid);
    EXPECT_THAT(Parsed<CServiceLocationDescriptor>(Hex("A1 09 E031 02 81 E034 'eng'")).elements,
                ElementsAre(FieldsAre(0x81, 0x34, kEnglish)));
}

TEST(AtscTables, ReadTheFieldsOfTheStandard)
{
    CMgt mgt;
    // The descriptor bytes AAAA would overrun as a descriptor, yet the second table is still found
    // by the length F002.
    mgt.AddSection(Section(0xC7, 0, Hex("00 0002  0000 FFFB E0 00000010 F002 AAAA  0100 FD00 E0 00000010 F000  F000")));
    EXPECT_THAT(mgt.GetTables(), ElementsAre(FieldsAre(0, 0x1FFB), FieldsAre(0x100, 0x1D00)));

    CRrt rrt;
    rrt.AddSection(Section(0xCA, 0xFF01,
                           Hex("00") + Counted(AtscText("US")) + Hex("01") + Counted(AtscText("MPAA")) + Hex("F1") +
                               Counted(AtscText("G")) + Counted(AtscText("General")) + Hex("FC00")));
    EXPECT_EQ(1, rrt.GetRatingRegion());
    EXPECT_EQ(L"US", Text(rrt.GetRatingRegionName()));
    EXPECT_EQ(L"G", Text(rrt.GetDimensions().at(0).values.at(0).abbreviatedText));
    EXPECT_EQ(L"General", Text(rrt.GetDimensions().at(0).values.at(0).text));

    CEitAtsc eit;
    // 0xD00E10 packs two reserved bits, the ETM location 1 and a length of 0x00E10, or 3600
    // seconds.
    eit.AddSection(Section(0xCB, 9, Hex("00 01 C007 12345678 D00E10") + Counted(AtscText("News")) + Hex("F003 8701C0")));
    EXPECT_EQ(9, eit.GetSourceId());
    EXPECT_THAT(eit.GetEvents(),
                ElementsAre(FieldsAre(7, 0x12345678, 1, 3600, AtscText("News"), testing::Property(&CDescriptors::GetCount, 1))));

    CStt stt;
    // One section completes this table, even with a last section number of 3.
    stt.AddSection(Section(0xCD, 0, Hex("00 12345678 12 6000"), 0, 3));
    EXPECT_TRUE(stt.IsComplete());
    EXPECT_EQ(0x12345678u, stt.GetSystemTime());

    CVct vct;
    const Bytes name = Hex("004B 0059 0000 0000 0000 0000 0000");
    vct.AddSection(Section(0xC8, 3, Hex("00 01 004B")));
    EXPECT_FALSE(vct.IsComplete());
    // 0xF02C02 holds four reserved bits, then ten bits each for major number 11 and minor number
    // 2. The service type is the low six bits of 0x0DC2.
    vct.AddSection(Section(0xC8, 3, Hex("00 01") + name + Hex("F02C02 04 00000000 0003 0005 0DC2 0009 FC00 FC00")));
    EXPECT_THAT(vct.GetChannels(), ElementsAre(FieldsAre(name, 11, 2, 4, 0, 3, 5, 2, 9, testing::_)));
}

TEST(AtscText, DecodesTheFirstSegmentItCan)
{
    // Segments that cannot be decoded are passed over. If none can be, the result is nullopt; if
    // the structure ends before a whole segment, it is an empty string.
    const std::pair<const char*, AtscSegment> cases[] = {
        {"01 'eng' 01  00 00 02 'TV'", L"TV"},
        {"01 'eng' 01  00 3F 04 0054 20AC", std::wstring(L"T\u20AC\0", 3)},
        {"01 'eng' 01  01 FF 05 4328DC84D4", L"The next"}, // The example in the standard.
        {"01 'eng' 01  01 FF 03 4328DC", std::nullopt},
        {"01 'eng' 03  03 00 01 00  00 01 01 00  00 00 01 'x'", L"x"},
        {"01 'eng' 02  00 00 01 '!'  00 00 01 'x'", L"x"},
        {"01 'eng' 01  00 00 09 'cut'", L""},
        {"00", L""},
        {"", L""},
    };
    // Stands in for a decoder that fails on one text, so that the search has to go on to 'x'.
    const EightBitDecoder rejectingShouts = [](std::string_view text) {
        return text == "!" ? std::nullopt : DecodeAnsi(text);
    };
    for (const auto& [structure, expected] : cases)
        EXPECT_EQ(expected, FirstSegmentOf(Hex(structure), rejectingShouts)) << structure;
}

TEST(AtscTime, CountsSignedSecondsFromTheGpsEpoch)
{
    const int64_t epoch = GpsTimeToTime64(0).value();
    // 315964800 is 6 January 1980, 00:00 UTC, in Unix time. The tolerance of 14 hours admits a
    // shift by a time zone, so the checks below compare with the measured epoch.
    EXPECT_NEAR(315964800, epoch, 14 * 3600);
    EXPECT_EQ(epoch + 86400, GpsTimeToTime64(86400));
    // Read as a signed 32-bit number, 0xFFFFFFFF is -1, one second before the epoch.
    EXPECT_EQ(epoch - 1, GpsTimeToTime64(0xFFFFFFFF));
}
