/*
 * Checks the presenter that draws video into Direct3D surfaces and hands them to a host. The
 * fixture supplies a fake EVR that offers types and samples, the presenter and a host that records
 * the frames it is given. A test usually begins streaming, feeds numbered frames and then looks at
 * the number and size of what arrived. Others change the target size, aspect ratio mode or window
 * and check the output type or the device.
 */
#include "PresenterFixture.h"

using namespace Support;
using testing::FieldsAre;

namespace
{
class D3DImageEVRPresenter : public PresenterFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Create(PresenterKind::Surface));
        // Pixels of 16:15 make 720 columns as wide as 768 square ones, so the picture is 768x576,
        // or 4:3.
        pEvr->OfferType(720, 576, 16, 15);
    }

    CD3DImageEVRPresenter& Presenter() const { return pSurfacePresenter->m_contained; }

    // Goes through the device manager as the EVR's other parts do. The lock ends with the return
    // expression, before close gives the handle back, and the caller keeps a reference to the
    // device itself.
    CComPtr<IDirect3DDevice9> Device() const
    {
        CComPtr<IDirect3DDeviceManager9> pManager;
        EXPECT_OK(Presenter().GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pManager)));
        HANDLE handle = nullptr;
        EXPECT_OK(pManager->OpenDeviceHandle(&handle));
        const ScopeExit close([&] { pManager->CloseDeviceHandle(handle); });
        return CAutoLockDevice(pManager, handle).GetDevice();
    }
};
} // namespace

TEST_F(D3DImageEVRPresenter, NewTargetSizeRepaintsTheFrameInANewSurface)
{
    BeginStreaming();
    Feed(7, 1);
    ASSERT_TRUE(WaitForFrame(7));
    EXPECT_EQ(768u, host.Frames().back().width);

    ASSERT_OK(Presenter().UpdateReferenceResolution({640, 360}));
    const SurfaceRecorder::Frame frame = host.Frames().back();
    // A 4:3 picture in a 640x360 target is limited by the height: 360 * 4 / 3 = 480.
    EXPECT_EQ(480u, frame.width);
    EXPECT_EQ(360u, frame.height);
    // Nothing new was fed, so this is the old frame painted again at the new size.
    EXPECT_EQ(7, frame.Number());
    RECT destination{};
    ASSERT_OK(pDisplay->GetVideoPosition(nullptr, &destination));
    EXPECT_THAT(destination, FieldsAre(0, 0, 640, 360));

    // The old sample comes back meanwhile, and must not be used again.
    pEvr->SetClockToFrame(20);
    ASSERT_OK(pPresenter->OnClockRestart(0));
    Feed(8, 3);
    ASSERT_TRUE(WaitForFrame(10));
    // A frame after 7 with another width would mean that a surface of the old size was used again.
    for (const SurfaceRecorder::Frame& later : host.Frames())
        EXPECT_TRUE(later.Number() == 7 || later.width == 480);
}

TEST_F(D3DImageEVRPresenter, AspectRatioModeShapesTheOutputType)
{
    ASSERT_OK(Presenter().UpdateReferenceResolution({1280, 720}));
    ASSERT_OK(pDisplay->SetAspectRatioMode(MFVideoARMode_None));
    // Without a mode the picture fills the whole target. Pixels of 768:1024, or 3:4, still
    // describe a 4:3 picture: 1280 * 3 / 4 = 960, and 960:720 is 4:3.
    EXPECT_EQ((FrameGeometry{1280, 720, 768, 1024}), OutputGeometry());

    EXPECT_OK(pDisplay->SetAspectRatioMode(MFVideoARMode_PreservePixel));
    // The mode itself is accepted, but no output type is left after the change.
    EXPECT_HR(MF_E_NOT_INITIALIZED, CurrentType());
}

TEST_F(D3DImageEVRPresenter, FlushHandsOverTheLastSurfaceAgain)
{
    BeginStreaming();
    // Before the first frame there is no surface to hand over, so repainting and flushing succeed
    // without reaching the host.
    ASSERT_OK(pDisplay->RepaintVideo());
    ASSERT_OK(Send(MFVP_MESSAGE_FLUSH));
    EXPECT_TRUE(host.Frames().empty());

    Feed(4, 1);
    ASSERT_OK(pPresenter->OnClockStop(0));
    // One frame was fed and two arrived, because the stop hands over the same surface again.
    ASSERT_EQ(2u, host.Frames().size());
    EXPECT_TRUE(Shows(4));
}

TEST_F(D3DImageEVRPresenter, AnotherReferenceWindowGetsANewDevice)
{
    const CComPtr<IDirect3DDevice9> pFirst = Device();
    EXPECT_TRUE(CComQIPtr<IDirect3DDevice9Ex>(pFirst));
    EXPECT_HR(E_INVALIDARG, Presenter().UpdateReferenceWindow(nullptr));
    EXPECT_OK(Presenter().UpdateReferenceWindow(window.Handle()));
    // The same window again keeps the device and raises no event.
    EXPECT_EQ(pFirst.p, Device().p);
    EXPECT_TRUE(pEvr->Events(EC_DISPLAY_CHANGED).empty());

    // Has to be in place before the next window, so that the device made for it comes from plain
    // Direct3D and lacks the Ex interface.
    const ScopedPlainDirect3D plain;
    const TestWindow other;
    EXPECT_OK(Presenter().UpdateReferenceWindow(other.Handle()));
    EXPECT_FALSE(CComQIPtr<IDirect3DDevice9Ex>(Device()));
    // One event in total: the change of device is announced once.
    EXPECT_EQ(1u, pEvr->Events(EC_DISPLAY_CHANGED).size());

    BeginStreaming();
    Feed(3, 1);
    EXPECT_TRUE(Shows(3));
}

TEST_F(D3DImageEVRPresenter, ServesItsOuterObjectsInterfacesWhenAggregated)
{
    CComPtr<IMFClock> pClock;
    EXPECT_HR(MF_E_UNSUPPORTED_SERVICE, Presenter().GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pClock)));
    CComPtr<IDirect3DDeviceManager9> pManager;
    // The interface is one that the presenter serves, but under the other service, so both have to
    // match.
    EXPECT_HR(MF_E_UNSUPPORTED_SERVICE, Presenter().GetService(MR_VIDEO_ACCELERATION_SERVICE, IID_PPV_ARGS(&pManager)));

    CComPtr<CComPolyObject<CD3DImageEVRPresenter>> pInner;
    ASSERT_OK(CD3DImageEVRPresenter::CreateD3DImageEVRPresenter(window.Handle(), host.Callback(), pEvr->GetUnknown(),
                                                                &pInner));
    // The presenter on its own refused this interface above. As part of the fake EVR it passes the
    // query to its outer object, whose identity the clock then has.
    ASSERT_OK(pInner->m_contained.GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pClock)));
    EXPECT_TRUE(pClock.IsEqualObject(pEvr->GetUnknown()));
}
