/*
 * Checks with worked cases how a frame's size and pixel ratio become a surface size, and where a
 * picture is placed within an area.
 */
#include "Presentation/VideoGeometry.h"

#include "Platform/Com/DirectShow.h"

#include <gmock/gmock.h>

TEST(VideoGeometry, ShapesTheHostsSurface)
{
    // The last two numbers are the pixel ratio: 720 * 16 / 15 = 768 square pixels by 576, which
    // fits 1280 x 720 as 960 x 720. A surface stretched to 1280 x 720 gets the ratio 768:1024
    // instead, which keeps the picture at 4:3.
    constexpr FrameGeometry kPal{720, 576, 16, 15};
    const struct
    {
        FrameGeometry native;
        DWORD mode;
        SIZE reference;
        std::optional<FrameGeometry> expected;
    } cases[] = {
        {kPal, MFVideoARMode_None, {1280, 720}, FrameGeometry{1280, 720, 768, 1024}},
        {kPal, MFVideoARMode_NonLinearStretch, {1280, 720}, FrameGeometry{1280, 720, 768, 1024}},
        {kPal, MFVideoARMode_None, {0, 0}, FrameGeometry{720, 576}},
        {kPal, MFVideoARMode_PreservePicture, {1280, 720}, FrameGeometry{960, 720}},
        {kPal, MFVideoARMode_PreservePicture, {1280, 0}, FrameGeometry{768, 576}},
        {{720, 480, 8, 9}, 3, {0, 0}, FrameGeometry{720, 540}},
        {{1920, 1080}, MFVideoARMode_PreservePicture, {800, 600}, FrameGeometry{800, 450}},
        {{640, 480}, MFVideoARMode_PreservePicture, {1920, 1080}, FrameGeometry{1440, 1080}},
        {kPal, MFVideoARMode_PreservePixel, {1280, 720}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, SurfaceGeometry(c.native, c.mode, c.reference)) << "case " << &c - cases;
}

TEST(VideoGeometry, LetterboxCentresThePictureOrFillsTheAreaWithoutARatio)
{
    // At a height of 1080, 4:3 is 1440 wide, which leaves 240 on each side.
    EXPECT_THAT(Letterbox({1920, 1080}, 4, 3), testing::FieldsAre(240, 0, 1680, 1080));
    EXPECT_THAT(Letterbox({640, 480}, 0, 3), testing::FieldsAre(0, 0, 640, 480));
}
