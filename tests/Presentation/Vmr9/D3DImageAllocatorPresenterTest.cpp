/*
 * Tests the allocator-presenter both behind the system's VMR9, which plays clips through it, and
 * by calling its methods directly. SetUp puts the renderer into renderless mode and creates the
 * presenter, Advise connects the two, and Allocate then makes the surface that Present hands on.
 * The host at the far end records the frames it gets. Tests call Advise themselves, so they can
 * check the state before it or use a fake renderer in its place.
 */
#include "Presentation/Vmr9/D3DImageAllocatorPresenter.h"

#include "../RendererGraph.h"
#include "Support/ScopedClass.h"
#include "Support/TestWindow.h"

using namespace Support;

namespace
{
// A renderer whose answer to a new device is the test's.
class CFakeRendererNotify : public CComObjectRootEx<CComMultiThreadModel>, public IVMRSurfaceAllocatorNotify9
{
public:
    BEGIN_COM_MAP(CFakeRendererNotify)
    COM_INTERFACE_ENTRY(IUnknown)
    END_COM_MAP()

    STDMETHODIMP AdviseSurfaceAllocator(DWORD_PTR, IVMRSurfaceAllocator9*) override { return S_OK; }
    STDMETHODIMP SetD3DDevice(IDirect3DDevice9* pDevice, HMONITOR) override { return onDevice(pDevice); }
    STDMETHODIMP ChangeD3DDevice(IDirect3DDevice9* pDevice, HMONITOR) override { return onDevice(pDevice); }
    STDMETHODIMP AllocateSurfaceHelper(VMR9AllocationInfo*, DWORD*, IDirect3DSurface9**) override { return E_NOTIMPL; }
    STDMETHODIMP NotifyEvent(LONG, LONG_PTR, LONG_PTR) override { return S_OK; }

    // Answers the first device and a changed one alike. It must be set before the presenter
    // announces a device, as calling an empty std::function throws.
    std::function<HRESULT(IDirect3DDevice9*)> onDevice;
};

class AllocatorPresenter : public testing::Test
{
protected:
    void SetUp() override
    {
        // The mode has to be set before the renderer's pins are connected, hence before a clip is
        // opened.
        ASSERT_OK(CComQIPtr<IVMRFilterConfig9>(graph.Renderer())->SetRenderingMode(VMR9Mode_Renderless));
        ASSERT_OK(CD3DImageAllocatorPresenter::CreateAllocatorPresenter(window.Handle(), host.Callback(), &pPresenter));
    }

    void Advise() { ASSERT_OK(pPresenter->AdviseNotify(CComQIPtr<IVMRSurfaceAllocatorNotify9>(graph.Renderer()))); }

    // As a mixing renderer asks, which the system's own is not.
    HRESULT Allocate(SIZE aspectRatio = {4, 3})
    {
        // The surface of 720 x 576 is wider than the video's 704 x 576, so a test can tell which
        // of the two a result is based on.
        VMR9AllocationInfo info{
            VMR9AllocFlag_3DRenderTarget, 720, 576, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, 3, aspectRatio, {704, 576}};
        DWORD dwBuffers = 3;
        const HRESULT hr = pPresenter->InitializeDevice(0, &info, &dwBuffers);
        // The presenter grants one buffer where three are asked for, and leaves the count alone
        // when it fails.
        EXPECT_EQ(SUCCEEDED(hr) ? 1u : 3u, dwBuffers);
        return hr;
    }

    HRESULT Present()
    {
        CComPtr<IDirect3DSurface9> pSurface;
        EXPECT_OK(pPresenter->GetSurface(0, 0, 0, &pSurface));
        VMR9PresentationInfo info{};
        info.lpSurf = pSurface;
        return pPresenter->PresentImage(0, &info);
    }

    std::vector<LONG> Destination()
    {
        // The ones would remain if the call succeeded without filling the rectangle.
        RECT rc{1, 1, 1, 1};
        EXPECT_OK(pPresenter->GetVideoPosition(nullptr, &rc));
        return {rc.left, rc.top, rc.right, rc.bottom};
    }

    const TestWindow window;
    SurfaceRecorder host;
    CComPtr<CD3DImageAllocatorPresenter> pPresenter;
    // Declared last, so it is destroyed first: the graph stops while the presenter, the host and
    // the window still exist.
    RendererGraph graph{CLSID_VideoMixingRenderer9};
};
} // namespace

TEST_F(AllocatorPresenter, HandsTheHostEveryFrameOfAClip)
{
    Advise();
    ExpectEveryFrameInOrder(graph, host);
}

TEST_F(AllocatorPresenter, HandsTheHostNoFrameBeforeItsTime)
{
    Advise();
    ExpectNoFrameBeforeItsTime(graph, host);
}

TEST_F(AllocatorPresenter, GivesTheRightColoursOnAPlainDevice)
{
    // Must be in place before Advise, in which the presenter sets up its device.
    const ScopedPlainDirect3D plain;
    Advise();
    ASSERT_OK(graph.Open(L"silent.mp4"));
    ASSERT_OK(graph.Control()->Run());
    ASSERT_TRUE(host.WaitForFrames(1));

    const SurfaceRecorder::Frame frame = host.Frames().front();
    EXPECT_EQ(320u, frame.width);
    EXPECT_EQ(240u, frame.height);
    EXPECT_TRUE(IsNear(frame.left, kRed));
    EXPECT_TRUE(IsNear(frame.right, kBlue));
}

TEST_F(AllocatorPresenter, HasOneSurfaceBetweenInitializeAndTerminate)
{
    EXPECT_HR(E_POINTER, Allocate());
    EXPECT_HR(E_POINTER, pPresenter->StartPresenting(0));
    Advise();
    ASSERT_OK(Allocate());

    CComPtr<IDirect3DSurface9> pSurface;
    EXPECT_HR(E_INVALIDARG, pPresenter->GetSurface(0, 1, 0, &pSurface));
    ASSERT_OK(pPresenter->GetSurface(0, 0, 0, &pSurface));
    D3DLOCKED_RECT locked{};
    EXPECT_FAILS(pSurface->LockRect(&locked, nullptr, 0)) << "An extended device's render target is not lockable";

    ASSERT_OK(pPresenter->TerminateDevice(0));
    EXPECT_HR(E_INVALIDARG, pPresenter->GetSurface(0, 0, 0, &pSurface));
}

// A renderer that does not mix, as the system's own, copies the decoded frames into the surface as they are.
TEST_F(AllocatorPresenter, TakesFramesCopiedInOnlyInTheHostsFormatAndLetsThemBeLocked)
{
    Advise();
    // The second pass allocates again without TerminateDevice in between, so a new allocation has
    // to work over an earlier one.
    for (const DWORD dwFlags : {VMR9AllocFlag_OffscreenSurface, VMR9AllocFlag_TextureSurface})
    {
        VMR9AllocationInfo info{dwFlags, 320, 240, D3DFORMAT(MAKEFOURCC('Y', 'V', '1', '2')), D3DPOOL_DEFAULT, 2,
                                {4, 3},  {320, 240}};
        DWORD dwBuffers = 2;
        EXPECT_HR(D3DERR_WRONGTEXTUREFORMAT, pPresenter->InitializeDevice(0, &info, &dwBuffers)) << dwFlags;
        EXPECT_EQ(2u, dwBuffers);

        // The refusal left the buffer count as it was, so the same request can be repeated with
        // only the format changed.
        info.Format = D3DFMT_X8R8G8B8;
        ASSERT_OK(pPresenter->InitializeDevice(0, &info, &dwBuffers));
        EXPECT_EQ(1u, dwBuffers);
        CComPtr<IDirect3DSurface9> pSurface;
        ASSERT_OK(pPresenter->GetSurface(0, 0, 0, &pSurface));
        D3DLOCKED_RECT locked{};
        EXPECT_OK(pSurface->LockRect(&locked, nullptr, 0)) << dwFlags;
        EXPECT_OK(pSurface->UnlockRect());
    }
}

TEST_F(AllocatorPresenter, DropsFramesUntilTheLastFlushEnds)
{
    Advise();
    ASSERT_OK(Allocate());
    EXPECT_OK(pPresenter->EndFlush()); // Unmatched, and must not cancel the next one.
    {
        // Had the unmatched EndFlush taken a count to -1, this flush would only bring it back to 0
        // and the frame would get through. The end of the inner flush must not end the outer one,
        // and a flush without a presenter has no effect.
        const CAutoFlush outer(pPresenter);
        {
            const CAutoFlush inner(pPresenter);
            const CAutoFlush none(nullptr);
        }
        // A dropped frame is no failure to the renderer: the call succeeds and the host just gets
        // nothing.
        EXPECT_OK(Present());
        EXPECT_TRUE(host.Frames().empty());
    }
    EXPECT_OK(Present());
    EXPECT_EQ(1u, host.Frames().size());
}

TEST_F(AllocatorPresenter, ReportsSizesAndThePlaceInTheHostsTarget)
{
    using testing::ElementsAre;
    EXPECT_THAT(Destination(), ElementsAre(0, 0, 0, 0));
    Advise();
    ASSERT_OK(Allocate({16, 9}));
    // The picture has 720 * 9 / 16 = 405 rows, and half of the remaining 171 is cut to 85, so it
    // runs from 85 to 490. At 640 x 480 it has 360 rows, from 60 to 420.
    EXPECT_THAT(Destination(), ElementsAre(0, 85, 720, 490));
    pPresenter->UpdateReferenceResolution({640, 480});
    EXPECT_THAT(Destination(), ElementsAre(0, 60, 640, 420));
    ASSERT_OK(pPresenter->SetAspectRatioMode(VMR9ARMode_None));
    EXPECT_THAT(Destination(), ElementsAre(0, 0, 640, 480));

    LONG size[4] = {};
    ASSERT_OK(pPresenter->GetNativeVideoSize(&size[0], &size[1], &size[2], &size[3]));
    EXPECT_THAT(size, ElementsAre(704, 576, 16, 9));
    // One null pointer fails the call, yet the other outputs are zeroed. The 16 stays because its
    // address was not passed.
    EXPECT_HR(E_POINTER, pPresenter->GetNativeVideoSize(&size[0], &size[1], nullptr, &size[3]));
    EXPECT_THAT(size, ElementsAre(0, 0, 16, 0));
    // Half and double the allocated 720 x 576, not the native 704 x 576.
    ASSERT_OK(pPresenter->GetMinIdealVideoSize(&size[0], &size[1]));
    ASSERT_OK(pPresenter->GetMaxIdealVideoSize(&size[2], &size[3]));
    EXPECT_THAT(size, ElementsAre(360, 288, 1440, 1152));
}

TEST_F(AllocatorPresenter, RepaintMakesTheDeviceThatWasMissing)
{
    pPresenter->UpdateReferenceWindow(nullptr);
    Advise();
    EXPECT_HR(E_POINTER, pPresenter->StartPresenting(0));

    pPresenter->UpdateReferenceWindow(window.Handle());
    ASSERT_OK(pPresenter->RepaintVideo(nullptr, nullptr));
    EXPECT_OK(pPresenter->StartPresenting(0));
}

TEST_F(AllocatorPresenter, DropsARefusedDeviceAndAllocatesOnTheOneBeingAnnounced)
{
    CComPtr<CFakeRendererNotify> pRenderer;
    ASSERT_OK(CreateComObject(&pRenderer));
    pRenderer->onDevice = [](IDirect3DDevice9*) { return E_FAIL; };
    // A refused device does not make AdviseNotify fail. It shows only in the next call, which
    // finds no device.
    ASSERT_OK(pPresenter->AdviseNotify(pRenderer));
    EXPECT_HR(E_POINTER, pPresenter->StartPresenting(0));

    CComPtr<IDirect3DDevice9> pAnnounced;
    // Allocate runs inside the announcement, so by then the presenter must already use the new
    // device and must let the renderer call back into it.
    pRenderer->onDevice = [&](IDirect3DDevice9* pDevice) {
        pAnnounced = pDevice;
        return Allocate();
    };
    ASSERT_OK(pPresenter->RepaintVideo(nullptr, nullptr));

    CComPtr<IDirect3DSurface9> pSurface;
    CComPtr<IDirect3DDevice9> pSurfaceDevice;
    ASSERT_OK(pPresenter->GetSurface(0, 0, 0, &pSurface));
    ASSERT_OK(pSurface->GetDevice(&pSurfaceDevice));
    EXPECT_EQ(pAnnounced.p, pSurfaceDevice.p);
}

TEST_F(AllocatorPresenter, NeedsACallbackButNoWindow)
{
    CComPtr<CD3DImageAllocatorPresenter> pOther;
    EXPECT_HR(E_INVALIDARG, CD3DImageAllocatorPresenter::CreateAllocatorPresenter(window.Handle(), nullptr, &pOther));
    EXPECT_EQ(nullptr, pOther.p);

    // A null window at creation still allows an allocation, whereas a null window set later leaves
    // the presenter without a device.
    ASSERT_OK(CD3DImageAllocatorPresenter::CreateAllocatorPresenter(nullptr, host.Callback(), &pPresenter));
    Advise();
    EXPECT_OK(Allocate());
}
