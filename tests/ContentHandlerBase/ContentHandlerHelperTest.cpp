/*
 * Checks the audio format helpers and the interpolation with small inputs whose results can be
 * worked out by hand: reduction to 16 bits, mixing to stereo, recognition of PCM formats and a
 * parabola through three points.
 */
#include "ContentHandlerBase/ContentHandlerHelper.h"

#include "ContentHandlerBase/PcmConversion.h"
#include "Support/Expect.h"

#include <mmreg.h>

using testing::ElementsAre;

TEST(PcmConversion, KeepsTheUpperSixteenBitsOfEachSampleSize)
{
    // Each row encodes the same three levels, low byte first. 8-bit samples are unsigned around
    // 0x80, so 0xFF becomes 127 * 256 = 32512. The wider ones lose their low bytes, here 0x11 and
    // 0x22.
    const std::pair<WORD, std::vector<BYTE>> cases[] = {
        {8, {0x00, 0x80, 0xFF}},
        {16, {0x00, 0x80, 0x00, 0x00, 0x00, 0x7F}},
        {24, {0x11, 0x00, 0x80, 0x11, 0x00, 0x00, 0x11, 0x00, 0x7F}},
        {32, {0x11, 0x22, 0x00, 0x80, 0x11, 0x22, 0x00, 0x00, 0x11, 0x22, 0x00, 0x7F}}};
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 0, 0, 0, 0, 0};
    short samples[3]{};
    for (const auto& [wBits, bytes] : cases)
    {
        format.wBitsPerSample = wBits;
        ASSERT_OK(CHH::ConvertPCMTo16Bit(bytes.data(), format, 3, samples));
        EXPECT_THAT(samples, ElementsAre(-32768, 0, 32512)) << wBits;
    }
    format.wBitsPerSample = 64;
    EXPECT_HR(E_FAIL, CHH::ConvertPCMTo16Bit(cases[3].second.data(), format, 1, samples));
}

TEST(PcmConversion, DoublesMonoAndRefusesMoreThanEightChannels)
{
    // Nine entries, so that the refused call also has a whole frame of nine channels.
    const short samples[9] = {1, 2};
    short stereo[4]{};
    ASSERT_OK(CHH::MixDownTo16BitStereo(samples, 1, 2, stereo));
    EXPECT_THAT(stereo, ElementsAre(1, 1, 2, 2));
    EXPECT_HR(E_INVALIDARG, CHH::MixDownTo16BitStereo(samples, 9, 1, stereo));
}

TEST(PcmConversion, BelievesASubFormatOnlyInsideTheFormatBlock)
{
    // The extension takes 22 bytes. With a size of 21 the subformat is no longer wholly inside the
    // block and must not count.
    WAVEFORMATEXTENSIBLE format{{WAVE_FORMAT_EXTENSIBLE, 2, 0, 0, 0, 16, 22}, {}, 0, MEDIASUBTYPE_PCM};
    EXPECT_TRUE(CHH::IsPCMWaveFormat(format.Format));
    format.Format.cbSize = 21;
    EXPECT_FALSE(CHH::IsPCMWaveFormat(format.Format));
    format.Format.cbSize = 22;
    format.SubFormat = MEDIASUBTYPE_IEEE_FLOAT;
    EXPECT_FALSE(CHH::IsPCMWaveFormat(format.Format));
}

TEST(SquareInterpolation, FollowsTheParabolaThroughThreePoints)
{
    EXPECT_DOUBLE_EQ(9.0, SquareInterpolation(0, 0, 1, 1, 2, 4, 3));
    // The points lie on 4x² + 5x + 1, which gives 1 - 2.5 + 1 = -0.5.
    EXPECT_DOUBLE_EQ(-0.5, SquareInterpolation(-1, 0, 0, 1, 1, 10, -0.5));
    // Two points share x = 1, so no parabola exists and the result is 0.
    EXPECT_EQ(0.0, SquareInterpolation(1, 5, 1, 6, 2, 7, 3));
}
