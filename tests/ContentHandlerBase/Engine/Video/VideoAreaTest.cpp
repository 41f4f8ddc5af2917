#include "Support/HoldingVideoRenderer.h"
#include "Support/Wait.h"
#include "VideoFixture.h"

#include <algorithm>
#include <array>
#include <functional>

using namespace Support;

namespace
{
class VideoWindowArea : public VideoFixture
{
};

// A question of the host's whose answer goes into the first places of the array.
using Question = std::function<HRESULT(CTestHandler&, std::array<double, 4>&)>;

Question AskingSize(HRESULT (STDMETHODCALLTYPE CEngineVideo::*method)(long*, long*))
{
    return [method](CTestHandler& handler, std::array<double, 4>& answer) {
        long width = 0;
        long height = 0;
        const HRESULT hr = (handler.*method)(&width, &height);
        answer = {double(width), double(height)};
        return hr;
    };
}

Question AskingRatio(HRESULT (STDMETHODCALLTYPE CEngineVideo::*method)(double*))
{
    return [method](CTestHandler& handler, std::array<double, 4>& answer) { return (handler.*method)(&answer[0]); };
}
} // namespace

// The host's questions of the video's size and proportions, and the cropping area, whose default is the video's frame,
// are asked of the renderer. A renderer that waits for its first picture keeps such a question until the graph stops:
// a stop, which needs the setup lock, goes on beside it, and the question is answered once the renderer lets go.
TEST_F(VideoWindowArea, SizeQuestionsKeptByTheRendererLetAStopEnd)
{
    const struct
    {
        const char* pszName;
        Question ask;
        std::array<double, 4> expected;
    } cases[] = {
        {"GetCroppingArea",
         [](CTestHandler& handler, std::array<double, 4>& answer) {
             std::array<long, 4> area{};
             const HRESULT hr = handler.GetCroppingArea(&area[0], &area[1], &area[2], &area[3]);
             std::ranges::copy(area, answer.begin());
             return hr;
         },
         {0, 0, 320, 240}},
        {"GetNativeVideoResolution", AskingSize(&CEngineVideo::GetNativeVideoResolution), {320, 240}},
        {"GetVideoResolution", AskingSize(&CEngineVideo::GetVideoResolution), {320, 240}},
        // Square pixels: the preferred ratio is the frame's.
        {"GetAspectRatio", AskingRatio(&CEngineVideo::GetAspectRatio), {1.0}},
        {"GetVideoAspectRatio", AskingRatio(&CEngineVideo::GetVideoAspectRatio), {4.0 / 3}},
    };

    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    for (const auto& [pszName, ask, expected] : cases)
    {
        for (const auto& start : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
        {
            SCOPED_TRACE(testing::Message() << pszName << (start == &IQVPCRTPlayback::Play ? ", running" : ", paused"));
            ASSERT_OK((m_pHandler.p->*start)());
            pRenderer->HoldSizeQuestions();
            std::atomic<DWORD> askingThread = 0;
            std::array<double, 4> answer{};
            const CallOnThread question([&] {
                askingThread = GetCurrentThreadId();
                return ask(*m_pHandler, answer);
            });
            // The event thread's own question of the size may be kept first.
            ASSERT_TRUE(WaitUntil([&] { return askingThread != 0 && pRenderer->HoldsCallOf(askingThread); }));

            const CallOnThread stop([&] { return m_pHandler->Stop(); });
            const bool bStopped = WaitUntilEnded({&stop});
            pRenderer->LetGo();
            ASSERT_TRUE(WaitUntilEnded({&stop, &question}));
            EXPECT_TRUE(bStopped);
            EXPECT_OK(stop.Result());
            EXPECT_OK(question.Result());
            EXPECT_EQ(expected, answer);
        }
    }
}
