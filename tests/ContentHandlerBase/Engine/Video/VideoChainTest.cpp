#include "ContentHandlerBase/Engine/Video/Chain/FramerateConversion.h"
#include "Outside/VideoDecoders.h"
#include "Outside/VideoPostProcessing.h"
#include "VideoFixture.h"

using namespace Support;
using testing::ElementsAre;
using testing::IsEmpty;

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
        return CBaseFilter::FindPin(std::wstring_view(id) == L"In" ? L"Pin 0" : id, ppPin);
    }

    STDMETHODIMP ResetColorspace() override { return Record("Reset"); }
    STDMETHODIMP AddColorspace(KyColorspaceType type) override { return Record("Add", type); }
    STDMETHODIMP SetTarget(long width, long height, long width2, long height2, KyResizeMethod method,
                           KyFramePlacement placement) override
    {
        return Record("SetTarget", width, height, width2, height2, method, placement);
    }
    STDMETHODIMP SetFrameDuration(LONGLONG duration) override { return Record("SetFrameDuration", duration); }
    STDMETHODIMP SetMethod(KyFramerateConversionMethod method) override { return Record("SetMethod", method); }
    STDMETHODIMP SetFlags(DWORD flags) override { return Record("SetFlags", m_flags = flags); }
    STDMETHODIMP GetFlags(DWORD* pFlags) override { return ReturnValue(pFlags, m_flags); }
    STDMETHODIMP EnableSplitScreen(BOOL enable) override { return Record("EnableSplitScreen", enable); }
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved6)

private:
    DWORD m_flags = 0;
};

class VideoChain : public VideoFixture
{
protected:
    VideoChain()
    {
        m_colorspace->Hide<IKyFramerateConversion>();
        m_resizer->Hide<IKyFramerateConversion>();
    }

    void RequestResize()
    {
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
    m_pLine21Pin = m_pDecoder->AddOutput(CMediaType(MEDIATYPE_AUXLine21Data));
    ASSERT_HR(S_OK, Render(DecodeVideo_CheckAdapterForYUY2));
    EXPECT_THAT(ChainNames(), ElementsAre(kVmr9));
    EXPECT_EQ(2u, FilterCount());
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
    m_afterRendering = [&] {
        EXPECT_THAT(m_framerate->TakeCalls(),
                    ElementsAre("SetMethod(2)", "SetFrameDuration(400000)", "SetFlags(6)", "EnableSplitScreen(1)"));
    };

    ASSERT_OK(Render(DecodeVideo_AppendDeinterlacer | DecodeVideo_AppendDirectVobSub));
    EXPECT_THAT(ChainNames(), ElementsAre(L"Zolt Deinterlacer", L"DirectVobSub", kColorspace, L"Zolt Resize",
                                          L"Zolt Framerate Converter", kVmr9));
    EXPECT_THAT(m_colorspace->TakeCalls(), ElementsAre("Reset()", "Add(5)", "Add(1)"));
    EXPECT_THAT(m_resizer->TakeCalls(), ElementsAre("SetTarget(720, 480, 720, 480, 2, 1)"));
}

TEST_F(VideoChain, ConvertsAnUnknownFormatForTheResizer)
{
    RequestResize();
    ASSERT_OK(Render(0, VideoType(MEDIASUBTYPE_UYVY)));
    EXPECT_THAT(ChainNames(), ElementsAre(kColorspace, L"Zolt Resize", kVmr9));
    EXPECT_THAT(m_colorspace->TakeCalls(), ElementsAre("Reset()", "Add(5)", "Add(1)", "Add(3)", "Add(7)"));
}

TEST_F(VideoChain, DeinterlacesDVUnaskedAndConvertsToYUY2WhenForced)
{
    m_pDecoder = new CRecordingFilter(CLSID_DVVideoCodec);
    ASSERT_OK(Render(DecodeVideo_ForceYUY2Conversion));
    EXPECT_THAT(ChainNames(), ElementsAre(L"Zolt Deinterlacer", kColorspace, kVmr9));
    EXPECT_THAT(m_colorspace->TakeCalls(), ElementsAre("Reset()", "Add(3)", "Add(1)", "Add(7)"));
}

TEST_F(VideoChain, GoesOnWithoutTheStagesThatFail)
{
    m_pHandler->m_bForceSoftwareDeinterlacing.value = true;
    RequestResize();
    m_resizer->Refuse("SetTarget"); // By then it is connected.
    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::Standard;
    m_framerate->Hide<ISplitScreen>();

    ASSERT_HR(S_OK, Render(DecodeVideo_AppendDirectVobSub));
    EXPECT_THAT(ChainNames(), ElementsAre(L"Zolt Deinterlacer", kVmr9));
}

TEST_F(VideoChain, ReachesTheRendererThroughTheConverterWhenTheFormatIsRefused)
{
    ASSERT_OK(Render(0, CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_Y411)));
    EXPECT_THAT(ChainNames(), ElementsAre(kColorspace, kVmr9));
    EXPECT_THAT(m_colorspace->TakeCalls(), IsEmpty());
}

TEST_F(VideoChain, ConverterFollowsLaterSettingsButKeepsItsMethod)
{
    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::Standard;
    m_pHandler->m_bInterpolateSplitScreen.value = true;
    ASSERT_OK(Render());
    EXPECT_THAT(ChainNames(), ElementsAre(L"Zolt Framerate Converter", kVmr9));
    m_framerate->TakeCalls();

    m_pHandler->m_eFramerateConversionMethod.value = EFramerateConversionMethod::None;
    m_pHandler->m_dFramerate.value = 50;
    ASSERT_OK(m_pHandler->MoveWindow());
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
    EXPECT_EQ(static_cast<IPin*>(m_framerate->GetPin(1)), pOutputPin);
    EXPECT_THAT(m_framerate->TakeCalls(), ElementsAre("SetFrameDuration(660000)", "SetMethod(1)"));
}
