/*
 * Checks rules for framerates, renderer order, decoder flags and rendering modes by plain function
 * calls, without a graph, window or renderer. The tests share no state and can run in any order.
 * Expected values are compared exactly, and lists in order.
 */
#include "ContentHandlerBase/Engine/Video/Chain/Framerates.h"
#include "ContentHandlerBase/Engine/Video/Chain/VideoChain.h"
#include "ContentHandlerBase/Engine/Video/Position/RenderingModes.h"
#include "ContentHandlerBase/Engine/Video/Renderers/RendererOrder.h"
#include "Support/Expect.h"

using testing::ElementsAre;
using testing::StrEq;

TEST(ForcedFramerate, IsAWholeFractionOfTheRefreshRate)
{
    // The result is the largest whole fraction of the refresh rate not above the wanted rate: 60 /
    // 2 = 30 exceeds 25, so 60 / 3 = 20.
    EXPECT_EQ(20.0, FramerateForRefreshRate(25, 60));
    EXPECT_EQ(30.0, FramerateForRefreshRate(30, 60));
    // 60 itself is just above 59.94, so the rate halves.
    EXPECT_EQ(30.0, FramerateForRefreshRate(59.94, 60));
    EXPECT_EQ(60.0, FramerateForRefreshRate(100, 60));
    EXPECT_EQ(25.0, FramerateForRefreshRate(30, 50));
    // A refresh rate of 1 leaves the wanted rate as it is.
    EXPECT_EQ(24.0, FramerateForRefreshRate(24, 1));
    EXPECT_EQ(29.97, UnadaptedFramerate(1.0));
    EXPECT_EQ(1.5, UnadaptedFramerate(1.5));
}

TEST(ForcedFramerate, BroadcastRatesGetTheirExactDurations)
{
    // Durations are in units of 100 ns: 10,000,000 / 25 = 400000. Rates near a broadcast rate snap
    // to it: 29.961 gets 1001/30000 s, cut to 333666, where plain division would give about
    // 333767. Rate 0 gets 333667.
    const std::pair<double, std::int64_t> cases[] = {
        {25, 400000}, {30, 333333}, {29.97, 333666}, {29.961, 333666}, {59.94, 166833}, {23.976, 417083}, {0, 333667}};
    for (const auto& [rate, duration] : cases)
        EXPECT_EQ(duration, FrameDuration(rate)) << rate;
}

TEST(RendererOrder, FollowsTheSelectionTheCallbacksAndTheSystem)
{
    using enum RendererAttempt;
    using Selected = EVideoRenderer;
    // Fields not named keep their defaults. A selected renderer moves to the front, and Evr before
    // Vista is tried only if selected. Required mixing drops the Plain attempts, callbacks leave
    // only Renderless ones, and an unknown selection gives none.
    const std::pair<RendererSituation, std::vector<RendererAttempt>> cases[] = {
        {{}, {Evr, Vmr9, Vmr9Plain, Vmr7, Vmr7Plain}},
        {{.bVistaOrLater = false}, {Vmr9, Vmr9Plain, Vmr7, Vmr7Plain}},
        {{.eSelected = Selected::Evr, .bMixingRequired = true, .bVistaOrLater = false}, {Evr, Vmr9, Vmr7}},
        {{.eSelected = Selected::Vmr9}, {Vmr9, Evr, Vmr9Plain, Vmr7, Vmr7Plain}},
        {{.eSelected = Selected::Vmr7}, {Vmr7, Evr, Vmr9, Vmr7Plain, Vmr9Plain}},
        {{.bHasSurfaceCallback = true}, {EvrRenderless, Vmr9Renderless}},
        {{.bHas3DRenderingCallback = true}, {Vmr9Renderless}},
        {{.eSelected = Selected::Evr, .bHas3DRenderingCallback = true}, {EvrRenderless, Vmr9Renderless}},
        {{.eSelected = Selected::Vmr9, .bHasSurfaceCallback = true}, {Vmr9Renderless, EvrRenderless}},
        {{.eSelected = Selected::Vmr7, .bSurfaceTarget = true, .bHasSurfaceCallback = true}, {}},
        {{.eSelected = static_cast<Selected>(9)}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, ListRendererAttempts(c.first)) << "case " << &c - cases;
}

TEST(DecoderFlags, FollowFromTheHandlersFlagsAndTheSettings)
{
    EXPECT_EQ(0x3, ToDecoderFlags(0, true, true));
    // Flag 0x10 keeps the first setting from adding its bit.
    EXPECT_EQ(0x0, ToDecoderFlags(0x10, true, false));
    EXPECT_EQ(0x18, ToDecoderFlags(0x821, false, false));
    EXPECT_EQ(0xC4, ToDecoderFlags(0x3040, false, false));
    // None of these handler flags reaches the decoder.
    EXPECT_EQ(0x0, ToDecoderFlags(0x458F, false, false));
}

TEST(RenderingModes, SurfaceOutputOffersFewer)
{
    namespace Mode = QVPC::RenderingMode;
    // The third mode differs: StretchNonlinear here, StretchFreeAr for Evr below.
    EXPECT_THAT(OfferedRenderingModes(true, EVideoRenderer::Vmr9, true),
                ElementsAre(StrEq(Mode::Free), StrEq(Mode::Stretch), StrEq(Mode::StretchNonlinear)));
    EXPECT_THAT(OfferedRenderingModes(true, EVideoRenderer::Evr, false),
                ElementsAre(StrEq(Mode::Free), StrEq(Mode::Stretch), StrEq(Mode::StretchFreeAr)));
}
