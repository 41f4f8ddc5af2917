// Wine's EVR offers no mixer control and draws at the corner of its window, so a fake shows what an EVR is told.

#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"
#include "Edges.h"
#include "Support/LoggingHost.h"
#include "VideoFixture.h"

using namespace Support;
using testing::Each;
namespace Mode = QVPC::RenderingMode;

namespace
{
// Shows a frame of 100 by 100 at 2:1, and draws nothing.
class CFakeEvr : public WithInterfaces<CRecordingFilter, IEVRFilterConfig, IMFGetService, IMFVideoDisplayControl,
                                       IMFVideoMixerControl>
{
public:
    // Atomic, so that a test can change the size while another thread may be asking for it.
    std::atomic<LONG> height = 100;
    HWND window = nullptr;
    Edges source{};
    Edges destination{};
    std::vector<Edges> streams;

    STDMETHODIMP SetNumberOfStreams(DWORD count) override
    {
        // New entries start as zero rectangles, so a stream that was given no rectangle differs
        // from one set to {0, 0, 1, 1}.
        streams.resize(count);
        return S_OK;
    }
    // The service identifier is ignored and the request goes through QueryInterface, so an
    // interface hidden on this object is not to be had as a service either.
    STDMETHODIMP GetService(REFGUID, REFIID iid, void** ppObject) override { return QueryInterface(iid, ppObject); }
    STDMETHODIMP GetNativeVideoSize(SIZE* pSize, SIZE* pRatio) override
    {
        ReturnValue(pSize, SIZE{height, height});
        return ReturnValue(pRatio, SIZE{2, 1});
    }
    STDMETHODIMP SetVideoWindow(HWND hwnd) override { return ReturnValue(&window, hwnd); }
    STDMETHODIMP SetVideoPosition(const MFVideoNormalizedRect* pSource, const LPRECT pDestination) override
    {
        // A null source keeps the rectangle set before, while the destination is read without a
        // check.
        if (pSource)
            source = EdgesOf(*pSource);
        return ReturnValue(&destination, EdgesOf(*pDestination));
    }
    STDMETHODIMP SetStreamOutputRect(DWORD stream, const MFVideoNormalizedRect* pRect) override
    {
        return stream < streams.size() ? ReturnValue(&streams[stream], EdgesOf(*pRect)) : MF_E_INVALIDSTREAMNUMBER;
    }
    STDMETHODIMP SetAspectRatioMode(DWORD) override { return S_OK; }
    STDMETHODIMP RepaintVideo() override { return S_OK; }

    UNUSED_METHOD(GetNumberOfStreams, DWORD*)
    UNUSED_METHOD(GetIdealVideoSize, SIZE*, SIZE*)
    UNUSED_METHOD(GetVideoPosition, MFVideoNormalizedRect*, LPRECT)
    UNUSED_METHOD(GetAspectRatioMode, DWORD*)
    UNUSED_METHOD(GetVideoWindow, HWND*)
    UNUSED_METHOD(GetCurrentImage, BITMAPINFOHEADER*, BYTE**, DWORD*, LONGLONG*)
    UNUSED_METHOD(SetBorderColor, COLORREF)
    UNUSED_METHOD(GetBorderColor, COLORREF*)
    UNUSED_METHOD(SetRenderingPrefs, DWORD)
    UNUSED_METHOD(GetRenderingPrefs, DWORD*)
    UNUSED_METHOD(SetFullscreen, BOOL)
    UNUSED_METHOD(GetFullscreen, BOOL*)
    UNUSED_METHOD(SetStreamZOrder, DWORD, DWORD)
    UNUSED_METHOD(GetStreamZOrder, DWORD, DWORD*)
    UNUSED_METHOD(GetStreamOutputRect, DWORD, MFVideoNormalizedRect*)
};

// The parameter is the windowless-mode setting. The destination rectangle is 256 by 200, at (40, 20).
class EvrPlacement : public VideoFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        // Both settings are written before Render, which picks and creates the renderer from them.
        m_pHandler->m_eSelectedRenderer.value = EVideoRenderer::Evr;
        m_pHandler->m_bUseWindowlessMode.value = GetParam();
        ASSERT_OK(Render());
        ASSERT_EQ(EVideoRenderer::Evr, m_pHandler->m_lRendererInUse);
        ASSERT_OK(m_pHandler->SetDestinationRect(40, 20, 256, 200));
    }

    HRESULT SetMode(const wchar_t* pszMode)
    {
        return m_pHandler->SetCurrentRenderingMode(CComBSTR(pszMode), CComVariant());
    }

    // A rectangle of the host's window, as the renderer's window sees it.
    Edges ForRenderer(RECT rect) const { return EdgesOf(GetParam() ? rect : Moved(rect, -40, -20)); }

    // Built with the fixture, before SetUp runs, so the fake is in place under the EVR's class
    // identifier when Render creates the renderer.
    const StandIn<CFakeEvr> m_evr{CLSID_EnhancedVideoRenderer};
};
} // namespace

TEST_P(EvrPlacement, MixerPlacesThePictureInsideTheWholeRectangle)
{
    // In windowless mode the EVR gets the host's own window, otherwise a child window whose corner
    // is at (40, 20). This is why ForRenderer shifts rectangles by (-40, -20) in the second case.
    EXPECT_EQ(GetParam() ? m_window.Handle() : GetWindow(m_window.Handle(), GW_CHILD), m_evr->window);
    EXPECT_EQ(ForRenderer({40, 20, 296, 220}), m_evr->destination);
    EXPECT_THAT(m_evr->streams, testing::AllOf(testing::SizeIs(4), Each(Edges{0, 0, 1, 1})));

    ASSERT_OK(m_pHandler->SetTargetArea(104, 45, 128, 150));
    // The crop counts in pixels of the 200 by 100 picture: 100 / 200 gives 0.5 and 50 / 100 gives
    // 0.5. The target area is in host coordinates: (104 - 40) / 256 gives 0.25 and (45 - 20) / 200
    // gives 0.125.
    ASSERT_OK(m_pHandler->SetCroppingArea(100, 0, 100, 50));
    ASSERT_OK(SetMode(Mode::Free));
    EXPECT_EQ((Edges{0.5, 0, 1, 0.5}), m_evr->source);
    EXPECT_EQ(ForRenderer({40, 20, 296, 220}), m_evr->destination);
    EXPECT_THAT(m_evr->streams, Each(Edges{0.25, 0.125, 0.75, 0.875}));

    // The 200 by 100 pixels, widened to the shape of the rectangle.
    ASSERT_OK(SetMode(Mode::SourceSize));
    // Centred, the picture starts at (256 - 200) / 2 = 28. A width of 200 in the shape 256:200
    // needs a height of 156.25, cut to 156, so the top is (200 - 156) / 2 = 22 and 22 / 200 =
    // 0.11.
    EXPECT_THAT(m_evr->streams,
                Each(testing::Pointwise(testing::DoubleNear(1e-6), Edges{28 / 256.0, 0.11, 228 / 256.0, 0.89})));

    // Without a mixer control the picture cannot be placed inside the rectangle, so the
    // destination itself shrinks to the picture: 40 + 28 = 68 and 20 + 50 = 70.
    m_evr->Hide<IMFVideoMixerControl>();
    ASSERT_OK(m_pHandler->ResizeWindow());
    EXPECT_EQ(ForRenderer({68, 70, 268, 170}), m_evr->destination);
}

TEST_P(EvrPlacement, FollowsAChangeOfTheVideosSizeUnasked)
{
    ASSERT_OK(SetMode(Mode::SourceSize));
    // The frame is now 50 by 50 at 2:1, shown as 100 by 50. Centred, it starts at 40 + 78 = 118
    // and 20 + 75 = 95. No call on the handler asks for the update; the graph event alone has to
    // bring it about.
    m_evr->height = 50;
    SendGraphEvent(EC_VIDEO_SIZE_CHANGED);
    EXPECT_TRUE(WaitUntil([&] {
        return EdgesOf(m_pHandler->GetDisplaySettings().m_rcTargetRectangle) == Edges{118, 95, 218, 145};
    }));
}

TEST_P(EvrPlacement, BlacksTheBordersWhileActiveAndTheWholeRectangleWhenStopped)
{
    // On both sides of the picture's corners, then outside the destination rectangle.
    const auto shows = [&](COLORREF picture) {
        return WaitUntil([&] {
            EXPECT_OK(m_pHandler->Repaint());
            // The picture is {68, 70, 268, 170} with right and bottom exclusive, so (267, 169) is
            // its last pixel and (267, 170) is border already. In the same way (295, 219) is the
            // last pixel of the destination rectangle.
            return m_window.Pixel(68, 70) == picture && m_window.Pixel(267, 169) == picture &&
                   m_window.Pixel(67, 70) == kBlack && m_window.Pixel(267, 170) == kBlack &&
                   m_window.Pixel(295, 219) == kBlack && m_window.Pixel(296, 219) == kWhite;
        });
    };
    m_pHandler->SetState(QVPC_CHS_Paused);
    ASSERT_OK(SetMode(Mode::SourceSize));
    // Paints both windows white first. The fake EVR draws nothing, so white inside the picture
    // shows that the handler left it alone, and black shows where the handler painted.
    for (const HWND hwnd : {m_window.Handle(), m_evr->window})
    {
        const HDC hdc = GetDC(hwnd);
        PatBlt(hdc, 0, 0, 320, 240, WHITENESS);
        ReleaseDC(hwnd, hdc);
    }
    EXPECT_TRUE(shows(kWhite));

    m_pHandler->SetState(QVPC_CHS_Stopped);
    EXPECT_TRUE(shows(kBlack));
}

INSTANTIATE_TEST_SUITE_P(Windowless, EvrPlacement, testing::Bool());

namespace
{
// The logging host is announced to the whole machine.
class EvrPlacementExclusive : public EvrPlacement, protected LogCapture
{
};
} // namespace

TEST_P(EvrPlacementExclusive, RefusedStreamRectangleIsLoggedAsTheEnginesCall)
{
    // With no streams left, SetStreamOutputRect answers MF_E_INVALIDSTREAMNUMBER for whichever
    // stream it is given.
    m_evr->streams.clear();
    const auto log = MessagesOf([&] { EXPECT_FAILS(m_pHandler->SetTargetArea(104, 45, 128, 150)); });
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("), from call SetStreamOutputRect(pEvr, rcTargetN)")));
}

INSTANTIATE_TEST_SUITE_P(Windowless, EvrPlacementExclusive, testing::Values(true));
