/*
 * Pins down the plain functions that decide which playback speeds are possible, which count as
 * smooth and which one a scan uses. They work on values alone, so no graph is needed.
 */
#include "ContentHandlerBase/Engine/SpeedRules.h"

#include <gtest/gtest.h>

TEST(SpeedRules, DependOnWhatTheGraphHolds)
{
    constexpr GraphSpeedLimits kSilent{};
    constexpr GraphSpeedLimits kAudio{.bRendersAudio = true};
    constexpr GraphSpeedLimits kAudioBothWays{.bRendersAudio = true, .bCanPlayBackwards = true};
    constexpr GraphSpeedLimits kOwnSeeking{.bSourceSeeksItself = true, .bCanPlayBackwards = true};
    // Without audio only 1.0 is possible. Audio allows 0.5 to 2, and backwards just -1. A source
    // that seeks itself allows 0.125 to 60 in both directions. Other speeds move to the nearest
    // limit: 4.0 with audio becomes 2.0, and -1.0 becomes 0.5 where backwards is impossible. Zero
    // lies equally far from both directions and goes forward, to 0.125.
    const struct
    {
        GraphSpeedLimits limits;
        double dblSpeed;
        bool bCanPlay;
        double dblNearest;
    } cases[] = {
        {kSilent, 1.0, true, 1.0},        {kSilent, 1.5, false, 1.0},        {kSilent, -1.0, false, 1.0},
        {kAudio, 1.5, true, 1.5},         {kAudio, 4.0, false, 2.0},         {kAudio, 0.25, false, 0.5},
        {kAudio, -1.0, false, 0.5},       {kAudioBothWays, -1, true, -1.0},  {kAudioBothWays, -2.0, false, -1.0},
        {kOwnSeeking, 60.0, true, 60.0},  {kOwnSeeking, 61.0, false, 60.0},  {kOwnSeeking, 0.125, true, 0.125},
        {kOwnSeeking, 0.0, false, 0.125}, {kOwnSeeking, -60.0, true, -60.0}, {kOwnSeeking, -0.1, false, -0.125},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(c.bCanPlay, CanPlayAtSpeed(c.dblSpeed, c.limits));
        EXPECT_EQ(c.dblNearest, NearestSpeed(c.dblSpeed, c.limits));
    }
}

TEST(SpeedRules, OnlyNormalSpeedIsSmoothWithoutTimeStretch)
{
    // Being off by 0.00005 still counts as normal speed.
    EXPECT_TRUE(IsSmoothSpeed(1.00005, false));
    EXPECT_FALSE(IsSmoothSpeed(1.5, false));
    EXPECT_TRUE(IsSmoothSpeed(0.5, true) && IsSmoothSpeed(2.0, true));
    EXPECT_FALSE(IsSmoothSpeed(2.1, true));
}

TEST(SpeedRules, ScanningNeedsASpeedThatWouldBeAChange)
{
    using enum ScanDirection;
    EXPECT_EQ(8.0, SpeedToScanAt(Forward, {2, 8}, 2.0));
    EXPECT_EQ(2.0, SpeedToScanAt(Forward, {2, 8}, 1.0));
    EXPECT_EQ(4.0, SpeedToScanAt(Forward, {4, 4}, 0.0));
    EXPECT_EQ(std::nullopt, SpeedToScanAt(Forward, {4, 4}, 1.0));
    EXPECT_EQ(-4.0, SpeedToScanAt(Backward, {-4, -4}, 1.0));
    // Both speeds on offer run forward, so there is none to scan backward at.
    EXPECT_EQ(std::nullopt, SpeedToScanAt(Backward, {0.5, 0.5}, 1.0));
}
