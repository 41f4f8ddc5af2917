/*
 * Gives the output pins of test sources to the source graph builder and checks which pins it
 * returns, which filters it leaves in the graph and what it tells its callbacks. Each test goes
 * through the fixture's Decode, which makes a new builder for each call. The graph and the
 * callbacks last for the whole test, so a second Decode meets what the first one left.
 */
#include "Companion/Filters/SplitterGraph.h"
#include "Outside/SourceGraphBuilder.h"
#include "Platform/Filters/PinQueries.h"

using namespace Support;

namespace
{
class CCallbacks : public WithInterfaces<CUnknown, IKyConfigurationCallbacks>
{
public:
    CCallbacks() = default;

    // A failure keeps the candidate out of the graph, so pAdded stays null.
    STDMETHODIMP BeforeFilterAdded(const CLSID*) override { return refuse ? E_FAIL : S_OK; }
    STDMETHODIMP AfterFilterAdded(const CLSID*, IBaseFilter* pFilter) override
    {
        // This callback has to come after the filter is added but before it is connected, so its
        // input has no peer yet.
        EXPECT_FALSE(PeerOf(PinsOf(pFilter, PINDIR_INPUT).at(0)));
        pAdded = pFilter;
        return S_OK;
    }
    STDMETHODIMP AfterFilterConnected(const CLSID*, IBaseFilter* pFilter, IUnknown*) override
    {
        pConnected = pFilter;
        return S_OK;
    }
    STDMETHODIMP Reserved4(void*, void*, void*) override { return S_OK; }
    STDMETHODIMP Reserved5(void*, void*) override { return S_OK; }

    bool refuse = false;
    CComPtr<IBaseFilter> pAdded;
    CComPtr<IBaseFilter> pConnected;
};

class SrcGraphBuilder : public testing::Test
{
protected:
    // Each pin brings a source filter of its own, which FilterCount includes.
    IPin* AddPin(const CMediaType& type) { return &graph.Add<CTestSource>(type)->Output(); }

    // Empty after a failure.
    std::vector<CComPtr<IPin>> Decode(std::initializer_list<IPin*> pins)
    {
        CComPtr<IChangeableEnumPins> pPins;
        EXPECT_OK(pPins.CoCreateInstance(CLSID_ChangeableEnumPins));
        for (IPin* pPin : pins)
            EXPECT_OK(pPins->Add(pPin));

        CComPtr<IKyDSSrcGraphBuilder> pBuilder;
        CComPtr<IEnumPins> pDecoded;
        EXPECT_OK(pBuilder.CoCreateInstance(CLSID_KyDSSrcGraphBuilder));
        EXPECT_OK(pBuilder->SetFiltergraph(graph.Get()));
        EXPECT_OK(pBuilder->AddCallbacks(pCallbacks));
        if (FAILED(pBuilder->Decode(CComQIPtr<IEnumPins>(pPins), &pDecoded)))
            return {};
        return RemainingPins(pDecoded);
    }

    int FilterCount() const
    {
        CComPtr<IEnumFilters> pFilters;
        EXPECT_OK(graph.Get()->EnumFilters(&pFilters));
        int count = 0;
        for (CComPtr<IBaseFilter> pFilter; pFilters->Next(1, &pFilter, nullptr) == S_OK;)
            ++count;
        return count;
    }

    static CMediaType AudioWithTag(WORD formatTag)
    {
        // One byte a sample at 8 kHz is the usual shape of mu-law sound, so only the tag has to
        // change.
        WAVEFORMATEX format = MakePcmFormat(8000, 1, 8);
        format.wFormatTag = formatTag;
        return MakeAudioType(format);
    }

    TestGraph graph;
    const CComPtr<CCallbacks> pCallbacks = new CCallbacks;
};
} // namespace

TEST_F(SrcGraphBuilder, PassesDecodedPinsThroughInOrder)
{
    IPin* pVideo = AddPin(MakeVideoType(MEDIASUBTYPE_YV12, 16, 16, 12));
    IPin* pSubpicture = AddPin(CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE));
    IPin* pAudio = AddPin(kCdAudio);
    // The subpicture is left out, and the other two keep their order.
    EXPECT_THAT(Decode({pVideo, pSubpicture, pAudio}), testing::ElementsAre(pVideo, pAudio));
    EXPECT_EQ(3, FilterCount());
}

TEST_F(SrcGraphBuilder, InsertsARegisteredDecoderUnlessRefused)
{
    IPin* pPin = AddPin(AudioWithTag(WAVE_FORMAT_MULAW));
    pCallbacks->refuse = true;
    EXPECT_TRUE(Decode({pPin}).empty());
    EXPECT_FALSE(pCallbacks->pAdded);

    // The same pin serves again, which requires that the refused attempt left it unconnected.
    pCallbacks->refuse = false;
    const auto decoded = Decode({pPin});
    ASSERT_EQ(1u, decoded.size());
    EXPECT_EQ(MEDIASUBTYPE_PCM, OfferedTypes(decoded[0]).at(0).subtype);
    EXPECT_EQ(pCallbacks->pAdded, pCallbacks->pConnected);
    EXPECT_EQ(decoded, PinsOf(pCallbacks->pConnected, PINDIR_OUTPUT));
    // The source and one decoder: the refused attempt added nothing that stayed.
    EXPECT_EQ(2, FilterCount());
}

TEST_F(SrcGraphBuilder, LeavesNoFailedCandidateInTheGraph)
{
    IPin* pPin = AddPin(AudioWithTag(0x7777));
    EXPECT_TRUE(Decode({pPin}).empty());
    // After the failure the pin must be free again, with its source alone in the graph.
    EXPECT_FALSE(PeerOf(pPin));
    EXPECT_EQ(1, FilterCount());
}
