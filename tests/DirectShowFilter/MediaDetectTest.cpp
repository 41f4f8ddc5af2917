/*
 * Checks a filter that accepts decoded media on a growing set of input pins and discards the
 * samples. The first test offers it one source after another and counts its pins; the second lets
 * the graph builder connect a compressed source to it.
 */
#include "DirectShowFilter/CustomFilterGraph.h"
#include "Support/Media.h"

using namespace Support;

TEST(MediaDetect, TakesOnlyDecodedMediaAndGrowsAPinForEach)
{
    const std::pair<CMediaType, bool> cases[] = {
        {MakeAudioType(MakePcmFormat(8000, 1, 8)), true},
        {CMediaType(MEDIATYPE_Audio, FourCCSubtype(WAVE_FORMAT_MPEGLAYER3)), false},
        {CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_YUY2), true},
        {CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_RGB32), true},
        {CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_NV12), false},
        {CMediaType(MEDIATYPE_Audio, MEDIASUBTYPE_YUY2), false},
        {CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_DVD_SUBPICTURE), true},
    };

    CustomFilterGraph graph;
    IBaseFilter* pDetect = graph.AddCustom(&IQVPCCustomFilterFactory::CreateMediaDetectFilter);
    size_t pins = 1;
    for (const auto& [type, accepted] : cases)
    {
        EXPECT_EQ(accepted, SUCCEEDED(graph.Connect({graph.Add<CTestSource>(type), pDetect})));
        // Each accepted type adds one pin, so that a free one is left; a refused type leaves the
        // count alone.
        EXPECT_EQ(pins += accepted, PinsOf(pDetect, PINDIR_INPUT).size());
    }

    CComPtr<IPin> pLast;
    // Four of the seven types are accepted, which makes five pins. This last one must still be
    // unconnected.
    ASSERT_OK(pDetect->FindPin(L"Input4", &pLast));
    EXPECT_FALSE(PeerOf(pLast));
}

TEST(MediaDetect, MakesTheGraphFindADecoderAndDropsWhatArrives)
{
    WAVEFORMATEX muLaw = MakePcmFormat(8000, 1, 8);
    muLaw.wFormatTag = WAVE_FORMAT_MULAW;
    CustomFilterGraph graph;
    auto* pSource = graph.Add<CTestSource>(MakeAudioType(muLaw), AudioSamples(muLaw, NoiseBytes(1000), 100));
    const auto pInput = PinsOf(graph.AddCustom(&IQVPCCustomFilterFactory::CreateMediaDetectFilter), PINDIR_INPUT).at(0);
    // The graph's own Connect may insert filters between the two pins, here a decoder from mu-law
    // to PCM.
    ASSERT_OK(graph.Get()->Connect(&pSource->Output(), pInput));

    CMediaType type;
    ASSERT_OK(pInput->ConnectionMediaType(type.Put()));
    EXPECT_EQ(MEDIASUBTYPE_PCM, type.subtype);
    ASSERT_OK(graph.Control()->Pause());
    // All ten samples pass while the graph is only paused, so the filter does not hold the first
    // one back as a renderer would.
    EXPECT_TRUE(WaitUntil([&] { return pSource->Output().SentCount() == 10; }));
}
