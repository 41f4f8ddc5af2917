/*
 * Checks how logos are timed, placed and drawn into video frames. The LogoDrawing tests call the
 * calculations directly. The LogoFilter tests build a LogoGraph, which sends plain grey frames
 * through the filter to a recording sink; they add logos with Show or AddLogo, then compare the
 * output of Render with a grey picture on which Paint has drawn the expected bytes. Logos have to
 * be added before the graph runs to appear in its frames.
 */
#include "DirectShowFilter/CustomFilterGraph.h"
#include "DirectShowFilter/KyLogo/LogoDrawing.h"
#include "Public/LogoFilter.h"

using namespace Support;

namespace
{
constexpr DWORD kRed = 0xFF0000; // Y 81, U 91, V 239; opacity 76 without a mask.
constexpr DWORD kWhite = 0xFFFFFF;
constexpr DWORD kOwnSizeMix = ZoltLogoOwnSize | ZoltLogoMix;
constexpr BYTE kGrey = 100;

using Bitmap = std::unique_ptr<HBITMAP__, decltype(&DeleteObject)>;

Bitmap SolidBitmap(int width, int height, DWORD colour, UINT bits = 32)
{
    // One DWORD a pixel is more than the 16-bit and 1-bit bitmaps need, so CreateBitmap never
    // reads past the end.
    const std::vector<DWORD> pixels(width * height, colour);
    return {CreateBitmap(width, height, 1, bits, pixels.data()), DeleteObject};
}

// Grey frames, one a second, through the filter.
struct LogoGraph : CustomFilterGraph
{
    explicit LogoGraph(const CMediaType& type, int frames = 1, size_t missingBytes = 0)
    {
        std::vector<TestSample> samples;
        for (int second = 0; second < frames; ++second)
            samples.push_back({std::vector(type.lSampleSize - missingBytes, kGrey), second * kUnitsPerSecond,
                               (second + 1) * kUnitsPerSecond});
        EXPECT_OK(Connect({Add<CTestSource>(type, samples), pFilter, pSink}));
    }

    // At full opacity, for ever.
    HRESULT Show(const Bitmap& logo, HBITMAP hMask, DWORD flags, double margin = 0, double size = 1)
    {
        // Callers often pass temporary bitmaps that are deleted right after this call, so the
        // filter must not depend on them when it draws later.
        return pLogo->AddLogo(logo.get(), hMask, 0, MAXLONGLONG, 0, flags, 255, size, margin);
    }

    std::vector<BYTE> Render()
    {
        EXPECT_OK(RunToEnd());
        return pSink->Bytes();
    }

    // These initialisers run before the constructor's body, which connects the filters. pFilter
    // has to stay ahead of pLogo, which is queried from it.
    IBaseFilter* pFilter = AddCustom(&Factory::CreateLogoFilter);
    CComQIPtr<IZoltLogo> pLogo{pFilter};
    CRecordingSink* pSink = Add<CRecordingSink>();
};

// Repeats a pattern over a rectangle of bytes.
void Paint(std::span<BYTE> plane, int stride, RECT area, std::vector<BYTE> pattern)
{
    for (int y = area.top; y < area.bottom; ++y)
    {
        // The right edge is in bytes, not pixels, and the pattern starts anew at the left edge of
        // each row.
        for (int x = area.left; x < area.right; ++x)
            plane[y * stride + x] = pattern[(x - area.left) % pattern.size()];
    }
}
} // namespace

TEST(LogoDrawing, FadesInAndOutWithinItsWindow)
{
    LogoSettings settings{10 * kUnitsPerSecond, 20 * kUnitsPerSecond, 2 * kUnitsPerSecond, 0, 255};
    // Halfway through the fade in, 255 / 2 is cut to 127. At 19.5 s a quarter of the fade out is
    // left, which gives 63.
    for (const auto& [milliseconds, intensity] :
         {std::pair(9'999, 0), {11'000, 127}, {12'000, 255}, {18'000, 255}, {19'500, 63}, {20'001, 0}})
        EXPECT_EQ(intensity, LogoIntensity(settings, milliseconds * kUnitsPerMillisecond)) << milliseconds;

    settings.fade = 0;
    // Without a fade, the first moment is already at full strength.
    EXPECT_EQ(255, LogoIntensity(settings, settings.start));
}

TEST(LogoDrawing, PlacesTheLogoInsideTheFrame)
{
    // The margins are 32 and 24 pixels. A fifth of the remaining 576 by 432 is 115.2 by 86.4, cut
    // to multiples of four: 112 by 84. The logo of 634 by 470 becomes 632 by 468 and is pushed
    // back inside, from x 32 to 8. One wider than the frame, or cut to zero width, gets no place.
    const std::tuple<DWORD, SIZE, std::optional<LogoPlace>> cases[] = {
        {0, {10, 10}, {{32, 372, 112, 84}}},
        {ZoltLogoCenter | ZoltLogoMiddle, {10, 10}, {{264, 196, 112, 84}}},
        {ZoltLogoRight | ZoltLogoTop | ZoltLogoKeepAspectRatio, {200, 100}, {{496, 24, 112, 56}}},
        {ZoltLogoKeepAspectRatio, {100, 200}, {{32, 372, 40, 84}}},
        {ZoltLogoOwnSize, {634, 470}, {{8, 0, 632, 468}}},
        {ZoltLogoOwnSize, {641, 10}, std::nullopt},
        {ZoltLogoOwnSize, {3, 10}, std::nullopt},
    };
    for (const auto& [flags, logo, expected] : cases)
        EXPECT_EQ(expected,
                  PlaceLogo({.flags = flags, .size = 0.2, .margin = 0.05}, logo, {640, 480}, PixelLayout::Rgb));
}

// Mixing at full strength gives (2 * picture + 254 * logo) / 256.
TEST(LogoFilter, MixesIntoTheBottomOfAnRgbPictureWhicheverWayItIsStored)
{
    for (const LONG height : {8, -8})
    {
        LogoGraph graph(MakeVideoType(MEDIASUBTYPE_RGB24, 8, height, 24));
        ASSERT_OK(graph.Show(SolidBitmap(4, 4, kRed), SolidBitmap(2, 2, kWhite).get(), kOwnSizeMix | ZoltLogoRight));

        std::vector expected(8 * 8 * 3, kGrey);
        // A positive height stores the bottom row first, so the logo at the bottom lies in the
        // first four rows, and with a negative height in the last four. Red is the third byte: (2
        // * 100 + 254 * 255) / 256 = 253.
        Paint(expected, 24, height > 0 ? RECT{12, 0, 24, 4} : RECT{12, 4, 24, 8}, {0, 0, 253});
        EXPECT_EQ(expected, graph.Render());
    }
}

TEST(LogoFilter, AddsAScaledLogoByItsBrightnessAcrossAWideFrame)
{
    LogoGraph graph(MakeVideoType(MEDIASUBTYPE_RGB32, 1920, 4, 32));
    ASSERT_OK(graph.Show(SolidBitmap(1100, 9, kRed), nullptr, 0));
    // A black logo without a mask has no opacity, so even mixed over the whole frame it must
    // change nothing.
    ASSERT_OK(graph.Show(SolidBitmap(4, 4, 0), nullptr, ZoltLogoMix));

    std::vector<BYTE> expected(1920 * 4 * 4);
    // Opacity 76 becomes a weight of 75 at full strength, and 255 * 75 / 256 adds 74 to red. The
    // fourth byte stays as it was.
    Paint(expected, 1920 * 4, {0, 0, 1920 * 4, 4}, {kGrey, kGrey, kGrey + 74, kGrey});
    EXPECT_TRUE(expected == graph.Render());
}

TEST(LogoFilter, AddsInvertedLumaAndCentredChromaToYv12)
{
    LogoGraph graph(MakeVideoType(MEDIASUBTYPE_YV12, 8, 8, 12));
    ASSERT_OK(graph.Show(SolidBitmap(4, 4, kRed), SolidBitmap(4, 4, 0x80).get(),
                         ZoltLogoOwnSize | ZoltLogoRight | ZoltLogoInvertLuma));

    // The weight is 127 / 256.
    std::vector expected(96, kGrey);
    // Inverted luma is 255 - 81 = 174, and 174 * 127 / 256 = 86.
    Paint(expected, 8, {4, 4, 8, 8}, {kGrey + 86});
    // In YV12 the V plane comes first, at byte 64: (239 - 128) * 127 / 256 = 55.
    Paint(std::span(expected).subspan(64), 4, {2, 2, 4, 4}, {kGrey + 55});
    // The U plane follows at byte 80: (91 - 128) * 127 / 256 = -18.4, rounded down to -19.
    Paint(std::span(expected).subspan(80), 4, {2, 2, 4, 4}, {kGrey - 19});
    EXPECT_EQ(expected, graph.Render());
}

TEST(LogoFilter, KeepsYuy2ChromaInOrderAtAnOddMargin)
{
    LogoGraph graph(MakeVideoType(MEDIASUBTYPE_YUY2, 12, 8, 16));
    ASSERT_OK(graph.Show(SolidBitmap(4, 4, kRed), SolidBitmap(4, 4, kWhite).get(), kOwnSizeMix | ZoltLogoTop, 0.25));

    std::vector expected(12 * 8 * 2, kGrey);
    // A quarter of 12 pixels is 3, but two neighbours share one U and one V, so the logo starts at
    // pixel 2, byte 4. Starting on an odd pixel would swap the two chroma values.
    Paint(expected, 24, {4, 2, 12, 6}, {81, 91, 81, 237});
    EXPECT_EQ(expected, graph.Render());
}

TEST(LogoFilter, GoesByTheStreamPositionAfterASeekUntilCleared)
{
    LogoGraph graph(MakeVideoType(MEDIASUBTYPE_RGB32, 4, 4, 32), 8);
    ASSERT_OK(graph.pLogo->AddLogo(SolidBitmap(4, 4, kWhite).get(), nullptr, 2 * kUnitsPerSecond, 6 * kUnitsPerSecond,
                                   2 * kUnitsPerSecond, kOwnSizeMix, 255, 1, 0));
    ASSERT_OK(graph.Seek(3 * kUnitsPerSecond));
    ASSERT_OK(graph.RunToEnd());
    std::vector<int> blues;
    for (const TestSample& frame : graph.pSink->Samples())
        blues.push_back(frame.data[0]);
    // These are the frames at 3 to 7 seconds. The logo is at half strength at 3 and 5, full at 4,
    // and gone from 6 on. Times counted from the seek instead would give another sequence.
    EXPECT_THAT(blues, testing::ElementsAre(176, 253, 176, kGrey, kGrey));

    ASSERT_OK(graph.pLogo->ClearLogos());
    ASSERT_OK(graph.Control()->Pause());
    ASSERT_OK(graph.Seek(3 * kUnitsPerSecond));
    EXPECT_THAT(graph.Render(), testing::Each(kGrey));
}

TEST(LogoFilter, LeavesAFrameThatIsSmallerThanItsHeaderAlone)
{
    LogoGraph graph(MakeVideoType(MEDIASUBTYPE_YV12, 8, 8, 12), 1, 1);
    ASSERT_OK(graph.Show(SolidBitmap(4, 4, kWhite), nullptr, ZoltLogoMix));
    // The frame has 95 of its 96 bytes, so drawing by the header's size would run past its end.
    EXPECT_EQ(std::vector(95, kGrey), graph.Render());
}

TEST(LogoFilter, RefusesUnusableLogosAndTypes)
{
    LogoGraph graph(MakeVideoType(MEDIASUBTYPE_RGB32, 4, 4, 32));
    const Bitmap logo = SolidBitmap(4, 4, kWhite);
    EXPECT_HR(E_INVALIDARG, graph.pLogo->AddLogo(nullptr, nullptr, 0, 4, 2, 0, 255, 1, 0));
    EXPECT_HR(E_INVALIDARG, graph.pLogo->AddLogo(logo.get(), nullptr, -1, 4, 2, 0, 255, 1, 0));
    // Fading in and out takes 2 + 2 units, which do not fit into a window of 3.
    EXPECT_HR(E_INVALIDARG, graph.pLogo->AddLogo(logo.get(), nullptr, 0, 3, 2, 0, 255, 1, 0));
    EXPECT_HR(E_FAIL, graph.Show(SolidBitmap(4, 4, kWhite, 16), nullptr, 0));
    EXPECT_HR(E_FAIL, graph.Show(SolidBitmap(4097, 1, kWhite), nullptr, 0));
    EXPECT_HR(E_FAIL, graph.Show(logo, SolidBitmap(4, 4, kWhite, 1).get(), 0));
    // None of the refused logos may have been kept.
    EXPECT_THAT(graph.Render(), testing::Each(kGrey));

    CMediaType shortFormat = MakeVideoType(MEDIASUBTYPE_RGB32, 4, 4, 32);
    --shortFormat.cbFormat;
    // A second, unconnected filter is asked, as the first one's input is already in use.
    const auto pInput = PinsOf(graph.AddCustom(&IQVPCCustomFilterFactory::CreateLogoFilter), PINDIR_INPUT).at(0);
    for (const CMediaType& type :
         {shortFormat, MakeVideoType(MEDIASUBTYPE_NV12, 4, 4, 12), MakeVideoType(MEDIASUBTYPE_YUY2, 4, 4, 12)})
        EXPECT_HR(S_FALSE, pInput->QueryAccept(&type));
}
