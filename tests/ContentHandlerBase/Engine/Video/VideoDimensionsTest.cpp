/*
 * Tests how the size and the proportions of the video are worked out from the frame size and the
 * preferred ratio that the renderer reports, and from the ratio that a decoder may force. A single
 * fake filter answers as both renderer and decoder. The dimensions reach it through the interface
 * cache, which each test fills by hand through its filters or a single interface. When a question
 * fails, the results still get defined values: 0 for sizes and 1 for ratios.
 */
#include "ContentHandlerBase/Engine/Video/Position/VideoDimensions.h"

#include "Outside/VideoPostProcessing.h"
#include "Support/BasicVideo.h"
#include "Support/Expect.h"
#include "Support/RecordingFilter.h"

using namespace Support;

namespace
{
// Shows a PAL frame at 16:9, and has a decoder's say in that.
class CAnamorphicGraph : public WithInterfaces<CRecordingFilter, IBasicVideo2, IZoltAspectRatioCtrl>
{
public:
    long forcedY = 3;

    STDMETHODIMP GetVideoSize(LONG* pWidth, LONG* pHeight) override
    {
        *pWidth = 720;
        return ReturnValue(pHeight, 576);
    }
    STDMETHODIMP GetPreferredAspectRatio(LONG* pX, LONG* pY) override
    {
        *pX = 16;
        return ReturnValue(pY, 9);
    }

    STDMETHODIMP GetForcedAspectRatio(long* pX, long* pY) override
    {
        *pX = 4;
        return ReturnValue(pY, forcedY);
    }

    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved5)
    UNUSED_METHOD(GetCurrentImage, LONG*, LONG*)
    UNUSED_BASIC_VIDEO_METHODS
};

class VideoDimensions : public testing::Test
{
protected:
    VideoDimensions()
    {
        // The graph's interfaces come from the same fake filter, so a question wrongly put to the
        // graph would be answered too; the last test depends on that.
        m_host.getGraphInterface = [this](REFIID iid, void** ppv) { return m_pGraph->QueryInterface(iid, ppv); };
    }

    const CComPtr<CAnamorphicGraph> m_pGraph = new CAnamorphicGraph;
    CQVPCGraphSettings m_settings;
    // Has no graph to search, so it knows just what a test puts into it.
    CFilterInterfaceCache m_cache{[](IGraphBuilder**) { return E_POINTER; }};
    std::recursive_mutex m_lock;
    CEngineGraph m_engineGraph;
    // Built from the members above it, and m_dimensions from this one, so the order of declaration
    // has to stay.
    VideoHost m_host{m_settings, m_cache, m_lock, m_engineGraph, {}, {}, {}, {}, {}};
    const CVideoDimensions m_dimensions{m_host};
};
} // namespace

TEST_F(VideoDimensions, AnamorphicVideoIsWiderThanItsFrame)
{
    m_cache.SetFilters({m_pGraph});
    long width = 0;
    long height = 0;
    ASSERT_OK(m_dimensions.GetNativeVideoResolution(&width, &height));
    // The height is kept and the width follows the preferred ratio: 576 * 16 / 9 = 1024.
    EXPECT_EQ(std::pair(1024L, 576L), std::pair(width, height));
    ASSERT_OK(m_dimensions.GetVideoResolution(&width, &height));
    EXPECT_EQ(std::pair(720L, 576L), std::pair(width, height));

    double ratio = 0;
    ASSERT_OK(m_dimensions.GetAspectRatio(&ratio));
    // The shown width over the frame's width, 1024 / 720 = 64 / 45, which is the shape of one
    // pixel.
    EXPECT_DOUBLE_EQ(64.0 / 45, ratio);
    ASSERT_OK(m_dimensions.GetVideoAspectRatio(&ratio));
    EXPECT_DOUBLE_EQ(16.0 / 9, ratio);

    m_pGraph->Hide<IBasicVideo2>();
    // The cache may still hold the interface found earlier, so it is emptied before the filter is
    // searched again.
    m_cache.Clear();
    m_cache.SetFilters({m_pGraph});
    EXPECT_FAILS(m_dimensions.GetNativeVideoResolution(&width, &height));
    EXPECT_EQ(std::pair(0L, 0L), std::pair(width, height));
    EXPECT_FAILS(m_dimensions.GetVideoAspectRatio(&ratio));
    EXPECT_EQ(1.0, ratio);
}

TEST_F(VideoDimensions, ForcedRatioIsOneUnlessADecoderGivesAUsableOne)
{
    CComVariant ratio;
    EXPECT_FAILS(m_dimensions.GetForcedAspectRatio(&ratio));
    EXPECT_EQ(CComVariant(1.0), ratio);

    m_cache.SetInterface<IZoltAspectRatioCtrl>(m_pGraph);
    EXPECT_HR(S_OK, m_dimensions.GetForcedAspectRatio(&ratio));
    EXPECT_EQ(CComVariant(4.0 / 3), ratio);
    // A height of zero cannot be divided by, so the ratio falls back to 1 and the call still
    // succeeds.
    m_pGraph->forcedY = 0;
    EXPECT_HR(S_OK, m_dimensions.GetForcedAspectRatio(&ratio));
    EXPECT_EQ(CComVariant(1.0), ratio);
}

// The renderer's own interface is asked, found through the interface cache, never the graph's, which hands the question
// on under the lock that a stop holds.
TEST_F(VideoDimensions, AsksTheRendererNotTheGraph)
{
    long width = 0;
    long height = 0;
    // Fails with an empty cache, although the graph's interface could have answered.
    EXPECT_FAILS(m_dimensions.GetNativeVideoResolution(&width, &height));

    m_cache.SetInterface<IBasicVideo2>(m_pGraph);
    // From here on a query for the interface fails, so the answers below can come from the cached
    // pointer alone.
    m_pGraph->Hide<IBasicVideo2>();
    ASSERT_OK(m_dimensions.GetNativeVideoResolution(&width, &height));
    EXPECT_EQ(std::pair(1024L, 576L), std::pair(width, height));
    double ratio = 0;
    ASSERT_OK(m_dimensions.GetVideoAspectRatio(&ratio));
    EXPECT_DOUBLE_EQ(16.0 / 9, ratio);
}
