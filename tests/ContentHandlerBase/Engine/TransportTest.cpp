/*
 * Drives play, pause, seek and stop on a handler with a real tone and compares three views: the
 * state of the graph, the state the handler reports and the signals the host receives. Further
 * tests let the graph change state by itself, reach its end or report an abort.
 * TransportAcrossThreads puts in a graph that runs a callback in the middle of its stop, so that a
 * second thread can call the handler at that moment.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Support/RecordingGraph.h"

#include <future>
#include <thread>

using namespace Support;
using namespace QVPC::Signal;
using testing::ElementsAre;

namespace
{
class Transport : public EngineFixture
{
protected:
    OAFilterState GraphState()
    {
        // GetState waits up to the timeout for a state change that is still under way, so the
        // result is not a passing state.
        return ValueOf(GraphInterface<IMediaControl>(), &IMediaControl::GetState, LONG(kTimeout.count()));
    }
    LONGLONG Position() { return ValueOf(m_pHandler, &IQVPCRTSeeking::GetCurrentPosition); }
};

class TransportAcrossThreads : public Transport
{
protected:
    const CComPtr<InterruptedStopGraph> m_pGraph = new InterruptedStopGraph;
    // Must come after m_pGraph, which it needs when it is constructed. It makes the engine's graph
    // come from m_pGraph.
    const ScopedClass m_graphClass{CLSID_FilterGraphNoThread, m_pGraph->GetUnknown()};
};
} // namespace

TEST_F(Transport, PauseSeekPlayAndStopDriveTheGraphAndAreSignalled)
{
    ASSERT_OK(OpenTone());
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlayback::CanPlay));
    EXPECT_EQ(2 * kSecond, ValueOf(m_pHandler, &IQVPCRTSeeking::GetDuration));

    ASSERT_OK(m_pHandler->Pause());
    EXPECT_EQ(State_Paused, GraphState());
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlayback::IsPaused));
    LONGLONG llReached = 0;
    ASSERT_OK(m_pHandler->Seek(kSecond / 10, &llReached));
    EXPECT_EQ(kSecond / 10, llReached);

    ASSERT_OK(m_pHandler->Play());
    EXPECT_EQ(State_Running, GraphState());
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlayback::IsPlaying));
    // Going beyond the point of the seek shows that playback started there and is moving.
    EXPECT_TRUE(WaitUntil([&] { return Position() > llReached; }));

    ASSERT_OK(m_pHandler->Stop());
    EXPECT_EQ(State_Stopped, GraphState());
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlayback::IsStopped));
    EXPECT_EQ(0, Position());
    // The seek and the rewind of the stop leave no signal of their own.
    EXPECT_THAT(TakeSignals(), ElementsAre(Pause, Play, Stop));
}

TEST_F(Transport, AStateThatTheGraphReachedByItselfIsTakenOverAndSignalled)
{
    ASSERT_OK(OpenTone());
    ASSERT_OK(m_pHandler->Pause());
    // As a disc navigator does, behind the engine's back; a change of speed then reads the state anew.
    ASSERT_OK(GraphInterface<IMediaControl>()->Run());
    ASSERT_OK(m_pHandler->SetPlaybackSpeed(1.0));
    EXPECT_EQ(QVPC_CHS_Playing, m_pHandler->GetState());
    ASSERT_OK(m_pHandler->SetPlaybackSpeed(1.0));
    ASSERT_OK(GraphInterface<IMediaControl>()->Stop());
    ASSERT_OK(m_pHandler->SetPlaybackSpeed(1.0));
    EXPECT_EQ(QVPC_CHS_Stopped, m_pHandler->GetState());
    // A state that is taken over is signalled before the change of speed that uncovered it. The
    // second SpeedChanged stands alone because the state was already known by then.
    EXPECT_THAT(TakeSignals(), ElementsAre(Pause, Play, SpeedChanged, SpeedChanged, Stop, SpeedChanged));
}

TEST_F(Transport, TheEndOfTheStreamStopsRewindsAndCompletes)
{
    ASSERT_OK(OpenTone());
    // Leaves half a second of the two to play.
    ASSERT_OK(m_pHandler->Seek(kSecond * 3 / 2, nullptr));
    ASSERT_OK(m_pHandler->Play());
    ASSERT_TRUE(m_pQueue->WaitFor(Complete));
    EXPECT_THAT(TakeSignals(), ElementsAre(Play, Stop, Complete));
    EXPECT_EQ(0, Position());
}

TEST_F(Transport, AnAbortIsReportedAsItsErrorAndEndsPlayback)
{
    const struct
    {
        std::function<void()> abort;
        const wchar_t* pszError;
    } cases[] = {
        {[&] { SendGraphEvent(EC_USERABORT); }, ErrorUserAbort},
        {[&] { SendGraphEvent(EC_ERRORABORT, D3DERR_OUTOFVIDEOMEMORY); }, ErrorOutOfVideoMemory},
        {[&] { m_pHandler->PostAsyncWindowMessage(1128, 0, 0); }, ErrorUserAbort},
        {[&] {
             // Only the last of these is an abort.
             for (const HRESULT hr : {HRESULT(0xC00D002F), HRESULT(0xC00D080D), E_FAIL})
                 SendGraphEvent(EC_ERRORABORT, hr);
         },
         ErrorRead},
    };
    // One graph serves all rows. The abort leaves it stopped, and the Pause at the start of the
    // next row brings it back into a state that can be aborted.
    ASSERT_OK(OpenTone());
    for (const auto& [abort, pszError] : cases)
    {
        ASSERT_OK(m_pHandler->Pause());
        abort();
        ASSERT_TRUE(m_pQueue->WaitFor(Complete));
        // The general error comes before the particular one. The last row sends three events but
        // expects a single pair, since the first two are passed over.
        EXPECT_THAT(TakeSignals(), ElementsAre(Pause, ErrorGeneric, pszError, Stop, Complete));
    }
}

TEST_F(Transport, WithoutAGraphNothingHappens)
{
    ASSERT_OK(Initialize());
    // Both results start at something other than what is expected, which shows that they are
    // written even when the call fails.
    VARIANT_BOOL bCanPlay = VARIANT_TRUE;
    LONGLONG llPosition = 0;
    EXPECT_HR(E_POINTER, m_pHandler->CanPlay(&bCanPlay));
    EXPECT_EQ(VARIANT_FALSE, bCanPlay);
    EXPECT_HR(E_POINTER, m_pHandler->Play());
    EXPECT_HR(E_POINTER, m_pHandler->Stop());
    EXPECT_HR(E_POINTER, m_pHandler->FrameStepGoForward());
    EXPECT_HR(E_POINTER, m_pHandler->GetCurrentPosition(&llPosition));
    EXPECT_EQ(-1, llPosition);
    EXPECT_HR(E_FAIL, m_pHandler->Seek(0, nullptr));
    EXPECT_HR(E_FAIL, m_pHandler->SetPlaybackSpeed(1.0));
    EXPECT_THAT(TakeSignals(), testing::IsEmpty());
}

// The stop of the graph runs outside the setup lock. Another thread's play, pause or seek waits for the whole stop,
// rewind included, and then acts on the stopped graph; a seek that came in between would be lost to the rewind.
TEST_F(TransportAcrossThreads, ACallDuringAStopComesAfterIt)
{
    // While playing, the position moves on and can't be compared. No real position is negative, so
    // -1 can mark that row.
    constexpr LONGLONG kAnywhere = -1;
    const struct
    {
        std::function<HRESULT()> call;
        OAFilterState expectedGraphState;
        QVPC_CONTENT_HANDLER_STATE expectedState;
        std::vector<std::wstring> signalsAfterStop;
        LONGLONG llExpectedPosition;
    } cases[] = {
        {[&] { return m_pHandler->Play(); }, State_Running, QVPC_CHS_Playing, {Play}, kAnywhere},
        {[&] { return m_pHandler->Pause(); }, State_Paused, QVPC_CHS_Paused, {Pause}, 0},
        {[&] { return m_pHandler->Seek(kSecond / 2, nullptr); }, State_Stopped, QVPC_CHS_Stopped, {}, kSecond / 2},
    };
    ASSERT_OK(OpenTone());
    for (const auto& [call, expectedGraphState, expectedState, signalsAfterStop, llExpectedPosition] : cases)
    {
        ASSERT_OK(m_pHandler->Play());
        std::promise<HRESULT> result;
        std::thread caller;
        // Runs inside the graph's stop. It waits only until the thread has started, not for its
        // call: that call has to wait for the stop, so waiting for it here would block both for
        // good. It may run once per row, as a second run would set the same promise again and
        // leave a thread that nobody joins.
        m_pGraph->m_whileStopping = [&] {
            std::promise<void> started;
            caller = std::thread([&] {
                started.set_value();
                result.set_value(call());
            });
            started.get_future().wait();
        };
        ASSERT_OK(m_pHandler->Stop());
        // Stop can return before the other call has finished, so state and signals are looked at
        // only after the join.
        caller.join();
        EXPECT_OK(result.get_future().get());
        EXPECT_EQ(expectedGraphState, GraphState());
        EXPECT_EQ(expectedState, m_pHandler->GetState());
        // The call's own signal must follow Stop. Had it come in first, the order would differ.
        std::vector<std::wstring> expectedSignals = {Play, Stop};
        expectedSignals.insert(expectedSignals.end(), signalsAfterStop.begin(), signalsAfterStop.end());
        EXPECT_EQ(expectedSignals, TakeSignals());
        if (llExpectedPosition != kAnywhere)
        {
            EXPECT_EQ(llExpectedPosition, Position());
        }

        // Brings the graph back to a stop for the next row, and the signals of doing so are thrown
        // away.
        ASSERT_OK(m_pHandler->Stop());
        EXPECT_EQ(State_Stopped, GraphState());
        TakeSignals();
    }
}
