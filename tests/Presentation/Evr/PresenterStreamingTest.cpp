// What both EVR presenters do alike: clock states, flush, frame stepping, end of stream and negotiation.

#include "PresenterFixture.h"

#include <thread>

using namespace Support;
using testing::ElementsAre;
using testing::IsEmpty;
using Event = FakeEvr::Event;

namespace
{
class EvrPresenter : public PresenterFixture, public testing::WithParamInterface<PresenterKind>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Create(GetParam()));
        pOffered = pEvr->OfferType(320, 240);
        BeginStreaming();
    }

    IMFMediaType* pOffered = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Both, EvrPresenter, testing::Values(PresenterKind::Surface, PresenterKind::Windowed),
                         [](const auto& info) {
                             return info.param == PresenterKind::Surface ? "Surface" : "Windowed";
                         });
} // namespace

TEST_P(EvrPresenter, ShowsEachFrameAtItsTimeAndThenCompletes)
{
    pEvr->SetClockToFrame(1);
    ASSERT_OK(pPresenter->OnClockStart(0, 0));
    Feed(1, 6);
    ASSERT_OK(Send(MFVP_MESSAGE_ENDOFSTREAM));

    for (int number = 1; number <= 6; ++number)
    {
        EXPECT_FALSE(number > 1 && Shows(number));
        EXPECT_THAT(pEvr->Events(EC_COMPLETE), IsEmpty());
        pEvr->SetClockToFrame(number);
        ASSERT_TRUE(WaitForFrame(number));
    }
    ASSERT_TRUE(WaitForEvent(EC_COMPLETE));
    EXPECT_THAT(pEvr->Events(EC_COMPLETE), ElementsAre(Event(S_OK, 0)));
    EXPECT_EQ(6u, pEvr->Events(EC_PROCESSING_LATENCY).size());
}

TEST_P(EvrPresenter, ShowsOneFrameAfterEachFlushWhileTheClockStands)
{
    ASSERT_OK(pPresenter->OnClockPause(0));
    Feed(5, 3);
    ASSERT_TRUE(WaitForFrame(5));
    ASSERT_OK(Send(MFVP_MESSAGE_PROCESSINPUTNOTIFY));
    EXPECT_EQ(2u, pEvr->WaitingFrames());

    ASSERT_OK(Send(MFVP_MESSAGE_FLUSH));
    ASSERT_OK(Send(MFVP_MESSAGE_PROCESSINPUTNOTIFY));
    ASSERT_TRUE(WaitForFrame(6));
    EXPECT_EQ(1u, pEvr->WaitingFrames());

    pEvr->SetClockToFrame(7);
    ASSERT_OK(pPresenter->OnClockRestart(0));
    EXPECT_TRUE(WaitForFrame(7));
}

TEST_P(EvrPresenter, SeekDropsAQueuedFrameButResumingKeepsIt)
{
    ASSERT_OK(pPresenter->OnClockStart(0, 0));
    Feed(20, 1);
    ASSERT_OK(pPresenter->OnClockStart(0, 0));
    Feed(3, 1); // Would stay behind frame 20.
    ASSERT_OK(pPresenter->OnClockPause(0));
    ASSERT_OK(pPresenter->OnClockStart(0, PRESENTATION_CURRENT_POSITION));
    pEvr->SetClockToFrame(3);
    EXPECT_TRUE(WaitForFrame(3));
}

TEST_P(EvrPresenter, StepPassesOverFramesAndHoldsTheRestUntilCancelled)
{
    pEvr->SetClockToFrame(20);
    ASSERT_OK(Send(MFVP_MESSAGE_STEP, 2));
    ASSERT_OK(Send(MFVP_MESSAGE_STEP, 1));
    ASSERT_OK(pPresenter->OnClockStart(0, 0));
    Feed(1, 4);
    ASSERT_TRUE(WaitForEvent(EC_STEP_COMPLETE));
    ASSERT_TRUE(WaitUntil([&] { return pEvr->WaitingFrames() == 0; }));
    EXPECT_TRUE(WaitForFrame(3));

    ASSERT_OK(Send(MFVP_MESSAGE_CANCELSTEP));
    EXPECT_THAT(pEvr->Events(EC_STEP_COMPLETE), ElementsAre(Event(FALSE, 0)));
    EXPECT_THAT(pEvr->Events(EC_SCRUB_TIME), IsEmpty());
    EXPECT_TRUE(Shows(3));
    ASSERT_OK(pPresenter->OnClockRestart(0));
    EXPECT_TRUE(WaitForFrame(4));
    if (kind == PresenterKind::Surface)
    {
        EXPECT_THAT(host.FrameNumbers(), ElementsAre(3, 4));
    }
}

TEST_P(EvrPresenter, ScrubbingSkipsLateFramesAndReportsTheTime)
{
    pEvr->SetClockToFrame(5);
    ASSERT_OK(pPresenter->OnClockSetRate(0, 0.0f));
    ASSERT_OK(pPresenter->OnClockStart(0, 0));
    ASSERT_OK(Send(MFVP_MESSAGE_STEP, 1));
    Feed(2, 3); // Frame 4 ends exactly now, which is not late.

    ASSERT_TRUE(WaitForEvent(EC_SCRUB_TIME));
    EXPECT_THAT(pEvr->Events(EC_SCRUB_TIME), ElementsAre(Event(4 * FakeEvr::kFrameDuration, 0)));
    EXPECT_TRUE(WaitForFrame(4));
}

TEST_P(EvrPresenter, StopAndTheEndOfScrubbingCancelAStep)
{
    ASSERT_OK(pPresenter->OnClockStart(0, 0));
    ASSERT_OK(Send(MFVP_MESSAGE_STEP, 1));
    ASSERT_OK(pPresenter->OnClockSetRate(0, 0.0f));
    EXPECT_THAT(pEvr->Events(EC_STEP_COMPLETE), IsEmpty());
    ASSERT_OK(pPresenter->OnClockSetRate(0, 1.0f));
    ASSERT_OK(Send(MFVP_MESSAGE_STEP, 1));
    ASSERT_OK(pPresenter->OnClockStop(0));
    ASSERT_OK(Send(MFVP_MESSAGE_CANCELSTEP));
    EXPECT_THAT(pEvr->Events(EC_STEP_COMPLETE), ElementsAre(Event(TRUE, 0), Event(TRUE, 0)));
}

TEST_P(EvrPresenter, TakesTheFirstTypeThatItCanRender)
{
    pOffered->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_FieldInterleavedUpperFirst);
    pEvr->OfferType(320, 240)->SetUINT32(MF_MT_ALL_SAMPLES_INDEPENDENT, FALSE);
    pEvr->OfferType(320, 240)->SetGUID(MF_MT_SUBTYPE, MFVideoFormat_YUY2);
    pEvr->OfferType(320, 240)->DeleteItem(MF_MT_FRAME_SIZE);
    EXPECT_HR(MF_E_NO_MORE_TYPES, Send(MFVP_MESSAGE_INVALIDATEMEDIATYPE));

    pEvr->OfferType(320, 240)->SetUINT32(MF_MT_AVG_BITRATE, 180);
    ASSERT_OK(Send(MFVP_MESSAGE_INVALIDATEMEDIATYPE));
    const CComPtr<IMFMediaType> pType = pEvr->OutputType();
    EXPECT_EQ(180u, MFGetAttributeUINT32(pType, MF_MT_AVG_BITRATE, 0));
    EXPECT_EQ(UINT32{MFNominalRange_16_235}, MFGetAttributeUINT32(pType, MF_MT_VIDEO_NOMINAL_RANGE, 0));
    MFVideoArea area{};
    ASSERT_OK(pType->GetBlob(MF_MT_MINIMUM_DISPLAY_APERTURE, reinterpret_cast<UINT8*>(&area), sizeof(area), nullptr));
    EXPECT_THAT(area.Area, testing::FieldsAre(320, 240));
}

TEST_P(EvrPresenter, FollowsTheMixersTypeChanges)
{
    pEvr->SetClockToFrame(20);
    ASSERT_OK(pPresenter->OnClockStart(0, 0));
    MFSetAttributeRatio(pOffered, MF_MT_FRAME_RATE, 50, 0);
    pEvr->FailNextOutput(MF_E_TRANSFORM_TYPE_NOT_SET);
    Feed(1, 1);
    ASSERT_TRUE(WaitForFrame(1));
    UINT64 frameRate = 0;
    pEvr->OutputType()->GetUINT64(MF_MT_FRAME_RATE, &frameRate);
    EXPECT_EQ(50ull << 32, frameRate);

    pEvr->FailNextOutput(MF_E_TRANSFORM_STREAM_CHANGE);
    Send(MFVP_MESSAGE_PROCESSINPUTNOTIFY);
    ASSERT_TRUE(WaitUntil([&] { return CurrentType() == MF_E_NOT_INITIALIZED; }));
    EXPECT_HR(MF_E_TRANSFORM_TYPE_NOT_SET, Send(MFVP_MESSAGE_PROCESSINPUTNOTIFY));
}

TEST_P(EvrPresenter, ReportsTheNativeSizeAndHandsTheZoomToTheMixer)
{
    MFSetAttributeSize(pOffered, MF_MT_FRAME_SIZE, 720, 480);
    MFSetAttributeRatio(pOffered, MF_MT_PIXEL_ASPECT_RATIO, 8, 9);
    SIZE native{};
    SIZE aspect{};
    ASSERT_OK(pDisplay->GetNativeVideoSize(&native, &aspect));
    EXPECT_THAT(native, testing::FieldsAre(720, 480));
    EXPECT_THAT(aspect, testing::FieldsAre(5760, 4320));
    EXPECT_HR(E_INVALIDARG, pDisplay->GetNativeVideoSize(nullptr, nullptr));

    const MFVideoNormalizedRect zoom{0.25f, 0.0f, 0.5f, 1.0f};
    ASSERT_OK(pDisplay->SetVideoPosition(&zoom, nullptr));
    CComPtr<IMFAttributes> pMixerAttributes;
    pEvr->GetAttributes(&pMixerAttributes);
    MFVideoNormalizedRect seen{};
    ASSERT_OK(pMixerAttributes->GetBlob(VIDEO_ZOOM_RECT, reinterpret_cast<UINT8*>(&seen), sizeof(seen), nullptr));
    EXPECT_THAT(seen, testing::FieldsAre(0.25f, 0.0f, 0.5f, 1.0f));
}

TEST_P(EvrPresenter, RefusesWorkOutOfTurn)
{
    const bool surface = kind == PresenterKind::Surface;
    EXPECT_HR(E_UNEXPECTED, Send(MFVP_MESSAGE_BEGINSTREAMING));
    EXPECT_HR(surface ? E_UNEXPECTED : E_INVALIDARG, Send(static_cast<MFVP_MESSAGE_TYPE>(8)));
    EXPECT_OK(Send(MFVP_MESSAGE_ENDSTREAMING));
    EXPECT_OK(Send(MFVP_MESSAGE_ENDSTREAMING));

    ShutDown();
    for (const HRESULT hr : {pPresenter->OnClockStop(0), pPresenter->OnClockPause(0), pPresenter->OnClockRestart(0),
                             pPresenter->OnClockSetRate(0, 2.0f), CurrentType()})
        EXPECT_HR(surface ? E_UNEXPECTED : MF_E_SHUTDOWN, hr);
    SIZE size{};
    EXPECT_HR(MF_E_SHUTDOWN, pDisplay->GetNativeVideoSize(&size, nullptr));
    EXPECT_HR(MF_E_SHUTDOWN, pDisplay->RepaintVideo());
}

// The renderer lets go without ending the streaming, so the presenter has to end its own thread.
TEST_P(EvrPresenter, SurvivesResizingAndShutdownWhilePresenting)
{
    pEvr->SetClockToFrame(kNumberedFrameCount);
    ASSERT_OK(pPresenter->OnClockStart(0, 0));
    std::atomic<int> resizes = 0;
    {
        const std::jthread decoder([&](std::stop_token stop) {
            while (!stop.stop_requested())
            {
                if (pEvr->WaitingFrames() == 0)
                    pEvr->AddFrames(1, 5);
                Send(MFVP_MESSAGE_PROCESSINPUTNOTIFY);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        const std::jthread user([&](std::stop_token stop) {
            while (!stop.stop_requested())
            {
                RECT area{0, 0, 200 + ++resizes % 2 * 100, 200};
                window.Resize(area.right, area.bottom);
                pDisplay->SetVideoPosition(nullptr, &area);
                if (pSurfacePresenter)
                    pSurfacePresenter->m_contained.UpdateReferenceResolution(
                        {area.right, area.bottom / 2 + area.right});
            }
        });
        EXPECT_TRUE(WaitUntil([&] { return resizes > 10 && pEvr->Events(EC_PROCESSING_LATENCY).size() > 10; }))
            << resizes << " resizes, " << pEvr->Events(EC_PROCESSING_LATENCY).size() << " frames shown";
        ShutDown();
    }
    EXPECT_THAT(pEvr->Events(EC_ERRORABORT), IsEmpty());

    pDisplay.Release();
    pPresenter.Release();
    pSurfacePresenter.Release();
    EXPECT_TRUE(WaitUntil([] { return GetModule().GetLockCount() == 1; })) << "Only the fake renderer is left";
}
