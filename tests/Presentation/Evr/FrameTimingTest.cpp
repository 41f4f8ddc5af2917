#include "Presentation/Evr/FrameTiming.h"

#include "Support/Expect.h"

#include <cfloat>

TEST(FrameTiming, WaitsForEarlyFramesOnly)
{
    constexpr LONGLONG kFrame = 400'000;
    constexpr LONGLONG kNow = 50'000'000;
    const struct
    {
        LONGLONG lead;
        float rate;
        DWORD windowedWait;
        DWORD surfaceWait;
    } cases[] = {
        {-1'000'000, 1.0f, 0, 0},
        {300'000, 1.0f, 0, 0},
        {300'001, 1.0f, 1, 20}, // A wait of 0 would spin for as
                                // long as the clock stands.
        {500'000, 1.0f, 20, 40},
        {500'000, 0.5f, 40, 80},
        {1'000'000, 2.0f, 35, 45},
        {-1'000'000, -1.0f, 70, 90},
        {1'000'000, -1.0f, 0, 0},
        {1'000'000, 0.0f, 70, 90},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.lead << " at " << c.rate);
        EXPECT_EQ(c.windowedWait, WindowedFrameWait({kNow + c.lead, kNow}, kFrame, c.rate));
        EXPECT_EQ(c.surfaceWait, SurfaceFrameWait({kNow + c.lead, kNow}, kFrame, c.rate));
    }
}

TEST(FrameTiming, DisplayLimitsTheRateInBothDirections)
{
    EXPECT_EQ(2.0f, FastestRate({30000, 1001}, 60));
    EXPECT_EQ(FLT_MAX, FastestRate({25, 1}, 0));
    EXPECT_EQ(FLT_MAX, FastestRate({0, 1}, 60));

    float nearest = 0;
    EXPECT_HR(MF_E_UNSUPPORTED_RATE, CheckRate(-3.0f, 2.0f, &nearest));
    EXPECT_EQ(-2.0f, nearest);
    EXPECT_OK(CheckRate(2.0f, 2.0f, &nearest));
    EXPECT_EQ(2.0f, nearest);
}
