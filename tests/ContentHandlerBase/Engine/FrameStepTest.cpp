/*
 * Checks that a step forward by one frame is silent and that the volume comes back, whether the
 * step completes, is cancelled, fails or is impossible. A recording graph stands in for the
 * system's graph class, so the tests read the requested steps from it and choose its answers.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Support/RecordingGraph.h"

using namespace Support;

namespace
{
class FrameStep : public EngineFixture
{
protected:
    void SetUp() override
    {
        ASSERT_OK(OpenTone());
        // Half volume reads back as -1000, which tells it from silence at -10000 and from full
        // volume at 0.
        ASSERT_OK(m_pHandler->SetCurrentRampVolume(0.5));
    }

    const CComPtr<RecordingGraph> m_pGraph = new RecordingGraph;
    const ScopedClass m_graphClass{CLSID_FilterGraphNoThread, m_pGraph->GetUnknown()};
};
} // namespace

TEST_F(FrameStep, IsSilentUntilItCompletes)
{
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTFrameStep::FrameStepCanGoForward));
    ASSERT_OK(m_pHandler->FrameStepGoForward());
    EXPECT_EQ(1u, m_pGraph->m_framesToStep);
    EXPECT_EQ(-10000, GraphVolume());
    SendGraphEvent(EC_STEP_COMPLETE);
    EXPECT_TRUE(WaitUntil([&] { return GraphVolume() == -1000; }));
}

TEST_F(FrameStep, LeavesTheSoundOnWhenCancelledFailedOrImpossible)
{
    ASSERT_OK(m_pHandler->FrameStepGoForward());
    ASSERT_OK(m_pHandler->Seek(kSecond, nullptr));
    EXPECT_EQ(0u, m_pGraph->m_framesToStep);
    EXPECT_EQ(-1000, GraphVolume());

    m_pGraph->m_stepResult = E_FAIL;
    EXPECT_HR(E_FAIL, m_pHandler->FrameStepGoForward());
    EXPECT_EQ(-1000, GraphVolume());

    m_pGraph->m_canStepResult = S_FALSE;
    EXPECT_FALSE(ValueOf(m_pHandler, &IQVPCRTFrameStep::FrameStepCanGoForward));
    EXPECT_HR(S_FALSE, m_pHandler->FrameStepGoForward());
    EXPECT_EQ(-1000, GraphVolume());
}
