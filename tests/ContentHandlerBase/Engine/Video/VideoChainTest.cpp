#include "ContentHandlerBase/Engine/Video/Chain/FormatConversion.h"
#include "ContentHandlerBase/Engine/Video/Chain/FramerateConversion.h"
#include "ContentHandlerBase/Engine/Video/Renderers/RendererConnection.h"
#include "Outside/VideoDecoders.h"
#include "Outside/VideoPostProcessing.h"
#include "Support/LoggingHost.h"
#include "VideoFixture.h"

#include <optional>

using namespace Support;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
constexpr wchar_t kVmr9[] = L"Video Mixing Renderer 9";
constexpr wchar_t kColorspace[] = L"Zolt Colorspace Converter";

// The colour-space converter, the resizer or the frame-rate converter.
class CRecordingProcessor : public WithInterfaces<CRecordingFilter, IKyColorspaceConfig, IKyResizeConfig,
                                                  IKyFramerateConversion, ISplitScreen>
{
public:
    STDMETHODIMP FindPin(LPCWSTR id, IPin** ppPin) override
    {
        // The input pin is looked up as "In", while the recording filter knows its pins by number.
        return CBaseFilter::FindPin(std::wstring_view(id) == L"In" ? L"Pin 0" : id, ppPin);
    }

    STDMETHODIMP ResetColorspace() override { return Record("Reset"); }
    STDMETHODIMP AddColorspace(KyColorspaceType type) override
    {
        // Recorded before it is refused, so a turned-down type still shows in the list of calls.
        // Refusing one type this way leaves the others accepted, unlike Refuse("Add").
        const HRESULT hr = Record("Add", type);
        return type == m_refusedColorspace ? E_FAIL : hr;
    }
    STDMETHODIMP SetTarget(long width, long height, long width2, long height2, KyResizeMethod method,
                           KyFramePlacement placement) override
    {
        return Record("SetTarget", width, height, width2, height2, method, placement);
    }
    STDMETHODIMP SetFrameDuration(LONGLONG duration) override { return Record("SetFrameDuration", duration); }
    STDMETHODIMP SetMethod(KyFramerateConversionMethod method) override { return Record("SetMethod", method); }
    // Keeps the flags as well as recording them, so that GetFlags gives back what was last set.
    STDMETHODIMP SetFlags(DWORD flags) override { return Record("SetFlags", m_flags = flags); }
    // Not recorded, so reading the flags does not show up in the lists of calls that the tests
    // expect.
    STDMETHODIMP GetFlags(DWORD* pFlags) override { return ReturnValue(pFlags, m_flags); }
    STDMETHODIMP EnableSplitScreen(BOOL enable) override { return Record("EnableSplitScreen", enable); }
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved6)

    std::optional<KyColorspaceType> m_refusedColorspace;

private:
    DWORD m_flags = 0;
};

class VideoChain : public VideoFixture
{
protected:
    VideoChain()
    {
        // One class plays all three filters. With the interface hidden on these two, a search of
        // the graph for a frame-rate converter can find m_framerate alone.
        m_colorspace->Hide<IKyFramerateConversion>();
        m_resizer->Hide<IKyFramerateConversion>();
    }

    void RequestResize()
    {
        // Both sides are needed for a resize: the test below sets the width alone and gets no
        // resizer.
        m_pHandler->m_lResizeWidth.value = 720;
        m_pHandler->m_lResizeHeight.value = 480;
    }

    const StandIn<> m_deinterlacer{CLSID_KyDeinterlace};
    const StandIn<CRecordingProcessor> m_colorspace{CLSID_KyColorspace};
    const StandIn<CRecordingProcessor> m_resizer{CLSID_KyResize};
    const StandIn<CRecordingProcessor> m_framerate{CLSID_KyFramerate};
};
} // namespace

TEST_F(VideoChain, IsOnlyTheRendererUnlessMoreIsAskedFor)
{
    m_pHandler->m_lResizeWidth.value = 720;
    // The pin is handed over without the flag that asks for its decoding, so it must bring no
    // filter into the graph.
    m_pLine21Pin = m_pDecoder->AddOutput(CMediaType(MEDIATYPE_AUXLine21Data));
    ASSERT_HR(S_OK, Render(DecodeVideo_CheckAdapterForYUY2));
    EXPECT_THAT(ChainNames(), ElementsAre(kVmr9));
    EXPECT_EQ(2u, FilterCount());
}

TEST_F(VideoChain, TakesTheDisplayAdaptersAnswerAskedAhead)
{
    // Asked with the same flag that Render gets. The chain has to come out as it does in the test
    // above, where nothing is asked ahead.
    m_pHandler->AskAdapterAhead(DecodeVideo_CheckAdapterForYUY2);
    ASSERT_HR(S_OK, Render(DecodeVideo_CheckAdapterForYUY2));
    EXPECT_THAT(ChainNames(), ElementsAre(kVmr9));
}

TEST_F(VideoChain, RunsThroughEveryRequestedStageInOrder)
{
    const StandIn<> subtitles(CLSID_DirectVobSub);
    RequestResize();
    m_pHandler->m_eResizeMethod.value = EResizeMethod::Lanczos;
    m_pHandler->m_eFramePlacement.value = EFramePlacement::Stretch;
    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::Interpolate;
    m_pHandler->m_dFramerate.value = 25;
    m_pHandler->m_bInterpolateSplitScreen.value = true;
    // Runs straight after RenderVideo, while the graph is still being set up, so the list holds
    // the calls made on inserting the converter and none that a later update of it adds.
    m_afterRendering = [&] {
        // The duration is in units of 100 ns: 10,000,000 / 25 frames a second = 400,000.
        EXPECT_THAT(m_framerate->TakeCalls(),
                    ElementsAre("SetMethod(2)", "SetFrameDuration(400000)", "SetFlags(6)", "EnableSplitScreen(1)"));
    };

    ASSERT_OK(Render(DecodeVideo_AppendDeinterlacer | DecodeVideo_AppendDirectVobSub));
    EXPECT_THAT(ChainNames(), ElementsAre(L"Zolt Deinterlacer", L"DirectVobSub", kColorspace, L"Zolt Resize",
                                          L"Zolt Framerate Converter", kVmr9));
    EXPECT_THAT(m_colorspace->TakeCalls(), ElementsAre("Reset()", "Add(5)", "Add(1)"));
    // The requested size is passed twice, followed by the method and the placement.
    EXPECT_THAT(m_resizer->TakeCalls(), ElementsAre("SetTarget(720, 480, 720, 480, 2, 1)"));
}

TEST_F(VideoChain, ConvertsAnUnknownFormatForTheResizer)
{
    RequestResize();
    ASSERT_OK(Render(0, VideoType(MEDIASUBTYPE_UYVY)));
    EXPECT_THAT(ChainNames(), ElementsAre(kColorspace, L"Zolt Resize", kVmr9));
    // For a resize alone, two more types follow the two that are added in the test above, where
    // frames are interpolated too.
    EXPECT_THAT(m_colorspace->TakeCalls(), ElementsAre("Reset()", "Add(5)", "Add(1)", "Add(3)", "Add(7)"));
}

TEST_F(VideoChain, DeinterlacesDVUnaskedAndConvertsToYUY2WhenForced)
{
    // The decoder's class ID brings in the deinterlacer here, as no flag or setting asks for it.
    // The filter has to be replaced before Render, which adds the output pin to it.
    m_pDecoder = new CRecordingFilter(CLSID_DVVideoCodec);
    ASSERT_OK(Render(DecodeVideo_ForceYUY2Conversion));
    EXPECT_THAT(ChainNames(), ElementsAre(L"Zolt Deinterlacer", kColorspace, kVmr9));
    // The forced conversion has an order of its own: the type that comes third for the resizer is
    // added first.
    EXPECT_THAT(m_colorspace->TakeCalls(), ElementsAre("Reset()", "Add(3)", "Add(1)", "Add(7)"));
}

TEST_F(VideoChain, GoesOnWithoutTheStagesThatFail)
{
    m_pHandler->m_bForceSoftwareDeinterlacing.value = true;
    RequestResize();
    m_resizer->Refuse("SetTarget"); // By then it is connected.
    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::Standard;
    // The converter itself is there, but without this interface its stage counts as failed and the
    // filter is taken out again.
    m_framerate->Hide<ISplitScreen>();

    ASSERT_HR(S_OK, Render(DecodeVideo_AppendDirectVobSub));
    EXPECT_THAT(ChainNames(), ElementsAre(L"Zolt Deinterlacer", kVmr9));
}

TEST_F(VideoChain, ReachesTheRendererThroughTheConverterWhenTheFormatIsRefused)
{
    ASSERT_OK(Render(0, CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_Y411)));
    EXPECT_THAT(ChainNames(), ElementsAre(kColorspace, kVmr9));
    // The converter is put in just to make the connection, with no colour space set on it.
    EXPECT_THAT(m_colorspace->TakeCalls(), IsEmpty());
}

TEST_F(VideoChain, ConverterFollowsLaterSettingsButKeepsItsMethod)
{
    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::Standard;
    m_pHandler->m_bInterpolateSplitScreen.value = true;
    ASSERT_OK(Render());
    EXPECT_THAT(ChainNames(), ElementsAre(L"Zolt Framerate Converter", kVmr9));
    // Drops the calls made while rendering, so that the lists below hold the later updates alone.
    m_framerate->TakeCalls();

    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::None;
    m_pHandler->m_dFramerate.value = 50;
    // Moving the window updates the converter too, without a call of UpdateFramerateConversion by
    // the test.
    ASSERT_OK(m_pHandler->MoveWindow());
    // At 50 frames a second the duration is 10,000,000 / 50 = 200,000. With the method None the
    // flags gain 16 (6 + 16 = 22) and the split screen goes off although its setting is still
    // true. No SetMethod appears in either list: the method stays as it was when the converter was
    // inserted.
    EXPECT_THAT(m_framerate->TakeCalls(),
                ElementsAre("SetFrameDuration(200000)", "SetFlags(22)", "EnableSplitScreen(0)"));

    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::Interpolate;
    m_pHandler->UpdateFramerateConversion();
    EXPECT_THAT(m_framerate->TakeCalls(),
                ElementsAre("SetFrameDuration(200000)", "SetFlags(6)", "EnableSplitScreen(1)"));
}

TEST_F(VideoChain, SlideshowConverterGetsAFixedRate)
{
    IPin* const pPin = m_pDecoder->AddOutput(VideoType());
    ASSERT_OK(OpenWith(m_pDecoder));

    CComPtr<IPin> pOutputPin;
    ASSERT_OK(CHH::InsertFramerateConverter(GraphInterface<IGraphBuilder>(), pPin, &pOutputPin));
    // The caller goes on from the converter's output, its second pin.
    EXPECT_EQ(static_cast<IPin*>(m_framerate->GetPin(1)), pOutputPin);
    // 660,000 units of 100 ns are 66 ms a frame, about 15 frames a second, whatever the handler's
    // settings say.
    EXPECT_THAT(m_framerate->TakeCalls(), ElementsAre("SetFrameDuration(660000)", "SetMethod(1)"));
}

namespace
{
// Without the stand-ins of the outside filters.
class VideoChainAlone : public VideoFixture
{
};
} // namespace

TEST_F(VideoChainAlone, SlideshowConverterThatCannotBeHadIsMissing)
{
    IPin* const pPin = m_pDecoder->AddOutput(VideoType());
    ASSERT_OK(OpenWith(m_pDecoder));

    CComPtr<IPin> pOutputPin;
    // The caller sees E_NOINTERFACE for a converter that cannot be created, and its pin stays
    // null.
    EXPECT_HR(E_NOINTERFACE, CHH::InsertFramerateConverter(GraphInterface<IGraphBuilder>(), pPin, &pOutputPin));
    EXPECT_FALSE(pOutputPin);
}

namespace
{
// The logging host is announced to the whole machine.
class VideoChainExclusive : public VideoChain, protected LogCapture
{
protected:
    // The log of stages that all fail, run behind a decoder's pin of the given type in a graph of their own.
    std::vector<std::string> LogOfFailingStages(const CMediaType& type, const std::function<void(CChainEnd&)>& stages)
    {
        IPin* const pDecodedPin = m_pDecoder->AddOutput(type);
        return MessagesOf([&] {
            CComPtr<IGraphBuilder> pGraph;
            ASSERT_OK(pGraph.CoCreateInstance(CLSID_FilterGraphNoThread));
            ASSERT_OK(pGraph->AddFilter(m_pDecoder, L"Decoder"));
            CChainEnd chain(pGraph, pDecodedPin);
            stages(chain);
            // Holds for every test that uses this helper: after a failure the chain ends at the
            // decoder's pin again, ready for the next stage.
            EXPECT_EQ(pDecodedPin, chain.Pin());
            ASSERT_OK(pGraph->RemoveFilter(m_pDecoder));
        });
    }

    // The handler seen as its settings, so that what a test sets on m_pHandler is what the stages
    // read.
    const CQVPCGraphSettings& m_settings = *m_pHandler;
    CAdapterQuestion m_adapter;
};
} // namespace

TEST_F(VideoChainExclusive, FailedStagesAreLoggedWithTheCallsThatFailed)
{
    RequestResize();
    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::Interpolate;
    m_colorspace->Refuse("Add");
    m_resizer->Refuse("SetTarget");
    m_framerate->Refuse("SetFlags");

    const auto log = LogOfFailingStages(VideoType(MEDIASUBTYPE_UYVY), [&](CChainEnd& chain) {
        // The colour-space stages return success even when they fail, so the log is the one place
        // where their failure shows.
        EXPECT_OK(PrepareColorspace(m_settings, chain));
        AppendForcedResize(m_settings, chain);
        AppendForcedFramerate(m_settings, chain);
        EXPECT_OK(AppendYUY2Conversion(DecodeVideo_ForceYUY2Conversion, m_adapter, chain));
    });
    // The log quotes each failed call as it is written in the source. Renaming a variable or
    // changing an argument there means changing these strings too.
    for (const char* pszCall :
         {"pKyColorspaceConfig->AddColorspace(KyColorspaceType_NV12)",
          "pKyResizeConfig->SetTarget(m_lForcedResizeWidth, m_lForcedResizeHeight, m_lForcedResizeWidth, "
          "m_lForcedResizeHeight, eMethod, ePlacement)",
          "pKyFramerateConversion->SetFlags(IKYFRAMERATE_FLAG_HIGHSPEED | IKYFRAMERATE_FLAG_REFRESHRATE)",
          "pKyColorspaceConfig->AddColorspace(KyColorspaceType_YUY2)"})
    {
        EXPECT_THAT(log, Contains(HasSubstr(std::string("), from call ") + pszCall))) << pszCall;
    }
    // Each stage is reported as the engine's RenderVideo, which handlers know; the conversion to YUY2 has no stage
    // text.
    for (const char* pszStage : {"Failed preparing the colorspace for requested resize or framerate conversion method",
                                 "Failed resizing the video", "Failed converting the framerate"})
    {
        EXPECT_THAT(log, Contains(HasSubstr(std::string("CQVPCContentHandlerDirectShowBase::RenderVideo failed on exit "
                                                        "scope (") +
                                            pszStage + ")")))
            << pszStage;
    }
    // A colon straight after "exit scope" marks a report without a stage text. The conversion to
    // YUY2 must not leave one.
    EXPECT_THAT(log, Not(Contains(HasSubstr("failed on exit scope:"))));
}

TEST_F(VideoChainExclusive, ColourSpacesBeyondTheFirstTwoForTheResizerFailUnlogged)
{
    RequestResize();
    // Refuses one type and accepts the rest, so the types added before it for the resizer go
    // through.
    m_colorspace->m_refusedColorspace = KyColorspaceType_YUY2;

    const auto log = LogOfFailingStages(VideoType(MEDIASUBTYPE_UYVY), [&](CChainEnd& chain) {
        EXPECT_OK(PrepareColorspace(m_settings, chain));
        EXPECT_OK(AppendYUY2Conversion(DecodeVideo_ForceYUY2Conversion, m_adapter, chain));
    });
    // Once, by the conversion to YUY2 in front of the renderer.
    const std::string yuy2Call = "), from call pKyColorspaceConfig->AddColorspace(KyColorspaceType_YUY2)";
    EXPECT_EQ(1, std::ranges::count_if(
                     log, [&](const std::string& line) { return line.find(yuy2Call) != std::string::npos; }));
    // The refused type still fails the stage as a whole, which is logged; just the single call
    // goes without a line.
    EXPECT_THAT(log, Contains(HasSubstr("failed on exit scope (Failed preparing the colorspace")));
}

TEST_F(VideoChainExclusive, RendererThatTakesNoPinIsTriedThroughTheConverterAndLogged)
{
    // Has no input pin at all, so neither the decoder's pin nor the converter can be connected to
    // it.
    const CComPtr<CRecordingFilter> pRenderer = new CRecordingFilter;
    const auto log = LogOfFailingStages(VideoType(), [&](CChainEnd& chain) {
        ASSERT_OK(chain.Graph()->AddFilter(pRenderer, L"Renderer"));
        EXPECT_FAILS(ConnectVideoPinToRenderer(chain.Graph(), chain.Pin(), pRenderer));
        ASSERT_OK(chain.Graph()->RemoveFilter(pRenderer));
    });
    // One line comes from the converter's attempt to reach the renderer and one from the video
    // pin's own.
    for (const char* pszCall : {"DirectShowHelper::ConnectFirstUnconnectedPinsByMajorTypeDirect(pGraph, pColorSpace, "
                                "MEDIATYPE_NULL, pRenderer, MEDIATYPE_NULL)",
                                "DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorType(pGraph, pVideoPin, "
                                "pRenderer, MEDIATYPE_NULL)"})
    {
        EXPECT_THAT(log, Contains(HasSubstr(std::string("), from call ") + pszCall))) << pszCall;
    }
}

TEST_F(VideoChainExclusive, ConverterUpdateNeedsAGraphAndAConverterInIt)
{
    // Nothing has been rendered yet, so there is no graph to search. The update returns nothing to
    // the caller, which leaves the log as the evidence.
    const auto withoutGraph = MessagesOf([&] { m_pHandler->UpdateFramerateConversion(); });
    EXPECT_THAT(withoutGraph, Contains(HasSubstr("ERROR: pointer pGraphBuilder is null")));

    ASSERT_OK(Render());
    const auto withoutConverter = MessagesOf([&] { m_pHandler->UpdateFramerateConversion(); });
    // 0x80004002 is E_NOINTERFACE: the graph is there, but no filter in it offers the converter's
    // interface. That is a failed search and not a null pointer, hence the check below.
    EXPECT_THAT(withoutConverter,
                Contains(HasSubstr("UpdateFramerateConverter failed on exit scope: HRESULT 0x80004002")));
    EXPECT_THAT(withoutConverter, Not(Contains(HasSubstr("ERROR: pointer"))));
}
