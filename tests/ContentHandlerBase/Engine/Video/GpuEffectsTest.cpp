/*
 * Checks how GPU effects are put in front of a video renderer, used through the handler, and
 * dropped when rendering fails. For the VMR9 the effects form a chain of allocators; for the EVR
 * they are transforms in the topology of a presenter wrapper, which a fake replaces here. Effects
 * are installed under their class identifiers before rendering starts, because the handler creates
 * them while it sets up the renderer. The tests then look at three places: the calls an effect
 * logged, the objects in the wrapper's topology, and the handler's interface cache.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/EffectTopology.h"
#include "ContentHandlerBase/Engine/Video/Renderers/GpuEffects.h"
#include "Edges.h"
#include "FakeGpuEffect.h"
#include "Presentation/Vmr9/D3DImageAllocatorPresenter.h"
#include "Support/Evr.h"
#include "Support/LoggingHost.h"
#include "Support/SurfaceHost.h"
#include "VideoFixture.h"

using namespace Support;
using testing::ElementsAre;
using ResizeEffect = InstalledEffect<IGpuVideoEffect, IGpuVideoRotation>;

namespace
{
// The EVR presenter wrapper. Its topology is the system's; it aggregates the presenter of the last node, and passes
// the calls that the EVR makes of a presenter on to it.
class CFakeWrapper : public WithInterfaces<CUnknown, IMFGetService, IMFTopoLoader, IMFVideoPresenter>
{
public:
    // What Load reports. A failure here lets a test see how rendering goes on without the wrapper.
    HRESULT loadResult = S_OK;

    CFakeWrapper()
    {
        EXPECT_OK(CALL_LIBRARY(L"mf.dll", MFCreateTopology)(&m_pTopology));
        EXPECT_OK(CALL_LIBRARY(L"mf.dll", MFCreateTopologyNode)(MF_TOPOLOGY_SOURCESTREAM_NODE, &m_pSource));
        EXPECT_OK(CALL_LIBRARY(L"mf.dll", MFCreateTopologyNode)(MF_TOPOLOGY_OUTPUT_NODE, &m_pOutput));
        EXPECT_OK(m_pTopology->AddNode(m_pSource));
        EXPECT_OK(m_pTopology->AddNode(m_pOutput));
        // Starts with the source joined directly to the output, so there is a link into which
        // effects can be inserted.
        EXPECT_OK(m_pSource->ConnectOutput(0, m_pOutput, 0));
    }

    void AggregateSystemPresenter()
    {
        CComPtr<IUnknown> pInner;
        // The wrapper is passed as the outer object, and COM then requires that the inner one be
        // asked for IUnknown, which the type of pInner provides. The output node keeps the
        // reference once pInner goes out of scope.
        EXPECT_OK(CALL_LIBRARY(L"evr.dll", MFCreateVideoPresenter)(GetUnknown(), IID_IDirect3DDevice9,
                                                                   IID_PPV_ARGS(&pInner)));
        EXPECT_OK(m_pOutput->SetObject(pInner));
    }

    IMFTopology* Topology() const { return m_pTopology; }

    // The objects behind the source node.
    std::vector<IUnknown*> Chain() const
    {
        std::vector<IUnknown*> objects;
        DWORD input = 0;
        // Follows output 0 from node to node until a node has none, which is the output node. The
        // source node itself is not listed, so the presenter is the last entry.
        for (CComPtr<IMFTopologyNode> pNode = m_pSource, pNext; SUCCEEDED(pNode->GetOutput(0, &pNext, &input));
             pNode = pNext)
        {
            CComPtr<IUnknown> pObject;
            pNext->GetObject(&pObject);
            // Asks for IUnknown because COM guarantees a stable pointer only for that interface,
            // and tests compare these pointers with GetUnknown(). The list holds no references;
            // the topology's nodes keep the objects alive.
            objects.push_back(CComQIPtr<IUnknown>(pObject));
        }
        return objects;
    }

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override
    {
        if (SUCCEEDED(WithInterfaces::NonDelegatingQueryInterface(iid, ppObject)))
            return S_OK;
        // What the wrapper lacks is looked for on the presenter, as aggregation demands. This
        // needs an object in the output node, since the last entry is used without a check.
        return Chain().back()->QueryInterface(iid, ppObject);
    }

    STDMETHODIMP GetService(REFGUID service, REFIID iid, void** ppObject) override
    {
        // The topology is answered first, whatever the service, since the effect code finds the
        // nodes through it. Other requests go to the presenter's own services and then to the
        // wrapper's interfaces.
        if (iid == __uuidof(IMFTopology))
            return m_pTopology->QueryInterface(iid, ppObject);
        if (const CComQIPtr<IMFGetService> pPresenter = Chain().back();
            pPresenter && SUCCEEDED(pPresenter->GetService(service, iid, ppObject)))
            return S_OK;
        return QueryInterface(iid, ppObject);
    }

    STDMETHODIMP Load(IMFTopology* pInput, IMFTopology** ppOutput, IMFTopology*) override
    {
        // Hands the input back as the loaded topology, with a reference added for the caller, even
        // if loadResult is a failure. The nodes that Chain walks are therefore the ones the
        // handler changed.
        CComPtr<IMFTopology>(pInput).CopyTo(ppOutput);
        return loadResult;
    }

    STDMETHODIMP OnClockStart(MFTIME time, LONGLONG llOffset) override
    {
        // The presenter is looked up anew for each call, so one that was put into the output node
        // later is used at once. The temporary pointer holds it until the call returns.
        return Presenter()->OnClockStart(time, llOffset);
    }
    STDMETHODIMP OnClockStop(MFTIME time) override { return Presenter()->OnClockStop(time); }
    STDMETHODIMP OnClockPause(MFTIME time) override { return Presenter()->OnClockPause(time); }
    STDMETHODIMP OnClockRestart(MFTIME time) override { return Presenter()->OnClockRestart(time); }
    STDMETHODIMP OnClockSetRate(MFTIME time, float fRate) override { return Presenter()->OnClockSetRate(time, fRate); }
    STDMETHODIMP ProcessMessage(MFVP_MESSAGE_TYPE eMessage, ULONG_PTR ulParam) override
    {
        return Presenter()->ProcessMessage(eMessage, ulParam);
    }
    STDMETHODIMP GetCurrentMediaType(IMFVideoMediaType** ppMediaType) override
    {
        return Presenter()->GetCurrentMediaType(ppMediaType);
    }

private:
    CComPtr<IMFVideoPresenter> Presenter() const { return CComQIPtr<IMFVideoPresenter>(Chain().back()); }

    CComPtr<IMFTopology> m_pTopology;
    CComPtr<IMFTopologyNode> m_pSource;
    CComPtr<IMFTopologyNode> m_pOutput;
};

class GpuEffects : public VideoFixture
{
protected:
    void SetUp() override
    {
        // Turning an effect on does not install it: a test that wants one must also put it under
        // its class identifier.
        m_pHandler->m_bEnableSmartSharpen.value = true;
        m_pHandler->m_bEnableSmartColor.value = true;
        m_pHandler->m_bEnableSmartResize.value = true;
    }

    HRESULT RenderToSurfaces(long lFlags = 0, const CMediaType& type = VideoType())
    {
        // Surface rendering and its callback have to be set up before Render, which builds the
        // renderer to suit them.
        EXPECT_OK(InitializeForSurfaces());
        EXPECT_OK(m_pHandler->SetupRenderingCallback(Make<SurfaceHost>()));
        return Render(lFlags, type);
    }

    template <class Control>
    bool IsCached() const
    {
        CComPtr<Control> pControl;
        // Looks in the handler's cache of interfaces, which shows whether the handler still knows
        // an effect, not whether the effect object exists.
        return SUCCEEDED(m_pHandler->m_filters.GetInterfaceFromCache(&pControl));
    }
};
} // namespace

TEST(EffectTopology, OrdersTransformsByTypeAndPlacesThePictureInTheLastThatRenders)
{
    // The types are installed out of order, and 5 is used twice, to show both the sorting and what
    // happens to equals.
    const InstalledEffect<> five(CLSID_SmartSharpenTransform, 5), two(CLSID_SmartColorTransform, 2),
        secondFive(CLSID_SmartResizeTransform, 5), one(CLSID_SmartSubtitleTransform, 1);
    const CComPtr<CFakeWrapper> pWrapper = new CFakeWrapper;
    const CComPtr<CRecordingFilter> pPresenter = new CRecordingFilter;
    const MFVideoNormalizedRect rect{0, 0.25f, 1, 0.75f};
    // Before any effect is in the topology there is nothing to take the rectangle, and this is
    // reported as a failure.
    EXPECT_FAILS(SetStreamOutputRectOnRenderingPlugins(pWrapper, rect));

    ASSERT_OK(ReconnectToCustomPresenter(pWrapper->Topology(), pPresenter->GetUnknown()));
    for (const CLSID& clsid : {CLSID_SmartSharpenTransform, CLSID_SmartColorTransform, CLSID_SmartResizeTransform,
                               CLSID_SmartSubtitleTransform})
        EXPECT_TRUE(AppendGPUEffectMFT(pWrapper->Topology(), clsid));
    // No effect is installed under this class identifier, so nothing is appended.
    EXPECT_FALSE(AppendGPUEffectMFT(pWrapper->Topology(), CLSID_SmartColorAllocator));
    // Types rise along the chain, and equal types keep the order in which they were appended: five
    // stays ahead of secondFive. The presenter remains last.
    EXPECT_THAT(pWrapper->Chain(), ElementsAre(one->GetUnknown(), two->GetUnknown(), five->GetUnknown(),
                                               secondFive->GetUnknown(), pPresenter->GetUnknown()));

    ASSERT_OK(SetStreamOutputRectOnRenderingPlugins(pWrapper, rect));
    // The type 2 effect receives the rectangle, although effects of type 5 follow it, while the
    // type 1 effect keeps its zeros. The values are exact in a float, so they can be compared
    // without a tolerance.
    EXPECT_EQ(EdgesOf(rect), EdgesOf(two->outputRect));
    EXPECT_EQ(Edges{}, EdgesOf(one->outputRect));
}

namespace
{
// An EVR whose topology is no more than a source node, or that has no topology to give.
class CLoneSourceEvr : public WithInterfaces<CUnknown, IMFGetService>
{
public:
    CLoneSourceEvr()
    {
        EXPECT_OK(CALL_LIBRARY(L"mf.dll", MFCreateTopology)(&m_pTopology));
        CComPtr<IMFTopologyNode> pSource;
        EXPECT_OK(CALL_LIBRARY(L"mf.dll", MFCreateTopologyNode)(MF_TOPOLOGY_SOURCESTREAM_NODE, &pSource));
        // The source is left unconnected, so asking it for its output fails, and with it any walk
        // along the nodes.
        EXPECT_OK(m_pTopology->AddNode(pSource));
    }

    IMFTopology* Topology() const { return m_pTopology; }

    STDMETHODIMP GetService(REFGUID, REFIID iid, void** ppObject) override
    {
        // Switches between the two failures: a topology that leads nowhere, or no topology.
        // Without one, the out pointer is cleared as COM expects of a failed call.
        if (bHasTopology)
            return m_pTopology->QueryInterface(iid, ppObject);
        *ppObject = nullptr;
        return MF_E_UNSUPPORTED_SERVICE;
    }

    bool bHasTopology = true;

private:
    CComPtr<IMFTopology> m_pTopology;
};

class EffectTopologyExclusive : public testing::Test, protected LogCapture
{
};
} // namespace

TEST_F(EffectTopologyExclusive, FailuresOnASourceWithoutOutputAreLoggedAsTheCallsThatFailed)
{
    using testing::Contains;
    using testing::HasSubstr;
    const CComPtr<CLoneSourceEvr> pEvr = new CLoneSourceEvr;
    const CComPtr<CRecordingFilter> pPresenter = new CRecordingFilter;
    const MFVideoNormalizedRect rect{0, 0, 1, 1};

    const auto log = MessagesOf([&] {
        // Three calls, three different points of failure: reconnecting the presenter, walking from
        // the source, and fetching the topology.
        EXPECT_FAILS(ReconnectToCustomPresenter(pEvr->Topology(), pPresenter->GetUnknown()));
        EXPECT_FAILS(SetStreamOutputRectOnRenderingPlugins(pEvr, rect));
        pEvr->bHasTopology = false;
        EXPECT_HR(MF_E_UNSUPPORTED_SERVICE, SetStreamOutputRectOnRenderingPlugins(pEvr, rect));
    });
    // The log quotes the failing expression as it is written in the engine, so renaming a variable
    // there means changing these strings too.
    for (const char* pszCall :
         {"pSourceNode->GetOutput(0, &pRendererNode, NULL)", "pCurrNode->GetOutput(0, &pNextNode, &dwTmp)",
          "pEvr->GetService(MR_VIDEO_RENDER_SERVICE, __uuidof(IMFTopology), "
          "reinterpret_cast<void**>(&pTopology))"})
    {
        EXPECT_THAT(log, Contains(HasSubstr(std::string("), from call ") + pszCall))) << pszCall;
    }
}

TEST_F(GpuEffects, AreChainedBeforeTheVmr9ExceptThoseMissingOrRefusing)
{
    const InstalledEffect<ISmartSharpen> sharpen(CLSID_SmartSharpenAllocator);
    const ResizeEffect resize(CLSID_SmartResizeAllocator);
    const InstalledEffect<ISmartSubtitle> subtitle(CLSID_SmartSubtitleAllocator);
    // Must come before rendering, since AdviseNotify is called while the chain is built. Its
    // refusal ends the contact: no AdviseSurfaceAllocator follows, and the effect is not cached.
    sharpen->Refuse("AdviseNotify");

    // The fixture sets no switch for subtitles, so the subtitle effect is asked for through this
    // flag. No colour effect is installed, and the chain is built without it.
    ASSERT_OK(RenderToSurfaces(DecodeVideo_ExternalSubtitles));
    EXPECT_THAT(sharpen->TakeCalls(), ElementsAre("AdviseNotify()"));
    EXPECT_THAT(resize->TakeCalls(), ElementsAre("AdviseNotify()", "AdviseSurfaceAllocator()"));
    EXPECT_THAT(subtitle->TakeCalls(), ElementsAre("AdviseNotify()", "AdviseSurfaceAllocator()"));
    EXPECT_FALSE(IsCached<ISmartSharpen>());
    EXPECT_FALSE(IsCached<ISmartColor>());
    EXPECT_TRUE(IsCached<ISmartSubtitle>());
    EXPECT_TRUE(m_pHandler->GetCurrentAllocatorPresenter());
    EXPECT_HR(E_FAIL, m_pHandler->EnableVideoEffect(VARIANT_TRUE)); // Only a windowed EVR has the switch.
}

TEST_F(GpuEffects, OfAFailedRendererAreForgotten)
{
    const ResizeEffect resize(CLSID_SmartResizeAllocator);
    const StandIn<> brokenEvr(CLSID_EnhancedVideoRenderer);
    // The MIDI media type makes rendering fail, but not before the resize effect was advised, as
    // the log below shows. Without that, finding the effect gone would prove nothing.
    EXPECT_HR(E_FAIL, RenderToSurfaces(0, CMediaType(MEDIATYPE_Midi)));

    EXPECT_THAT(resize->TakeCalls(), testing::Contains("AdviseSurfaceAllocator()"));
    EXPECT_FALSE(IsCached<IGpuVideoEffect>());
    EXPECT_FALSE(m_pHandler->GetCurrentAllocatorPresenter());
    EXPECT_FALSE(Offers(IID_IQVPCRTVideoRotation));
    // With the effect dropped, the calls that depend on it report a missing interface instead of
    // reaching the old object.
    EXPECT_HR(E_NOINTERFACE, m_pHandler->RotateVideo(QVPCVideoRotation_90));
    EXPECT_HR(E_NOINTERFACE,
              m_pHandler->SetCurrentRenderingMode(CComBSTR(QVPC::RenderingMode::StretchNonlinear), CComVariant()));
}

TEST_F(GpuEffects, ResizeEffectRotatesAndStretches)
{
    const ResizeEffect resize(CLSID_SmartResizeAllocator);
    ASSERT_OK(RenderToSurfaces());
    ASSERT_TRUE(Offers(IID_IQVPCRTVideoRotation));
    // Throws away the calls logged during rendering, so that the later list starts with those made
    // here.
    resize->TakeCalls();

    // Values outside 0 to 3 are accepted but turned into 0. Since -1 comes right after 3, the
    // result shows a reset, not a value left over from before.
    for (const auto& [given, reported] : {std::pair{2, 2}, {4, 0}, {3, 3}, {-1, 0}})
    {
        ASSERT_OK(m_pHandler->RotateVideo(given));
        EXPECT_EQ(reported, ValueOf(m_pHandler, &IQVPCRTVideoRotation::GetVideoRotation));
    }
    // Set behind the handler's back: the rotation is read from the effect, and an angle outside
    // the known ones is reported as 0.
    resize->angle = 7;
    EXPECT_EQ(0, ValueOf(m_pHandler, &IQVPCRTVideoRotation::GetVideoRotation));

    EXPECT_OK(m_pHandler->SetCurrentRenderingMode(CComBSTR(QVPC::RenderingMode::StretchNonlinear), CComVariant()));
    EXPECT_OK(m_pHandler->SetCurrentRenderingMode(CComBSTR(QVPC::RenderingMode::Stretch), CComVariant()));
    EXPECT_THAT(resize->TakeCalls(), ElementsAre("EnableNonLinearStretch(1)", "EnableNonLinearStretch(0)"));

    // While the setting has the effect stretch, the host's wish is only remembered.
    m_pHandler->m_bUseNonLinearStretching.value = true;
    EXPECT_OK(m_pHandler->SetKeepAspectRatio(VARIANT_FALSE));
    EXPECT_FALSE(ValueOf(m_pHandler, &IQVPCRTVideoWindow2::GetKeepAspectRatio));
    m_pHandler->m_bUseNonLinearStretching.value = false;
    // With the setting off, the renderer's own value is seen again. It is still true, because the
    // wish did not get that far.
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTVideoWindow2::GetKeepAspectRatio));
}

namespace
{
class GpuEffectsOnEvr : public GpuEffects
{
protected:
    void SetUp() override
    {
        QV_REQUIRE_EVR();
        GpuEffects::SetUp();
        m_pHandler->m_eSelectedRenderer.value = EVideoRenderer::Evr;

        // Built here and not with the fixture, because its constructor already calls into mf.dll,
        // which should wait for the check above. The presenter has to be in the output node before
        // the class is registered and the handler can ask the wrapper for interfaces.
        m_pWrapper = new CFakeWrapper;
        m_pWrapper->AggregateSystemPresenter();
        m_wrapperClass.emplace(CLSID_EvrPresenterWrapper, m_pWrapper->GetUnknown());
    }

    // Installed, and then left behind by a renderer that failed.
    void ExpectEffectForgotten() const
    {
        // The fake wrapper keeps its topology after the failure, which proves that the effect had
        // been installed. The two checks that follow show that the handler itself no longer uses
        // it.
        EXPECT_THAT(m_pWrapper->Chain(), testing::Contains(m_resize->GetUnknown()));
        EXPECT_FALSE(IsCached<IGpuVideoEffect>());
        EXPECT_FALSE(Offers(IID_IQVPCRTVideoRotation));
    }

    // Type 1 is all that the ordering needs here, as this is the one effect installed.
    const ResizeEffect m_resize{CLSID_SmartResizeTransform, 1};
    CComPtr<CFakeWrapper> m_pWrapper;
    std::optional<ScopedClass> m_wrapperClass;
};
} // namespace

TEST_F(GpuEffectsOnEvr, RunInTheWrapperAndCanBeSwitched)
{
    ASSERT_OK(Render());
    ASSERT_EQ(EVideoRenderer::Evr, m_pHandler->m_lRendererInUse);
    // The second entry is the presenter; which object that is does not matter here.
    EXPECT_THAT(m_pWrapper->Chain(), ElementsAre(m_resize->GetUnknown(), testing::_));
    EXPECT_TRUE(Offers(IID_IQVPCRTVideoRotation));

    EXPECT_OK(m_pHandler->EnableVideoEffect(VARIANT_TRUE));
    // VARIANT_TRUE is -1, so a plain 1 does not count as true and reaches the effect as 0.
    EXPECT_OK(m_pHandler->EnableVideoEffect(1));
    EXPECT_THAT(m_resize->TakeCalls(), ElementsAre("EnableEffect(1)", "EnableEffect(0)"));
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlayback::IsVideoEffectEnabled));
}

TEST_F(GpuEffectsOnEvr, RunInTheWrapperAheadOfTheSurfacePresenter)
{
    ASSERT_OK(RenderToSurfaces());
    ASSERT_EQ(EVideoRenderer::Evr, m_pHandler->m_lRendererInUse);
    // The order is the same as for a windowed EVR: the effect comes first, whichever presenter
    // ends the chain.
    EXPECT_THAT(m_pWrapper->Chain(), ElementsAre(m_resize->GetUnknown(), testing::_));
    EXPECT_TRUE(Offers(IID_IQVPCRTVideoRotation));
    EXPECT_HR(E_FAIL, m_pHandler->EnableVideoEffect(VARIANT_TRUE)); // The switch is the windowed EVR's.
}

TEST_F(GpuEffectsOnEvr, AreLeftOutWhenTheWrapperFails)
{
    m_pWrapper->loadResult = E_FAIL;
    // Effects are optional: when the wrapper cannot load its topology, rendering still succeeds on
    // the EVR, and resizing works without an effect to place the picture.
    ASSERT_OK(Render());
    EXPECT_EQ(EVideoRenderer::Evr, m_pHandler->m_lRendererInUse);
    EXPECT_FALSE(IsCached<IGpuVideoEffect>());
    EXPECT_OK(m_pHandler->ResizeWindow());
}

// The EVR takes no sound, so each attempt fails after its effects were installed.
TEST_F(GpuEffectsOnEvr, OfAFailedWindowedAttemptAreForgotten)
{
    EXPECT_HR(E_FAIL, Render(0, CMediaType(MEDIATYPE_Midi)));
    ExpectEffectForgotten();
    // The switch must not outlive the attempt, or it would act on an effect that no renderer uses.
    EXPECT_HR(E_FAIL, m_pHandler->EnableVideoEffect(VARIANT_TRUE));
}

TEST_F(GpuEffectsOnEvr, OfAFailedRenderlessAttemptAreForgotten)
{
    EXPECT_HR(E_FAIL, RenderToSurfaces(0, CMediaType(MEDIATYPE_Midi)));
    ExpectEffectForgotten();
    // On this path the allocator presenter has to go as well, since it was made for the renderer
    // that failed.
    EXPECT_FALSE(m_pHandler->GetCurrentAllocatorPresenter());
}
