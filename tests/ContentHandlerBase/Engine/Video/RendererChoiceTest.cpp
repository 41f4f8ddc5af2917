#include "ContentHandlerBase/Engine/Video/Renderers/RendererConnection.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/VideoDecoders.h"
#include "Support/RecordingCaptionDecoder.h"
#include "Support/SurfaceHost.h"
#include "VideoFixture.h"

using namespace Support;
using testing::ElementsAre;

namespace
{
class RendererChoice : public VideoFixture
{
protected:
    HWND ChildWindow() const { return GetWindow(m_window.Handle(), GW_CHILD); }

    // It can be added to a graph, and that is all.
    const StandIn<> m_brokenEvr{CLSID_EnhancedVideoRenderer};
};

// Counts the renderers that it is offered, and installs nothing.
class CRefusingHost : public WithInterfaces<CUnknown, IQVPC3DRenderingCallback>
{
public:
    STDMETHODIMP Install(IUnknown* pRenderer) override
    {
        // Each offer adds one entry before it is refused, so the list shows both how many
        // renderers were offered and in which mode.
        modes.push_back(ValueOf(CComQIPtr<IVMRFilterConfig9>(pRenderer), &IVMRFilterConfig9::GetRenderingMode));
        return E_ABORT;
    }

    std::vector<DWORD> modes;
};
} // namespace

TEST_F(RendererChoice, FailingRenderersGiveWayAndLeaveNothingBehind)
{
    const StandIn<> brokenVmr9(CLSID_VideoMixingRenderer9);
    m_pHandler->m_eSelectedRenderer.value = EVideoRenderer::Default;

    ASSERT_HR(S_OK, Render());
    EXPECT_THAT(ChainNames(), ElementsAre(L"Video Mixing Renderer 7"));
    // The decoder and one renderer: the filters tried before it are out of the graph again.
    EXPECT_EQ(2u, FilterCount());
    EXPECT_EQ(EVideoRenderer::Vmr7, m_pHandler->m_lRendererInUse);
    ASSERT_TRUE(ChildWindow());
    // GW_CHILD gives the topmost child, so the lack of a next sibling proves that the failed
    // attempts left no window.
    EXPECT_FALSE(GetWindow(ChildWindow(), GW_HWNDNEXT));
}

TEST_F(RendererChoice, FailsWhenNoRendererTakesTheCaptions)
{
    // Whatever the renderers' streams, none takes sound.
    const StandIn<CRecordingCaptionDecoder> captions(CLSID_KyFilterClosedCaption, CMediaType(MEDIATYPE_Midi));
    m_pLine21Pin = m_pDecoder->AddOutput(CMediaType(MEDIATYPE_AUXLine21Data));

    EXPECT_HR(E_FAIL, Render(DecodeVideo_DecodeLine21 | DecodeVideo_RequireMixingRenderer));
    EXPECT_EQ(VARIANT_FALSE, captions->displayState);
    EXPECT_FALSE(m_pRenderer);
    EXPECT_EQ(2u, FilterCount());
    EXPECT_FALSE(ChildWindow());
    EXPECT_EQ(EVideoRenderer::None, m_pHandler->m_lRendererInUse);
}

TEST_F(RendererChoice, WindowlessModeNeedsNoChildWindow)
{
    m_pHandler->m_bUseWindowlessMode.value = true;
    ASSERT_OK(Render());
    EXPECT_EQ(EVideoRenderer::Vmr9, m_pHandler->m_lRendererInUse);
    EXPECT_FALSE(ChildWindow());
}

TEST_F(RendererChoice, SurfaceTargetWithoutACallbackGetsNoRenderer)
{
    ASSERT_OK(InitializeForSurfaces());
    EXPECT_HR(E_FAIL, Render());
    EXPECT_EQ(1u, FilterCount());
}

TEST_F(RendererChoice, HostWithAPresenterOfItsOwnIsOfferedOneRenderlessVmr9)
{
    const CComPtr<CRefusingHost> pHost = new CRefusingHost;
    // The handler takes no such callback until it is initialised for surfaces.
    EXPECT_HR(E_NOTIMPL, m_pHandler->Setup3DRenderingCallback(pHost));
    ASSERT_OK(InitializeForSurfaces());
    ASSERT_OK(m_pHandler->Setup3DRenderingCallback(pHost));
    // A null callback is turned down and the one already set stays in force, as the offer to pHost
    // below shows.
    EXPECT_HR(E_POINTER, m_pHandler->Setup3DRenderingCallback(nullptr));
    EXPECT_TRUE(m_pHandler->IsSurfaceAllocatorRendering());

    EXPECT_HR(E_FAIL, Render());
    EXPECT_THAT(pHost->modes, ElementsAre(VMR9Mode_Renderless));
    EXPECT_EQ(1u, FilterCount());
}

TEST_F(RendererChoice, PresenterKeepsItsCallbackUntilTheGraphEnds)
{
    const auto pHost = Make<SurfaceHost>();
    // Release returns the count that remains. With pHost as the sole owner the count goes from 1
    // to 2 and back to 1, so more than 1 means that somebody else holds the host too.
    const auto isHeld = [&] {
        pHost->AddRef();
        return pHost->Release() > 1;
    };
    ASSERT_OK(InitializeForSurfaces());
    ASSERT_OK(m_pHandler->SetupRenderingCallback(pHost));
    ASSERT_OK(Render());
    // The test's own reference could keep the renderer, and with it the callback, alive beyond the
    // shutdown.
    m_pRenderer.Release();

    // The handler now has another callback, so whatever still holds the first host got it while
    // rendering.
    ASSERT_OK(m_pHandler->SetupRenderingCallback(Make<SurfaceHost>()));
    EXPECT_TRUE(isHeld());
    ASSERT_OK(m_pHandler->Shutdown());
    EXPECT_FALSE(isHeld());
}

TEST(AlphaPin, IsConnectedOnlyForTheDecodersKnownToHaveOne)
{
    class CDecoder : public CRecordingFilter
    {
    public:
        using CRecordingFilter::CRecordingFilter;
        STDMETHODIMP FindPin(LPCWSTR id, IPin** ppPin) override
        {
            // Maps the name that the alpha pin is looked up by to the second pin, which is
            // pAlphaPin below.
            return CBaseFilter::FindPin(std::wstring_view(id) == L"~Subpicture Output" ? L"Pin 1" : id, ppPin);
        }
    };

    for (const CLSID& clsid : {CLSID_KyVideoDecoder, CLSID_KyVideoDecoderHD})
    {
        const CComPtr<CRecordingFilter> pDecoder = new CDecoder(clsid);
        const CComPtr<CRecordingFilter> pRenderer = new CRecordingFilter;
        IPin* const pVideoPin = pDecoder->AddOutput(VideoType());
        IPin* const pAlphaPin = pDecoder->AddOutput(VideoType());
        pRenderer->AddInput();
        CComPtr<IGraphBuilder> pGraph;
        ASSERT_OK(pGraph.CoCreateInstance(CLSID_FilterGraph));
        ASSERT_OK(pGraph->AddFilter(pDecoder, nullptr));
        ASSERT_OK(pGraph->AddFilter(pRenderer, nullptr));

        EXPECT_HR(S_OK, CheckAndConnectAlphaPin(pGraph, pVideoPin, pRenderer));
        // Both decoders offer the same pin under the same name, so the class ID alone makes the
        // difference. Leaving the pin unconnected still counts as S_OK.
        EXPECT_EQ(clsid == CLSID_KyVideoDecoder, DirectShowHelper::IsPinConnected(pAlphaPin));
    }
}
