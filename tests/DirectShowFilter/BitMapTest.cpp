/*
 * Checks the picture planes used for logos: how a view on foreign memory is addressed, resized and
 * refused beyond its limits, and how a bitmap collects planes by component and copies them.
 * Resizing gives the plane memory of its own; until then it works on the caller's array, which has
 * to outlive it.
 */
#include "DirectShowFilter/KyLogo/BitMap.h"
#include "Support/Expect.h"

namespace
{
std::vector<int> Row(const IBitMapPlane& plane, int y)
{
    std::vector<int> row;
    for (int x = 0; x < plane.GetWidth(); ++x)
        row.push_back(plane.View().At(x, y));
    return row;
}

CComPtr<IBitMapPlane> ViewOn(std::span<BYTE> data, int width, int height, int stride, int step, int offset, PlaneId id)
{
    const CComPtr<IBitMapPlane> pPlane = new CBitMapPlane;
    pPlane->Attach(data.data(), width, height, stride, step, offset, id);
    return pPlane;
}
} // namespace

TEST(BitMapPlane, ResizingAViewInterpolatesIntoACompactPlane)
{
    BYTE bgr[] = {9, 9, 0, 9, 9, 64, 9, 9, 128, 9, 9, 192};
    // Red is every third byte from index 2: 0, 64, 128, 192. Eight samples over 4 pixels advance
    // by (4 - 1) / 8 of a pixel, or 24 in value, so the last is 7 * 24 = 168.
    const auto pRed = ViewOn(bgr, 4, 1, 12, 3, 2, PlaneRed);
    pRed->Resize(8, 8);
    EXPECT_THAT(Row(*pRed, 7), testing::ElementsAre(0, 24, 48, 72, 96, 120, 144, 168));
    EXPECT_EQ(1, pRed->GetPixelStep());
    EXPECT_EQ(0, pRed->GetOffset());
    EXPECT_EQ(PlaneRed, pRed->GetId());
}

TEST(BitMapPlane, AStrongReductionHalvesOnceFirst)
{
    // Halving gives 0, 30, 60, ... 210, in which the second of two samples lies at 3.5.
    std::vector<BYTE> ramp(2 * 16);
    std::ranges::generate(ramp, [x = 0]() mutable { return x++ % 16 * 16; });
    const auto pPlane = ViewOn(ramp, 16, 2, 16, 1, 0, PlaneY);
    // Going straight from 16 to 2 would put the second sample at 7.5 and give 120 instead of 105.
    pPlane->Resize(2, 1);
    EXPECT_THAT(Row(*pPlane, 0), testing::ElementsAre(0, 105));
}

TEST(BitMapPlane, IgnoresWhatIsOutsideItsLimits)
{
    BYTE data[4] = {};
    // Attaching reads no pixels, so four bytes are enough for these sizes. A refused view keeps
    // PlaneNone.
    EXPECT_EQ(PlaneY, ViewOn(data, 4096, 1, -16384, 4, 3, PlaneY)->GetId());
    EXPECT_EQ(PlaneNone, ViewOn(data, 4097, 1, 1, 1, 0, PlaneY)->GetId());
    EXPECT_EQ(PlaneNone, ViewOn(data, 1, 1, 16385, 1, 0, PlaneY)->GetId());
    EXPECT_EQ(PlaneNone, ViewOn(data, 1, 1, 1, 5, 0, PlaneY)->GetId());

    const auto pPlane = ViewOn(data, 2, 2, 2, 1, 0, PlaneY);
    pPlane->Resize(0, 4);
    EXPECT_EQ(data, pPlane->GetData());
}

TEST(BitMap, KeepsOnePlaneForEachComponentAndCopiesThemCompactly)
{
    BYTE data[] = {1, 2, 3, 4};
    const CComPtr<IBitMap> pBitmap = new CBitMap;
    pBitmap->AddPlane(ViewOn(data, 1, 1, 4, 1, 0, PlaneAlpha));
    pBitmap->AddPlane(ViewOn(data, 1, 1, 4, 1, 0, PlaneY));
    // Takes the place of the first Y plane, so the count stays at 2. Its pixels are the bytes at 1
    // and 3, the values 2 and 4.
    pBitmap->AddPlane(ViewOn(data, 2, 1, 4, 2, 1, PlaneY));

    CComPtr<IBitMap> pCopy;
    ASSERT_OK(CopyBitMap(pBitmap, &pCopy));
    std::ranges::fill(data, 0);
    EXPECT_EQ(2, pCopy->GetPlaneCount());
    EXPECT_EQ(PlaneNone, pCopy->GetPlaneId(2));

    CComPtr<IBitMapPlane> pPlane;
    ASSERT_OK(pCopy->GetPlane(2, &pPlane));
    EXPECT_FALSE(pPlane);
    ASSERT_OK(pCopy->GetPlane(0, &pPlane));
    EXPECT_THAT(Row(*pPlane, 0), testing::ElementsAre(2, 4));
    // The bitmap has a Y plane, so the refusal is due to the pointer, which still holds one.
    // Taking the address of p avoids the assertion in CComPtr's operator&.
    EXPECT_HR(E_INVALIDARG, pCopy->FindPlane(PlaneY, &pPlane.p));
}
