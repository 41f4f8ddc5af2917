// Both presenters inside the system's Enhanced Video Renderer, with its mixer and a real clip.

#include "Presentation/Evr/D3DImageEVRPresenter.h"
#include "Presentation/Evr/EVRCustomPresenter.h"
#include "Presentation/Evr/VideoSamples.h"
#include "Presentation/SystemFunctions.h"

#include "../RendererGraph.h"
#include "Support/Evr.h"
#include "Support/ScopedClass.h"
#include "Support/TestWindow.h"

#include <qedit.h>

using namespace Support;

namespace
{
constexpr CLSID CLSID_SampleGrabber = {0xC1F400A0, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};

// Wine's renderer drops a frame that arrives before its samples have come back. They do so in order on one thread, so
// this holds each frame up until a marker sample has made the same trip.
class CFrameGate : public CComObjectRootEx<CComMultiThreadModel>, public ISampleGrabberCB, public IMFAsyncCallback
{
public:
    BEGIN_COM_MAP(CFrameGate)
        COM_INTERFACE_ENTRY(ISampleGrabberCB)
        COM_INTERFACE_ENTRY(IMFAsyncCallback)
    END_COM_MAP()

    void InsertInto(IGraphBuilder* pGraph)
    {
        CComPtr<ISampleGrabber> pGrabber;
        ASSERT_OK(pGrabber.CoCreateInstance(CLSID_SampleGrabber));
        AM_MEDIA_TYPE type{};
        type.majortype = MEDIATYPE_Video;
        type.subtype = MEDIASUBTYPE_RGB32;
        ASSERT_OK(pGrabber->SetMediaType(&type));
        ASSERT_OK(pGrabber->SetCallback(this, 0));
        ASSERT_OK(pGraph->AddFilter(CComQIPtr<IBaseFilter>(pGrabber), L"Gate"));
    }

    int Passed() const { return m_passed; }

    STDMETHODIMP SampleCB(double, IMediaSample*) override
    {
        CComPtr<IMFSample> pMarker;
        EXPECT_OK(SystemFunctions::MFCreateVideoSampleFromSurface(nullptr, &pMarker));
        EXPECT_OK(EVRHelper::TrackSample(pMarker, this));
        pMarker.Release();
        m_passed += m_markerReturned.Wait(kTimeout.count());
        return S_OK;
    }

    STDMETHODIMP Invoke(IMFAsyncResult*) override
    {
        m_markerReturned.Set();
        return S_OK;
    }

    STDMETHODIMP GetParameters(DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP BufferCB(double, BYTE*, LONG) override { return E_NOTIMPL; }

private:
    CEvent m_markerReturned;
    std::atomic<int> m_passed = 0;
};

class PresenterOnEvr : public testing::Test
{
protected:
    void SetUp() override
    {
        QV_REQUIRE_EVR();
        graph.emplace(CLSID_EnhancedVideoRenderer);
    }

    void Install(IMFVideoPresenter* pPresenter)
    {
        ASSERT_OK(CComQIPtr<IMFVideoRenderer>(graph->Renderer())->InitializeRenderer(nullptr, pPresenter));
        ASSERT_OK(
            CComQIPtr<IMFGetService>(graph->Renderer())->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pDisplay)));
    }

    void InstallSurfacePresenter()
    {
        ASSERT_OK(CD3DImageEVRPresenter::CreateD3DImageEVRPresenter(window.Handle(), host.Callback(), nullptr,
                                                                    &pSurfacePresenter));
        Install(CComQIPtr<IMFVideoPresenter>(pSurfacePresenter));
    }

    void InstallWindowedPresenter()
    {
        CComPtr<IMFVideoPresenter> pPresenter;
        ASSERT_OK(CEVRCustomPresenter::CreateInstance(nullptr, &pPresenter));
        ASSERT_NO_FATAL_FAILURE(Install(pPresenter));
        ASSERT_OK(pDisplay->SetVideoWindow(window.Handle()));
    }

    const TestWindow window;
    SurfaceRecorder host;
    CComPtr<CComPolyObject<CD3DImageEVRPresenter>> pSurfacePresenter;
    CComPtr<IMFVideoDisplayControl> pDisplay;
    std::optional<RendererGraph> graph;
};
} // namespace

TEST_F(PresenterOnEvr, HandsTheHostEveryFrameOfAClip)
{
    ASSERT_NO_FATAL_FAILURE(InstallSurfacePresenter());
    const auto pGate = Make<CFrameGate>();
    ASSERT_NO_FATAL_FAILURE(pGate->InsertInto(graph->Graph()));
    ExpectEveryFrameInOrder(*graph, host);
    EXPECT_EQ(kNumberedFrameCount, pGate->Passed());
}

TEST_F(PresenterOnEvr, HandsTheHostNoFrameBeforeItsTime)
{
    ASSERT_NO_FATAL_FAILURE(InstallSurfacePresenter());
    ExpectNoFrameBeforeItsTime(*graph, host);
}

TEST_F(PresenterOnEvr, FitsTheSurfaceIntoTheHostsTarget)
{
    ASSERT_NO_FATAL_FAILURE(InstallSurfacePresenter());
    ASSERT_OK(graph->Open(L"silent.mp4"));
    ASSERT_OK(graph->Control()->Run());
    ASSERT_TRUE(host.WaitForFrames(1));

    ASSERT_OK(pSurfacePresenter->m_contained.UpdateReferenceResolution({400, 120}));
    graph->PlayToEnd();
    const SurfaceRecorder::Frame last = host.Frames().back();
    EXPECT_EQ(160u, last.width);
    EXPECT_EQ(120u, last.height);
    EXPECT_TRUE(IsNear(last.left, kRed));
    EXPECT_TRUE(IsNear(last.right, kBlue));
}

TEST_F(PresenterOnEvr, ShowsAClipInAWindowThatIsResizedMeanwhile)
{
    ASSERT_NO_FATAL_FAILURE(InstallWindowedPresenter());
    ASSERT_OK(graph->Open(L"silent.mp4"));
    ASSERT_OK(graph->Control()->Run());

    for (const LONG width : {200, 640, 100, 320})
    {
        window.Resize(width, width * 3 / 4);
        RECT area = window.ClientRect();
        ASSERT_OK(pDisplay->SetVideoPosition(nullptr, &area));
    }
    EXPECT_TRUE(window.WaitForPixel(80, 120, kRed));
    EXPECT_TRUE(window.WaitForPixel(240, 120, kBlue));
}
