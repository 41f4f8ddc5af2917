// Either EVR presenter inside a fake renderer, on a real Direct3D device.
#pragma once

#include "Presentation/Evr/D3DImageEVRPresenter.h"
#include "Presentation/Evr/EVRCustomPresenter.h"

#include "Support/Expect.h"
#include "Support/FakeEvr.h"
#include "Support/ScopedClass.h"
#include "Support/SurfaceRecorder.h"
#include "Support/TestWindow.h"

enum class PresenterKind
{
    Surface,
    Windowed
};

class PresenterFixture : public testing::Test
{
protected:
    void Create(PresenterKind presenterKind)
    {
        kind = presenterKind;
        if (kind == PresenterKind::Surface)
        {
            ASSERT_OK(CD3DImageEVRPresenter::CreateD3DImageEVRPresenter(window.Handle(), host.Callback(), nullptr,
                                                                        &pSurfacePresenter));
            ASSERT_OK(pSurfacePresenter.QueryInterface(&pPresenter));
        }
        else
        {
            ASSERT_OK(CEVRCustomPresenter::CreateInstance(nullptr, &pPresenter));
        }
        ASSERT_OK(CComQIPtr<IMFGetService>(pPresenter)->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pDisplay)));
        ASSERT_OK(CComQIPtr<IMFTopologyServiceLookupClient>(pPresenter)->InitServicePointers(pEvr));
    }

    void BeginStreaming()
    {
        if (kind == PresenterKind::Windowed)
        {
            RECT area = window.ClientRect();
            ASSERT_OK(pDisplay->SetVideoWindow(window.Handle()));
            ASSERT_OK(pDisplay->SetVideoPosition(nullptr, &area));
        }
        ASSERT_OK(Send(MFVP_MESSAGE_INVALIDATEMEDIATYPE));
        ASSERT_OK(Send(MFVP_MESSAGE_BEGINSTREAMING));
    }

    void TearDown() override
    {
        if (!pPresenter)
            return;
        Send(MFVP_MESSAGE_ENDSTREAMING);
        ShutDown();
    }

    void ShutDown() { EXPECT_OK(CComQIPtr<IMFTopologyServiceLookupClient>(pPresenter)->ReleaseServicePointers()); }
    HRESULT Send(MFVP_MESSAGE_TYPE message, ULONG_PTR param = 0) { return pPresenter->ProcessMessage(message, param); }

    void Feed(int first, int count)
    {
        pEvr->AddFrames(first, count);
        EXPECT_OK(Send(MFVP_MESSAGE_PROCESSINPUTNOTIFY));
    }

    // What the host or the screen has now.
    bool Shows(int number) const
    {
        if (kind == PresenterKind::Windowed)
            return window.Pixel(80, 120) == Support::NumberedFrameColor(number);
        const std::vector<int> numbers = host.FrameNumbers();
        return !numbers.empty() && numbers.back() == number;
    }

    [[nodiscard]] bool WaitForFrame(int number) const
    {
        return Support::WaitUntil([&] { return Shows(number); });
    }
    [[nodiscard]] bool WaitForEvent(long code, size_t count = 1) const
    {
        return Support::WaitUntil([&] { return pEvr->Events(code).size() >= count; });
    }

    FrameGeometry OutputGeometry() const
    {
        FrameGeometry geometry;
        const CComPtr<IMFMediaType> pType = pEvr->OutputType();
        EXPECT_OK(MFGetAttributeSize(pType, MF_MT_FRAME_SIZE, &geometry.uiWidth, &geometry.uiHeight));
        EXPECT_OK(
            MFGetAttributeRatio(pType, MF_MT_PIXEL_ASPECT_RATIO, &geometry.uiPixelAspectX, &geometry.uiPixelAspectY));
        return geometry;
    }

    HRESULT CurrentType() const
    {
        CComPtr<IMFVideoMediaType> pType;
        return pPresenter->GetCurrentMediaType(&pType);
    }

    PresenterKind kind = PresenterKind::Surface;
    const Support::TestWindow window;
    Support::SurfaceRecorder host;
    const CComPtr<Support::FakeEvr> pEvr = Support::Make<Support::FakeEvr>();
    CComPtr<CComPolyObject<CD3DImageEVRPresenter>> pSurfacePresenter;
    CComPtr<IMFVideoPresenter> pPresenter;
    CComPtr<IMFVideoDisplayControl> pDisplay;
};
