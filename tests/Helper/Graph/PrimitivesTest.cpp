#include "../GraphFixture.h"

#include "Outside/SourceFilters.h"
#include "Support/Media.h"

using namespace DirectShowHelper;

namespace
{
using GraphPrimitives = GraphFixture;

const CMediaType kAudio(MEDIATYPE_Audio, MEDIASUBTYPE_PCM);
const CMediaType kVideo(MEDIATYPE_Video, MEDIASUBTYPE_RGB32);

class CPidPin : public WithInterfaces<CBasePin, IStreamPid>
{
public:
    CPidPin(CBaseFilter& filter, ULONG pid) : WithInterfaces(filter, L"Stream", PINDIR_OUTPUT), m_pid(pid) {}

    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    STDMETHODIMP GetPid(ULONG* pPid, ULONG*) override { return ReturnValue(pPid, m_pid); }

private:
    const ULONG m_pid;
};

// A pin that cannot tell its direction.
class CLostPin : public CBasePin
{
public:
    explicit CLostPin(CBaseFilter& filter) : CBasePin(filter, L"Lost", PINDIR_OUTPUT) {}

    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    STDMETHODIMP QueryDirection(PIN_DIRECTION*) override { return E_UNEXPECTED; }
};

class CPidSource : public Support::CRecordingFilter
{
public:
    IPin* AddStream(ULONG pid) { return &AddPin<CPidPin>(*this, pid); }
    void AddLostPin() { AddPin<CLostPin>(*this); }
};

TEST_F(GraphPrimitives, PinsAreClassifiedByTheTypesTheyOffer)
{
    const struct
    {
        CMediaType type;
        std::string expected;
    } cases[] = {
        {kAudio, "audio"},
        {CMediaType(MEDIATYPE_Audio), ""},
        {CMediaType(MEDIATYPE_Video), "video"},
        {CMediaType(MEDIATYPE_Midi), "midi"},
        {CMediaType(MEDIATYPE_MPEG2_PES, MEDIASUBTYPE_DOLBY_AC3), "audio"},
        {CMediaType(MEDIATYPE_MPEG2_PES, MEDIASUBTYPE_MPEG2_VIDEO), ""},
        {CMediaType(), ""},
    };
    for (const auto& [type, expected] : cases)
    {
        const auto pFilter = MakeFilter();
        IPin* pPin = pFilter->AddOutput(type);
        VARIANT_BOOL audio, video, midi;
        ASSERT_OK(IsAudioPin(pPin, &audio));
        ASSERT_OK(IsVideoPin(pPin, &video));
        ASSERT_OK(IsMidiPin(pPin, &midi));
        EXPECT_EQ(std::string(audio ? "audio" : "") + (video ? "video" : "") + (midi ? "midi" : ""), expected);
    }
}

TEST_F(GraphPrimitives, SearchesHonourDirectionTypeAndConnection)
{
    const auto pSplitter = Add(L"Splitter");
    pSplitter->AddInput();
    IPin* pUntyped = pSplitter->AddOutput({});
    IPin* pConnectedAudio = Link(pSplitter, Add(L"Renderer"), kAudio);
    IPin* pVideo = pSplitter->AddOutput(kVideo);

    CComPtr<IPin> pPin;
    const auto found = [&](HRESULT hr) { return hr == S_OK ? pPin.Get() : nullptr; };
    EXPECT_EQ(found(FindFirstPinByMajorType(pSplitter, PINDIR_OUTPUT, MEDIATYPE_NULL, &pPin)), pUntyped);
    EXPECT_EQ(found(FindFirstAudioPin(pSplitter, PINDIR_OUTPUT, &pPin)), pConnectedAudio);
    EXPECT_EQ(found(FindFirstUnconnectedVideoPin(pSplitter, PINDIR_OUTPUT, &pPin)), pVideo);
    EXPECT_EQ(found(FindFirstUnconnectedPinBySubType(pSplitter, PINDIR_OUTPUT, MEDIASUBTYPE_RGB32, &pPin)), pVideo);
    EXPECT_EQ(found(GetPinByNumber(pSplitter, PINDIR_OUTPUT, 2, &pPin)), pVideo);

    EXPECT_HR(E_FAIL, FindFirstUnconnectedAudioPin(pSplitter, PINDIR_OUTPUT, &pPin));
    EXPECT_HR(E_FAIL, FindFirstUnconnectedPinByMajorType(pSplitter, PINDIR_OUTPUT, MEDIATYPE_Audio, &pPin));
    EXPECT_HR(E_FAIL, FindFirstVideoPin(pSplitter, PINDIR_INPUT, &pPin));
    EXPECT_HR(E_FAIL, GetPinByNumber(pSplitter, PINDIR_OUTPUT, 3, &pPin));
    EXPECT_HR(E_INVALIDARG, GetPinByNumber(pSplitter, PINDIR_OUTPUT, -1, &pPin));
    EXPECT_HR(E_POINTER, FindFirstPinByMajorType(nullptr, PINDIR_OUTPUT, MEDIATYPE_NULL, &pPin));
}

TEST_F(GraphPrimitives, PidSearchEndsAtAPinThatHasNone)
{
    const auto pSource = MakeFilter<CPidSource>();
    pSource->AddStream(0x100);
    IPin* pWanted = pSource->AddStream(0xABCD0101);

    CComPtr<IPin> pPin;
    ASSERT_OK(FindStreamPinByPid(pSource, PINDIR_OUTPUT, 0x101, &pPin));
    EXPECT_EQ(pPin.Get(), pWanted);
    EXPECT_HR(E_FAIL, FindStreamPinByPid(pSource, PINDIR_OUTPUT, 0x102, &pPin));
    EXPECT_HR(E_INVALIDARG, FindStreamPinByPid(nullptr, PINDIR_OUTPUT, 0, &pPin));

    pSource->AddOutput(kAudio);
    pSource->AddStream(0x102);
    EXPECT_HR(E_NOINTERFACE, FindStreamPinByPid(pSource, PINDIR_OUTPUT, 0x102, &pPin));
}

TEST_F(GraphPrimitives, PinThatCannotTellItsDirectionEndsASearchWithItsFailure)
{
    const auto pSource = MakeFilter<CPidSource>();
    pSource->AddLostPin();
    pSource->AddOutput(kAudio);

    CComPtr<IPin> pPin;
    EXPECT_HR(E_UNEXPECTED, FindStreamPinByPid(pSource, PINDIR_OUTPUT, 0x101, &pPin));
    EXPECT_HR(E_UNEXPECTED, FindFirstAudioPin(pSource, PINDIR_OUTPUT, &pPin));
    EXPECT_HR(E_UNEXPECTED, FindFirstUnconnectedVideoPin(pSource, PINDIR_OUTPUT, &pPin));
    EXPECT_HR(E_UNEXPECTED, FindFirstPinByMajorType(pSource, PINDIR_OUTPUT, MEDIATYPE_Audio, &pPin));
}

TEST_F(GraphPrimitives, AddedFiltersAreFoundByClassAndByInterface)
{
    CComPtr<IBaseFilter> pAdded;
    CComPtr<IBaseFilter> pFound;
    CComPtr<IFileSourceFilter> pFileSource;
    EXPECT_HR(REGDB_E_CLASSNOTREG, AddFilterByCLSID(m_pGraph, IID_IPin, L"Missing", &pAdded));
    EXPECT_HR(E_FAIL, IsFilterInGraph(m_pGraph, CLSID_AsyncReader, &pFound));
    EXPECT_HR(E_NOINTERFACE, QueryGraphInterface(m_pGraph, &pFileSource));

    ASSERT_OK(AddFilterByCLSID(m_pGraph, CLSID_AsyncReader, L"Reader", &pAdded));
    Add(L"Other");
    EXPECT_OK(IsFilterInGraph(m_pGraph, CLSID_AsyncReader, &pFound));
    EXPECT_OK(QueryGraphInterface(m_pGraph, &pFileSource));
    EXPECT_EQ(NameOf(pFound), L"Reader");
    EXPECT_TRUE(pFileSource.IsEqualObject(pAdded));
}

TEST_F(GraphPrimitives, FilterIsAddedThroughItsCategory)
{
    CComPtr<IBaseFilter> pFilter;
    EXPECT_HR(E_FAIL, AddFilterFromCategory(m_pGraph, IID_IPin, CLSID_DSoundRender, L"None", &pFilter));
    ASSERT_OK(AddFilterFromCategory(m_pGraph, CLSID_AudioRendererCategory, CLSID_DSoundRender, L"Speaker", &pFilter));

    CComPtr<IBaseFilter> pFound;
    EXPECT_OK(IsFilterInGraph(m_pGraph, CLSID_DSoundRender, &pFound));
    EXPECT_EQ(FiltersInGraph(), Names{L"Speaker"});
}

TEST_F(GraphPrimitives, OnlyTheIntelligentConnectionInsertsFilters)
{
    CComPtr<IBaseFilter> pSource;
    CComPtr<IBaseFilter> pRenderer;
    ASSERT_OK(m_pGraph->AddSourceFilter(Support::MediaFile(L"tone.wav").c_str(), L"Source", &pSource));
    ASSERT_OK(AddFilterByCLSID(m_pGraph, CLSID_DSoundRender, L"Renderer", &pRenderer));

    EXPECT_HR(E_FAIL, ConnectFirstUnconnectedPinsByMajorType(m_pGraph, pSource, MEDIATYPE_Video, pRenderer, GUID_NULL));
    EXPECT_FAILS(ConnectFirstUnconnectedPinsByMajorTypeDirect(m_pGraph, pSource, GUID_NULL, pRenderer, GUID_NULL));
    EXPECT_OK(ConnectFirstUnconnectedPinsByMajorType(m_pGraph, pSource, MEDIATYPE_Stream, pRenderer, GUID_NULL));
    EXPECT_EQ(FiltersInGraph().size(), 3u);
}

TEST_F(GraphPrimitives, NullRendererEndsAPin)
{
    IPin* pPin = Add(L"Splitter")->AddOutput(kVideo);
    ASSERT_OK(AppendNullRenderer(m_pGraph, pPin));

    CComPtr<IBaseFilter> pRenderer;
    ASSERT_OK(GetConnectedFilter(pPin, &pRenderer));
    EXPECT_EQ(NameOf(pRenderer), L"Null Renderer (Audio)");
}
} // namespace
