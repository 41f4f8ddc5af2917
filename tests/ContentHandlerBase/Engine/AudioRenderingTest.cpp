/*
 * Checks which filter ends up at the audio end of a DirectShow graph. The fixture gives a test
 * handler a build function that connects a WAV file to a parser and lets the engine render the
 * parser's output. Tests vary the flags, the class registered as the Zolt renderer, and whether
 * the graph may find a renderer by itself. They then look for filters by name and read the signals
 * that were sent. A last test covers the statistics switch.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/AudioRenderer.h"
#include "Outside/FilterStatistics.h"
#include "Platform/Filters/BaseFilter.h"

using namespace Support;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Serves two tests: it records whether statistics were switched on, and it takes the place of a
// renderer that does not connect.
class CStatisticsFilter : public WithInterfaces<CBaseFilter, IStatisticsTrigger, IStatisticsSwitch>
{
public:
    CStatisticsFilter() : WithInterfaces(GUID_NULL) {}
    STDMETHODIMP EnableStatistics(BOOL bEnable) override { return ReturnValue(&m_bEnabled, bEnable); }

    BOOL m_bEnabled = FALSE;
};

// Stands in for a machine without sound drivers: the graph finds no renderer by itself.
class CRefuseEveryFilter : public WithInterfaces<CUnknown, IAMGraphBuilderCallback>
{
public:
    CRefuseEveryFilter() : WithInterfaces() {}
    // A failing return makes the graph builder drop the candidate, here before it is created and
    // in CreatedFilter afterwards.
    STDMETHODIMP SelectedFilter(IMoniker*) override { return E_FAIL; }
    STDMETHODIMP CreatedFilter(IBaseFilter*) override { return E_FAIL; }
};

// Supplies the DirectSound renderer as a working object to register under another class id. The
// result is null if it cannot be created.
CComPtr<IUnknown> MakeSystemRenderer()
{
    CComPtr<IUnknown> pRenderer;
    pRenderer.CoCreateInstance(CLSID_DSoundRender);
    return pRenderer;
}

class AudioRendering : public EngineFixture
{
protected:
    // Builds a graph in which the engine renders the PCM pin of a WAV parser.
    HRESULT Render(DWORD dwFlags, bool bGraphFindsRenderer = true)
    {
        // Each call starts with a new handler, so one test can render several times with different
        // flags.
        m_pHandler = Make<CTestHandler>();
        // Has to be in place before the handler is initialized. The handler keeps the function
        // after this method returns, so the flags are captured by value.
        m_pHandler->m_build = [=, this](IGraphBuilder* pGraph) {
            using namespace DirectShowHelper;
            CComPtr<IBaseFilter> pSource, pParser;
            CComPtr<IPin> pPin;
            QV_RETURN_IF_FAILED(pGraph->AddSourceFilter(MediaFile(L"tone.wav").c_str(), L"Source", &pSource));
            QV_RETURN_IF_FAILED(AddFilterByCLSID(pGraph, CLSID_WAVEParser, L"Parser", &pParser));
            // The parser offers an audio output only after its input is connected, so this comes
            // before the search for the pin.
            QV_RETURN_IF_FAILED(ConnectFirstUnconnectedPinsByMajorTypeDirect(pGraph, pSource, {}, pParser, {}));
            QV_RETURN_IF_FAILED(FindFirstAudioPin(pParser, PINDIR_OUTPUT, &pPin));
            // Set only after source and parser are connected, so the refusal affects nothing but
            // the search for a renderer.
            if (!bGraphFindsRenderer)
                CComQIPtr<IObjectWithSite>(pGraph)->SetSite((new CRefuseEveryFilter)->GetUnknown());
            return m_pHandler->DecodeAndRenderAudio(pGraph, pPin, dwFlags);
        };
        QV_RETURN_IF_FAILED(Initialize());
        return m_pHandler->EndSetup();
    }

    bool HasFilter(const wchar_t* pszName)
    {
        // The pointer only receives the result; the name decides the answer.
        CComPtr<IBaseFilter> pFilter;
        return SUCCEEDED(GraphInterface<IGraphBuilder>()->FindFilterByName(pszName, &pFilter));
    }
};

using PostBuild = EngineFixture;
} // namespace

TEST_F(AudioRendering, PrefersTheZoltRendererUnlessToldOtherwise)
{
    // Registers a renderer that really connects, so its name in the graph shows that the engine
    // tried this class first. It stays registered for the second run, where the flag alone makes
    // the difference.
    const ScopedClass zoltRenderer(CLSID_KyAudioRenderer, MakeSystemRenderer);
    ASSERT_OK(Render(0));
    EXPECT_TRUE(HasFilter(L"Zolt Audio Renderer"));

    ASSERT_OK(Render(DecodeAudio_UseDefaultAudioRenderer));
    EXPECT_TRUE(HasFilter(L"Default Audio Renderer"));
    EXPECT_FALSE(HasFilter(L"Zolt Audio Renderer"));
}

TEST_F(AudioRendering, LeavesTheChoiceToTheGraphWhenTheRendererDoesNotConnect)
{
    const ScopedClass zoltRenderer(CLSID_KyAudioRenderer, (new CStatisticsFilter)->GetUnknown());
    ASSERT_OK(Render(0));
    // The renderer that did not connect must not stay in the graph.
    EXPECT_FALSE(HasFilter(L"Zolt Audio Renderer"));
    // Basic audio control shows that the graph found a renderer of its own, which is why no signal
    // is expected either.
    EXPECT_OK(m_pHandler->m_filters.TestFilterInterface(IID_IBasicAudio));
    EXPECT_THAT(TakeSignals(), IsEmpty());
}

TEST_F(AudioRendering, WithoutAnyRendererSignalsAndFailsOrEndsInANullRenderer)
{
    // Creating the Zolt renderer yields no object, and the false argument stops the graph from
    // finding another one.
    const ScopedClass noZoltRenderer(CLSID_KyAudioRenderer, [] { return CComPtr<IUnknown>(); });
    EXPECT_HR(HRESULT(0x80040003), Render(0, false));
    EXPECT_THAT(TakeSignals(), ElementsAre(QVPC::Signal::NoAudioRenderer));

    // The flag turns the failure into success with a null renderer, but the signal is still sent.
    // Only one is expected, as the previous call took the first.
    ASSERT_OK(Render(DecodeAudio_AddNullRendererIfMissingDrivers, false));
    EXPECT_TRUE(HasFilter(L"Null Renderer (Audio)"));
    EXPECT_THAT(TakeSignals(), ElementsAre(QVPC::Signal::NoAudioRenderer));
}

TEST_F(AudioRendering, PutsTheSampleGrabberBeforeTheRendererWhenAsked)
{
    ASSERT_OK(Render(DecodeAudio_AddAudioSampleGrabber));
    CComPtr<IBaseFilter> pGrabber, pNext;
    CComPtr<IPin> pOutput;
    ASSERT_OK(GraphInterface<IGraphBuilder>()->FindFilterByName(L"Zolt Audio Sample Grabber", &pGrabber));
    ASSERT_OK(DirectShowHelper::GetPinByNumber(pGrabber, PINDIR_OUTPUT, 0, &pOutput));
    // Follows the grabber's output to the next filter. Its IBasicAudio interface identifies it as
    // the renderer, whatever its name is.
    ASSERT_OK(DirectShowHelper::GetConnectedFilter(pOutput, &pNext));
    EXPECT_TRUE(CComQIPtr<IBasicAudio>(pNext));
}

TEST_F(PostBuild, SwitchesOnTheStatisticsThatAFilterAsksFor)
{
    // The test holds its own reference, so the flag can still be read after the graph has been
    // built.
    const CComPtr<CStatisticsFilter> pFilter = new CStatisticsFilter;
    ASSERT_OK(OpenTone(pFilter));
    EXPECT_TRUE(pFilter->m_bEnabled);
}
