#include "PresenterFixture.h"

#include <cfloat>

using namespace Support;
using testing::FieldsAre;

namespace
{
class EVRCustomPresenter : public PresenterFixture
{
protected:
    void SetUp() override { Create(PresenterKind::Windowed); }
};
} // namespace

TEST_F(EVRCustomPresenter, RendersAtTheSizeOfTheWindowOrOfTheDestination)
{
    window.Resize(640, 360);
    EXPECT_OK(pDisplay->SetAspectRatioMode(MFVideoARMode_None)) << "The mixer has no input yet";
    pEvr->OfferType(720, 576, 16, 15);
    ASSERT_OK(pDisplay->SetVideoWindow(window.Handle()));
    ASSERT_OK(Send(MFVP_MESSAGE_INVALIDATEMEDIATYPE));
    EXPECT_EQ((FrameGeometry{640, 360, 384, 512}), OutputGeometry());

    ASSERT_OK(pDisplay->SetAspectRatioMode(MFVideoARMode_NonLinearStretch));
    DWORD mode = 0;
    ASSERT_OK(pDisplay->GetAspectRatioMode(&mode));
    EXPECT_EQ(DWORD{MFVideoARMode_PreservePicture}, mode);
    EXPECT_EQ((FrameGeometry{640, 360}), OutputGeometry());

    RECT destination{40, 20, 1000, 300};
    ASSERT_OK(pDisplay->SetVideoPosition(nullptr, &destination));
    MFVideoNormalizedRect source{};
    ASSERT_OK(pDisplay->GetVideoPosition(&source, &destination));
    EXPECT_THAT(destination, FieldsAre(40, 20, 640, 300));
    EXPECT_EQ((FrameGeometry{600, 280}), OutputGeometry());
}

TEST_F(EVRCustomPresenter, MovingThePausedPictureRepaintsIt)
{
    pEvr->OfferType(320, 240);
    RECT left{0, 0, 160, 240};
    BeginStreaming();
    ASSERT_OK(pDisplay->SetVideoPosition(nullptr, &left));
    Feed(9, 1);
    ASSERT_TRUE(WaitForFrame(9));
    EXPECT_FALSE(IsNear(window.Pixel(240, 120), NumberedFrameColor(9)));

    RECT right{200, 0, 320, 240};
    ASSERT_OK(pDisplay->SetVideoPosition(nullptr, &right));
    EXPECT_TRUE(window.WaitForPixel(240, 120, NumberedFrameColor(9)));
}

TEST_F(EVRCustomPresenter, RefusesBadPositionsWindowsAndLookups)
{
    const MFVideoNormalizedRect tooWide{0.0f, 0.0f, 1.5f, 1.0f};
    RECT reversed{10, 0, 0, 10};
    EXPECT_HR(E_INVALIDARG, pDisplay->SetVideoPosition(&tooWide, nullptr));
    EXPECT_HR(E_INVALIDARG, pDisplay->SetVideoPosition(nullptr, &reversed));
    EXPECT_HR(E_INVALIDARG, pDisplay->SetVideoPosition(nullptr, nullptr));
    EXPECT_HR(E_INVALIDARG, pDisplay->SetVideoWindow(nullptr));

    ASSERT_OK(pPresenter->OnClockPause(0));
    EXPECT_HR(MF_E_INVALIDREQUEST, CComQIPtr<IMFTopologyServiceLookupClient>(pPresenter)->InitServicePointers(pEvr));
}

TEST_F(EVRCustomPresenter, TypeWhoseSamplesCouldNotBeMadeIsTriedAgain)
{
    pEvr->OfferType(320, 240);
    EXPECT_HR(MF_E_NO_MORE_TYPES, Send(MFVP_MESSAGE_INVALIDATEMEDIATYPE)) << "There is no window yet";
    EXPECT_HR(MF_E_NOT_INITIALIZED, CurrentType());

    BeginStreaming();
    EXPECT_EQ(1u, pEvr->Events(EC_DISPLAY_CHANGED).size());
    Feed(2, 1);
    EXPECT_TRUE(WaitForFrame(2));
}

TEST_F(EVRCustomPresenter, FrameOutsideOfStreamingAbortsPlayback)
{
    pEvr->OfferType(320, 240);
    BeginStreaming();
    ASSERT_OK(Send(MFVP_MESSAGE_ENDSTREAMING));
    Feed(1, 1);
    EXPECT_THAT(pEvr->Events(EC_ERRORABORT), testing::ElementsAre(FakeEvr::Event(MF_E_NOT_INITIALIZED, 0)));
}

TEST_F(EVRCustomPresenter, ScrubsAndHasNoRateLimitForThinnedFrames)
{
    pEvr->OfferType(320, 240);
    BeginStreaming();
    const CComQIPtr<IMFRateSupport> pRates(pPresenter);
    float rate = 1.0f;
    ASSERT_OK(pRates->GetSlowestRate(MFRATE_FORWARD, FALSE, &rate));
    EXPECT_EQ(0.0f, rate);
    ASSERT_OK(pRates->GetFastestRate(MFRATE_REVERSE, TRUE, &rate));
    EXPECT_EQ(-FLT_MAX, rate);
    EXPECT_OK(pRates->IsRateSupported(TRUE, 100.0f, nullptr));

    ShutDown();
    EXPECT_HR(MF_E_SHUTDOWN, pRates->IsRateSupported(FALSE, 1.0f, nullptr));
}

TEST_F(EVRCustomPresenter, AggregatedPresenterHasTheOuterObjectsIdentity)
{
    CComPtr<IMFVideoPresenter> pInner;
    ASSERT_OK(CEVRCustomPresenter::CreateInstance(pEvr->GetUnknown(), &pInner));
    const CComQIPtr<IMFRateSupport> pRates(pInner);
    ASSERT_TRUE(pRates);
    EXPECT_TRUE(pRates.IsEqualObject(pEvr->GetUnknown()));
}
