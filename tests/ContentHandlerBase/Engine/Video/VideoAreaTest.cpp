#include "Support/HoldingVideoRenderer.h"
#include "Support/Wait.h"
#include "VideoFixture.h"

#include <array>

using namespace Support;

namespace
{
class VideoWindowArea : public VideoFixture
{
};
} // namespace

// With no cropping area stored, the area is the video's frame, which the renderer tells. A renderer that waits for its
// first picture keeps that question until the graph stops: a stop, which needs the setup lock, goes on beside it, and
// the area is answered once the renderer lets go.
TEST_F(VideoWindowArea, CroppingAreaAskedWhileTheRendererHoldsTheQuestionLetsAStopEnd)
{
    const CComPtr<CHoldingVideoRenderer> pRenderer = new CHoldingVideoRenderer;
    ASSERT_OK(OpenWith(pRenderer));
    for (const auto& start : {&IQVPCRTPlayback::Pause, &IQVPCRTPlayback::Play})
    {
        SCOPED_TRACE(start == &IQVPCRTPlayback::Play ? "running" : "paused");
        ASSERT_OK((m_pHandler.p->*start)());
        pRenderer->HoldSizeQuestions();
        std::atomic<DWORD> askingThread = 0;
        std::array<long, 4> area{};
        const CallOnThread question([&] {
            askingThread = GetCurrentThreadId();
            return m_pHandler->GetCroppingArea(&area[0], &area[1], &area[2], &area[3]);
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
        EXPECT_EQ((std::array<long, 4>{0, 0, 320, 240}), area);
    }
}
