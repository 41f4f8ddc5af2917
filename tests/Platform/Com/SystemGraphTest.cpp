// What the other tests take for granted of the system: a bare graph is heard and seen.

#include "Platform/Com/DirectShow.h"
#include "Support/Evr.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/Sound.h"
#include "Support/TestWindow.h"
#include "Support/Wait.h"

using namespace Support;

namespace
{
void PlayToEnd(IGraphBuilder* pGraph)
{
    ASSERT_OK(CComQIPtr<IMediaControl>(pGraph)->Run());
    long code = 0;
    EXPECT_OK(CComQIPtr<IMediaEvent>(pGraph)->WaitForCompletion(kTimeout.count(), &code));
    EXPECT_EQ(EC_COMPLETE, code);
}
} // namespace

TEST(SystemGraph, PlaysTheToneThatFfmpegDecodes)
{
    CComPtr<IGraphBuilder> pGraph;
    ASSERT_OK(pGraph.CoCreateInstance(CLSID_FilterGraph));
    ASSERT_OK(pGraph->RenderFile(MediaFile(L"tone.wav").c_str(), nullptr));
    PlayToEnd(pGraph);

    // The recording drops samples under load, which only lowers the level.
    EXPECT_THAT(ToneLevel(RecordedSound(), 440), testing::AllOf(testing::Gt(0.2), testing::Lt(0.6)));
    EXPECT_LT(ToneLevel(RecordedSound(), 1000), 0.05);
    EXPECT_EQ(2u * 44100 * 4, RunFfmpeg(MediaFile(L"tone.wav"), "-f s16le").size());
}

TEST(SystemGraphOnEvr, ShowsAClip)
{
    QV_REQUIRE_EVR();
    const TestWindow window;
    CComPtr<IGraphBuilder> pGraph;
    CComPtr<IBaseFilter> pEvr;
    ASSERT_OK(pGraph.CoCreateInstance(CLSID_FilterGraph));
    ASSERT_OK(pEvr.CoCreateInstance(CLSID_EnhancedVideoRenderer));
    ASSERT_OK(pGraph->AddFilter(pEvr, L"EVR"));

    CComPtr<IMFVideoDisplayControl> pDisplay;
    ASSERT_OK(CComQIPtr<IMFGetService>(pEvr)->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pDisplay)));
    ASSERT_OK(pDisplay->SetVideoWindow(window.Handle()));
    RECT area = window.ClientRect();
    ASSERT_OK(pDisplay->SetVideoPosition(nullptr, &area));
    ASSERT_OK(pGraph->RenderFile(MediaFile(L"silent.mp4").c_str(), nullptr));

    PlayToEnd(pGraph);
    EXPECT_TRUE(window.WaitForPixel(80, 120, kRed));
    EXPECT_TRUE(window.WaitForPixel(240, 120, kBlue));
    EXPECT_OK(CComQIPtr<IMediaControl>(pGraph)->Stop());
}

namespace
{
// Test windows take turns in the places of the screen after the first, and share the first only where there is no
// other.
TEST(TestWindowPlaces, AreThoseAfterTheFirstOrTheOnlyOne)
{
    const struct
    {
        SIZE screen;
        std::vector<int> tried; // From the first try on.
        POINT lastOrigin;
    } kCases[] = {
        {{1920, 1080}, {1, 2, 3, 4, 5, 1}, {640, 0}},
        {{1280, 480}, {1, 1}, {640, 0}},
        {{640, 480}, {0, 0}, {0, 0}},
        {{320, 200}, {0, 0}, {0, 0}},
        {{0, 0}, {0}, {0, 0}},
    };
    for (const auto& test : kCases)
    {
        const ScreenPlaces places(test.screen);
        std::vector<int> tried;
        for (int place = 0; tried.size() < test.tried.size();)
            tried.push_back(place = places.Next(place));
        EXPECT_EQ(test.tried, tried) << test.screen.cx << "x" << test.screen.cy;
        const POINT origin = places.Origin(tried.back());
        EXPECT_EQ(test.lastOrigin.x, origin.x);
        EXPECT_EQ(test.lastOrigin.y, origin.y);
    }
}
} // namespace
