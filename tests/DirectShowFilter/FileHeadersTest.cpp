/*
 * Compares the headers built for WAV, AIFF and ADTS files with their expected bytes, written as
 * hexadecimal text. FormatBlock supplies the wave formats and kCdAudio the stream's figures. The
 * size functions run first, and their results go into the header functions.
 */
#include "DirectShowFilter/Packagers/FileHeaders.h"
#include "Platform/Filters/MediaType.h"

#include <gmock/gmock.h>

namespace
{
std::string Hex(std::span<const uint8_t> bytes)
{
    std::string text;
    for (const uint8_t byte : bytes)
        text += {"0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15]};
    return text;
}

std::vector<uint8_t> FormatBlock(WORD channels, WORD bits, size_t size)
{
    const CMediaType type = MakeAudioType(MakePcmFormat(44100, channels, bits));
    std::vector<uint8_t> block(type.Format().begin(), type.Format().end());
    // Cuts the structure to its first 16 bytes or extends it with zeros, as the case needs.
    block.resize(size);
    return block;
}

const WaveFields kCdAudio{2, 44100, 176400, 4, 16};
} // namespace

TEST(FileHeaders, WavCountsItsPaddingAsExtraFormatBytes)
{
    // Ten seconds at 176,400 bytes make 0x1AEAA0. The format chunk is 18 + 2 = 20 bytes, and its
    // extra-size field says 2 to cover the padding.
    EXPECT_EQ("52494646" "C8EA1A00" "57415645" "666D7420" "14000000" "0100020044AC000010B1020004001000" "0200" "0000"
              "64617461" "A0EA1A00",
              Hex(MakeWavHeader(FormatBlock(2, 16, 18), 2, WavDataSize(kCdAudio, 100'000'000))));
    EXPECT_EQ("52494646" "26000000" "57415645" "666D7420" "12000000" "0100020044AC000010B1020004001000" "0000"
              "64617461" "00000000",
              Hex(MakeWavHeader(FormatBlock(2, 16, 16), 2, 0)));
    EXPECT_EQ(0x7FFFFFFFu, WavDataSize(kCdAudio, INT64_MAX));
}

TEST(FileHeaders, WavPaddingAlignsTheDataAndKeepsTheChunkEven)
{
    EXPECT_EQ(0u, WavPadding(FormatBlock(2, 16, 18), false));
    EXPECT_EQ(2u, WavPadding(FormatBlock(2, 16, 18), true));
    EXPECT_EQ(0u, WavPadding(FormatBlock(2, 16, 40), true));
    // The data would start at 12 + 8 + 40 + 8 = 68. One more byte reaches a multiple of the 3-byte
    // frame but is odd, so it takes four, to 72.
    EXPECT_EQ(4u, WavPadding(FormatBlock(1, 24, 40), true));
    EXPECT_EQ(0u, WavPadding(FormatBlock(0, 16, 18), true));
    EXPECT_EQ(1u, WavPadding(FormatBlock(2, 16, 19), false));
}

TEST(FileHeaders, AiffAnnouncesWholeFramesBigEndian)
{
    EXPECT_EQ("464F524D" "001AEACE" "41494646" "434F4D4D" "00000012" "0002" "0006BAA8" "0010" "400EAC44000000000000"
              "53534E44" "001AEAA8" "0000000000000000",
              Hex(MakeAiffHeader(kCdAudio, AiffDataSize(kCdAudio, 10'000), true)));
    // Three milliseconds are 529.2 bytes, cut to 132 frames of four bytes.
    EXPECT_EQ(528u, AiffDataSize(kCdAudio, 3));
    // The data size is capped at 0x7FFFFFFF before the 46 header bytes are added.
    EXPECT_EQ("8000002D", Hex(MakeAiffHeader(kCdAudio, 0xF0000000, true)).substr(8, 8));
    // 8000 is 0xFA00 shifted right by three, with exponent 16383 + 12 = 0x400B.
    EXPECT_EQ("400BFA00000000000000", Hex(ToExtendedFloat(8000)));
    EXPECT_EQ("00000000000000000000", Hex(ToExtendedFloat(0)));
    EXPECT_FALSE(CanDescribeAsAiff({2, 44100, 44100, 1, 4}));
}

TEST(FileHeaders, AdtsDescribesRateChannelsAndLength)
{
    // The length field counts the seven header bytes too: 371 gives 378, and 8184 gives 8191, the
    // most that its 13 bits hold. Both 47000 and 7999 are written as 44100, 100000 as 96000, and
    // eight channels as configuration 7.
    const std::tuple<uint32_t, unsigned, size_t, const char*> cases[] = {
        {44100, 2, 371, "FFF150802F5FFC"}, {48000, 2, 200, "FFF14C8019FFFC"},  {47000, 6, 100, "FFF151800D7FFC"},
        {7999, 8, 100, "FFF151C00D7FFC"},  {100000, 1, 8184, "FFF14043FFFFFC"},
    };
    for (const auto& [rate, channels, size, expected] : cases)
        EXPECT_EQ(expected, Hex(MakeAdtsHeader(rate, channels, size)));
}
