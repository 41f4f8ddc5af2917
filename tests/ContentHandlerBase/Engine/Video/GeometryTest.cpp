/*
 * Checks the arithmetic that turns a rendering mode, a client rectangle and a frame size into
 * rectangles, without a window or a renderer. Placements come first: the part of the frame to
 * show, where it goes, and where the whole picture would lie. Next come the rectangles derived
 * from a placement, namely the uncovered bands, the widened target and the mixer's normalized
 * output. The last test computes the size of a packed bitmap, where bad or overflowing headers
 * give no value. Rectangles are compared as Edges, so a failure prints their four numbers.
 */
#include "ContentHandlerBase/Engine/Video/Geometry/OutputRects.h"
#include "ContentHandlerBase/Engine/Video/Geometry/PackedDib.h"
#include "ContentHandlerBase/Engine/Video/Geometry/Placement.h"
#include "Edges.h"
#include "Public/Ids/RenderingModes.h"
#include "Support/Expect.h"

namespace Mode = QVPC::RenderingMode;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;

namespace
{
constexpr SIZE kPal{720, 576};
constexpr Edges kWholeFrame{0, 0, 720, 576};

Placement PlaceWidePal(const wchar_t* pszMode, RECT client)
{
    return ComputePlacement({.mode = pszMode, .client = client, .native = kPal, .dblAspectRatio = 16.0 / 9});
}
} // namespace

TEST(VideoPlacement, EachModePlacesThePictureWhereverTheClientRectangleLies)
{
    const struct
    {
        const wchar_t* pszMode;
        SIZE client;
        // The part of the frame that stays visible, in frame pixels. For StretchAuto in 800 by
        // 600, the picture is 1066 wide and loses 133 on each side, and 720 * 133 / 1066 cuts 89
        // pixels from the frame's left and right.
        Edges source;
        // The visible part of the picture, clipped to the client rectangle and given relative to
        // its corner.
        RECT target;
        // The whole picture before clipping, so it may reach outside the client rectangle: (800 -
        // 1066) / 2 = -133. At 719 by 575 the centring offset of half a pixel becomes 0, and the
        // source stays whole.
        RECT picture;
        // False where the mode may distort the picture. SourceSizeFlexibleFreeAr turns it off only
        // in the case where the width had to shrink: 720 to 360, with the height kept at 576.
        bool bKeep;
    } cases[] = {
        {Mode::Stretch, {800, 600}, kWholeFrame, {0, 0, 800, 600}, {0, 0, 800, 600}, true},
        {L"Unheard.Of", {800, 600}, kWholeFrame, {0, 0, 800, 600}, {0, 0, 800, 600}, true},
        {Mode::StretchFreeAr, {800, 600}, kWholeFrame, {0, 0, 800, 600}, {0, 0, 800, 600}, false},
        {Mode::StretchNonlinear, {800, 600}, kWholeFrame, {0, 0, 800, 600}, {0, 0, 800, 600}, false},
        {Mode::StretchAuto, {800, 600}, {89, 0, 631, 576}, {0, 0, 800, 600}, {-133, 0, 933, 600}, true},
        {Mode::StretchAuto, {1440, 410}, {0, 142, 720, 434}, {0, 0, 1440, 410}, {0, -200, 1440, 610}, true},
        {Mode::SourceSize, {800, 600}, kWholeFrame, {40, 12, 760, 588}, {40, 12, 760, 588}, true},
        {Mode::SourceSize, {320, 600}, {200, 0, 520, 576}, {0, 12, 320, 588}, {-200, 12, 520, 588}, true},
        {Mode::SourceSize, {719, 575}, kWholeFrame, {0, 0, 719, 575}, {0, 0, 720, 576}, true},
        {Mode::SourceSizeFlexible, {800, 600}, kWholeFrame, {40, 12, 760, 588}, {40, 12, 760, 588}, true},
        {Mode::SourceSizeFlexible, {360, 302}, kWholeFrame, {0, 50, 360, 252}, {0, 50, 360, 252}, true},
        {Mode::SourceSizeFlexibleFreeAr, {800, 600}, kWholeFrame, {40, 12, 760, 588}, {40, 12, 760, 588}, true},
        {Mode::SourceSizeFlexibleFreeAr, {360, 600}, kWholeFrame, {0, 12, 360, 588}, {0, 12, 360, 588}, false},
    };
    for (const auto& c : cases)
    {
        for (const POINT origin : {POINT{0, 0}, POINT{300, 50}})
        {
            SCOPED_TRACE(testing::Message() << c.pszMode << " in " << c.client.cx << " at " << origin.x);
            const Placement placement = PlaceWidePal(c.pszMode, RectAt(origin.x, origin.y, c.client.cx, c.client.cy));
            EXPECT_EQ(c.source, EdgesOf(placement.source));
            EXPECT_EQ(EdgesOf(c.target), EdgesOf(Moved(placement.target, -origin.x, -origin.y)));
            EXPECT_EQ(EdgesOf(c.picture), EdgesOf(Moved(placement.picture, -origin.x, -origin.y)));
            // The offset is compared without being moved back, because it is relative to the
            // client rectangle and must not change with the origin.
            EXPECT_EQ(c.picture.left, placement.offset.x);
            EXPECT_EQ(c.picture.top, placement.offset.y);
            EXPECT_EQ(c.bKeep, placement.keepAspectRatio);
        }
    }
}

TEST(VideoPlacement, FreeModeUsesTheHostsAreasAndLeavesTheAspectModeAlone)
{
    PlacementRequest request{.mode = Mode::Free, .client = {10, 10, 810, 610}, .native = kPal};
    // Both areas are still empty here, which stands for the whole frame and the whole client
    // rectangle.
    EXPECT_EQ(kWholeFrame, EdgesOf(ComputePlacement(request).source));
    EXPECT_EQ(EdgesOf(request.client), EdgesOf(ComputePlacement(request).target));

    request.croppingArea = {1, 2, 3, 4};
    request.targetArea = {50, 60, 70, 80};
    const Placement placement = ComputePlacement(request);
    EXPECT_EQ((Edges{1, 2, 3, 4}), EdgesOf(placement.source));
    EXPECT_EQ((Edges{50, 60, 70, 80}), EdgesOf(placement.target));
    // No value is different from false: it tells the caller to keep the aspect setting it has.
    EXPECT_FALSE(placement.keepAspectRatio.has_value());
}

TEST(VideoOutputRects, BandsCoverWhatThePictureLeaves)
{
    const auto bands = [](RECT picture) {
        std::vector<Edges> edges;
        for (const RECT& band : UncoveredBands({0, 0, 800, 600}, picture))
            edges.push_back(EdgesOf(band));
        return edges;
    };
    // A picture that overflows the client rectangle leaves no bands, rather than bands of negative
    // width.
    EXPECT_THAT(bands({-133, 0, 933, 600}), ElementsAre());
    EXPECT_THAT(bands({100, 0, 700, 600}), ElementsAre(Edges{0, 0, 100, 600}, Edges{700, 0, 800, 600}));
    EXPECT_THAT(bands({0, 75, 800, 500}), ElementsAre(Edges{0, 0, 800, 75}, Edges{0, 500, 800, 600}));
}

TEST(VideoOutputRects, TargetIsWidenedToTheClientsShape)
{
    // The centre stays put and one side grows: 800 by 450 needs a height of 600 for 4:3, and
    // below, 200 by 200 needs a width of 400 for 2:1. A rectangle without width comes back
    // unchanged.
    EXPECT_EQ((Edges{0, 0, 800, 600}), EdgesOf(WidenToClientShape({0, 75, 800, 525}, {800, 600})));
    EXPECT_EQ((Edges{200, 100, 600, 300}), EdgesOf(WidenToClientShape({300, 100, 500, 300}, {800, 400})));
    EXPECT_EQ((Edges{5, 5, 5, 9}), EdgesOf(WidenToClientShape({5, 5, 5, 9}, {800, 400})));
}

TEST(VideoOutputRects, MixerInsetsAWholeFrameAndOverdrawsACroppedOne)
{
    const auto near5 = DoubleNear(1e-5);
    // The result is relative to the client rectangle, not to the window: (140 - 100) / 800 = 0.05
    // and 30 / 600 = 0.05.
    EXPECT_THAT(EdgesOf(ComputeMixerOutputRect({100, 0, 900, 600}, {0, 0, 720, 576}, {140, 30, 860, 570}, kPal)),
                Pointwise(near5, Edges{0.05, 0.05, 0.95, 0.95}));
    EXPECT_THAT(EdgesOf(ComputeMixerOutputRect({0, 0, 800, 600}, {80, 0, 640, 576}, {0, 0, 800, 600}, kPal)),
                Pointwise(near5, Edges{-0.1, 0, 1.1, 1}));
    // The Free mode's target area need not be centred.
    EXPECT_THAT(EdgesOf(ComputeMixerOutputRect({0, 0, 800, 600}, {0, 0, 720, 576}, {0, 150, 400, 600}, kPal)),
                Pointwise(near5, Edges{0, 0.25, 0.5, 1}));
}

TEST(PackedDib, SizeCountsPaddingMasksAndPalette)
{
    const auto sizeOf = [](LONG width, LONG height, WORD bits, DWORD compression, DWORD colours = 0) {
        // The fixed 1000 is the header's own image size. It must show up only for the FOURCC
        // format, whose size cannot be computed from width and bits.
        return PackedDibSize({40, width, height, 1, bits, compression, 1000, 0, 0, colours, 0});
    };
    EXPECT_EQ(40u + 320 * 240 * 4, sizeOf(320, 240, 32, BI_RGB));
    EXPECT_EQ(40u + 320 * 240 * 4, sizeOf(320, -240, 32, BI_RGB));
    // Rows are padded to four bytes: 5 * 3 = 15 becomes 16. In the 16-bit case 10 becomes 12, and
    // BI_BITFIELDS adds three masks of four bytes.
    EXPECT_EQ(40u + 16 * 3, sizeOf(5, 3, 24, BI_RGB));
    EXPECT_EQ(40u + 12 + 12 * 3, sizeOf(5, 3, 16, BI_BITFIELDS));
    // A colour count of 0 at 8 bits means the full palette, 256 * 4 = 1024 bytes; a count of 10
    // takes 40.
    EXPECT_EQ(40u + 1024 + 8 * 3, sizeOf(5, 3, 8, BI_RGB));
    EXPECT_EQ(40u + 40 + 8 * 3, sizeOf(5, 3, 8, BI_RGB, 10));
    EXPECT_EQ(40u + 1000, sizeOf(5, 3, 16, MAKEFOURCC('Y', 'U', 'Y', '2')));

    // 65536 * 65536 * 4 is 2^34 and does not fit 32 bits. The next case exceeds even 64 bits, and
    // its height of LONG_MIN cannot be negated as a LONG.
    EXPECT_EQ(std::nullopt, sizeOf(65536, 65536, 32, BI_RGB));
    EXPECT_EQ(std::nullopt, sizeOf(LONG_MAX, LONG_MIN, 65535, BI_RGB));
    EXPECT_EQ(std::nullopt, sizeOf(-1, 1, 32, BI_RGB));
}
