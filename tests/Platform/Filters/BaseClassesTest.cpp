// A source, two transforms and a renderer made from the base classes, in the system's filter graph.

#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/Samples.h"
#include "Platform/Filters/TransInPlaceFilter.h"
#include "Support/Expect.h"
#include "Support/RecordingSink.h"
#include "Support/TestGraph.h"
#include "Support/Wait.h"

using namespace Support;

namespace
{
const WAVEFORMATEX kFormat = MakePcmFormat(1000, 1, 8); // One byte is one millisecond.
const CMediaType kType = MakeAudioType(kFormat);

// Copies each sample into a buffer of its output, so the next filter works on data of its own.
class CCopier : public CTransformFilter
{
public:
    CCopier() : CTransformFilter(CLSID_NULL) { CreatePins(*this); }

    HRESULT CheckInputType(const CMediaType*) override { return S_OK; }
    HRESULT CheckTransform(const CMediaType* pIn, const CMediaType* pOut) override
    {
        // The bytes are passed on unchanged, so they can have no other type on the way out.
        return *pIn == *pOut ? S_OK : S_FALSE;
    }
    HRESULT GetMediaType(int position, CMediaType* pType) override
    {
        // The input's current type is the one proposal, which goes with the equality that
        // CheckTransform asks for.
        return ProposeSingleType(position, Input().CurrentMediaType(), pType);
    }
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override
    {
        return RequestBuffers(pAllocator, pRequest, 1, 100);
    }
    HRESULT Transform(IMediaSample* pIn, IMediaSample* pOut) override { return SetSampleData(pOut, SampleData(pIn)); }
};

// Used by the filter on the samples and by the tests on the expected bytes. The complement is an
// int cut back to a byte: 0x01 becomes 0xFE.
void Invert(std::span<BYTE> bytes)
{
    for (BYTE& byte : bytes)
        byte = ~byte;
}

class CInverter : public CTransInPlaceFilter
{
public:
    CInverter() : CTransInPlaceFilter(CLSID_NULL, true) {}

    HRESULT CheckInputType(const CMediaType* pType) override
    {
        // Any audio format will do, since the inversion does not depend on it. This leaves the
        // renderer free to ask for another one.
        return pType->majortype == MEDIATYPE_Audio ? S_OK : S_FALSE;
    }
    HRESULT TransformInPlace(IMediaSample* pSample) override
    {
        Invert(SampleData(pSample));
        return S_OK;
    }
};

// Runs noise from a source through the copier and the inverter into a recording sink. pSink is a
// plain pointer to a filter in graph, so it must not be used after the chain is gone.
struct Chain
{
    Chain(TestGraph::Timing timing, size_t milliseconds) : graph(timing), expected(NoiseBytes(milliseconds))
    {
        // At one byte per millisecond, the length in milliseconds is also the number of bytes, cut
        // here into samples of 10 ms.
        auto* pSource = graph.Add<CTestSource>(kType, AudioSamples(kFormat, expected, 10));
        pSink = graph.Add<CRecordingSink>();
        EXPECT_OK(graph.Connect({pSource, graph.Add<CCopier>(), graph.Add<CInverter>(), pSink}));
        // The source had to be given the noise before this. From here on expected holds what the
        // sink should receive.
        Invert(expected);
    }

    TestGraph graph;
    std::vector<BYTE> expected;
    CRecordingSink* pSink;
};
} // namespace

TEST(FilterBaseClasses, CarryEverySampleInEveryRunAndLeaveNoLockBehind)
{
    // Read before the chain exists; the inner block then ends the chain before the count is
    // compared again.
    const LONG locks = GetModule().GetLockCount();
    {
        Chain chain(TestGraph::Unclocked, 500);
        EXPECT_GT(GetModule().GetLockCount(), locks);
        ASSERT_OK(chain.graph.RunToEnd());
        EXPECT_EQ(chain.expected, chain.pSink->Bytes());
        // 500 ms make 50 samples of 10 ms, and the last one starts at 490 ms.
        EXPECT_EQ(490 * kUnitsPerMillisecond, chain.pSink->Samples().back().start);

        ASSERT_OK(chain.graph.Control()->Stop());
        ASSERT_OK(chain.graph.Seek(0));
        ASSERT_OK(chain.graph.RunToEnd());
        // The sample count runs on over both runs, 50 and 50.
        EXPECT_EQ(100u, chain.pSink->SampleCount());
    }
    // The last locks may go a moment after the chain does, so the count is waited for.
    EXPECT_TRUE(WaitUntil([&] { return GetModule().GetLockCount() == locks; }));
}

TEST(FilterBaseClasses, RendererHoldsASampleWhilePausedAndFollowsTheClock)
{
    Chain chain(TestGraph::Clocked, 300);
    OAFilterState state;
    ASSERT_OK(chain.graph.Control()->Pause());
    // S_OK means that the pause is complete, for which a renderer needs a sample in hand. The zero
    // below shows that it holds this sample without rendering it.
    ASSERT_HR(S_OK, chain.graph.Control()->GetState(kTimeout.count(), &state));
    EXPECT_EQ(0u, chain.pSink->SampleCount());

    ASSERT_OK(chain.graph.RunToEnd());
    REFERENCE_TIME now = 0;
    ASSERT_OK(chain.pSink->StreamTime(&now));
    // The last of the 30 samples is due at 290 ms, so a renderer that follows the clock cannot
    // finish earlier.
    EXPECT_GE(now, 290 * kUnitsPerMillisecond);

    REFTIME seconds = 0;
    ASSERT_OK(CComQIPtr<IMediaPosition>(chain.pSink)->get_CurrentPosition(&seconds));
    // The position is the end of the last sample, 300 ms, not its start.
    EXPECT_DOUBLE_EQ(0.3, seconds);
}

TEST(FilterBaseClasses, SurviveSeeksAndStopsWhileSamplesFlow)
{
    // 100 seconds of data leave plenty to play, as the seeks in the rounds go no further than 10
    // seconds.
    Chain chain(TestGraph::Clocked, 100'000);
    for (int round = 0; round < 12; ++round)
    {
        // Taken before Run, so that the wait below proves that new samples arrived in this round.
        const size_t before = chain.pSink->SampleCount();
        ASSERT_OK(chain.graph.Control()->Run());
        ASSERT_TRUE(WaitUntil([&] { return chain.pSink->SampleCount() != before; }));
        // Rounds take turns: 0 seeks while running, 1 seeks while paused and 2 stops without a
        // seek.
        if (round % 3 == 1)
        {
            ASSERT_OK(chain.graph.Control()->Pause());
        }
        ASSERT_OK(round % 3 == 2 ? chain.graph.Control()->Stop() : chain.graph.Seek(round * kUnitsPerSecond));
    }

    ASSERT_OK(chain.graph.Control()->Pause());
    ASSERT_OK(chain.graph.Seek(99'900 * kUnitsPerMillisecond));
    ASSERT_OK(chain.graph.RunToEnd());
    // Seeking to 99,900 of 100,000 ms leaves 100 bytes. The recorded bytes hold nothing from
    // before the seek, unlike the sample count, which goes on.
    EXPECT_EQ(std::vector(chain.expected.end() - 100, chain.expected.end()), chain.pSink->Bytes());
    // Sample times count from the seek, not from the start of the data.
    EXPECT_EQ(0, chain.pSink->Samples().front().start);
}

TEST(FilterBaseClasses, InPlaceFilterRenegotiatesItsInputForTheRenderer)
{
    const CMediaType wanted = MakeAudioType(MakePcmFormat(8000, 2, 16));
    TestGraph graph;
    // The source offers kType first and the inverter accepts it, but the sink takes nothing except
    // the wanted type. The inverter's input has to change for the chain to connect.
    auto* pSource = graph.Add<CTestSource>(std::vector{kType, wanted}, std::vector<TestSample>{{{1, 2, 3, 4}}});
    auto* pInverter = graph.Add<CInverter>();
    auto* pSink = graph.Add<CRecordingSink>(wanted);
    ASSERT_OK(graph.Connect({pSource, pInverter, pSink}));

    EXPECT_TRUE(wanted == pSource->Output().CurrentMediaType());
    // One allocator serves both ends, so the inverter changes the source's own buffers and the
    // sink receives them without a copy.
    EXPECT_EQ(pSource->Output().Allocator(), pSink->Input().Allocator());
    ASSERT_OK(graph.RunToEnd());
    EXPECT_THAT(pSink->Bytes(), testing::ElementsAre(0xFE, 0xFD, 0xFC, 0xFB));
}

TEST(FilterBaseClasses, RefuseWrongTypesAtConnectionAndWhileStreaming)
{
    const CMediaType video = MakeVideoType(MEDIASUBTYPE_RGB32, 4, 4, 32);
    TestGraph graph;
    auto* pSink = graph.Add<CRecordingSink>(CMediaType(MEDIATYPE_Audio));
    EXPECT_HR(VFW_E_NO_ACCEPTABLE_TYPES, graph.Connect({graph.Add<CTestSource>(video), pSink}));
    EXPECT_FALSE(pSink->Input().IsConnected());

    // The connection is made with an audio type, and the first sample then announces video. The
    // sink has to notice this while streaming.
    auto* pSource = graph.Add<CTestSource>(kType, std::vector<TestSample>{{.data = {1}, .newType = video}});
    ASSERT_OK(graph.Connect({pSource, pSink}));
    EXPECT_HR(VFW_E_TYPE_NOT_ACCEPTED, graph.RunToEnd());
    // The failed run has not stopped the graph, and a pin may not be disconnected before that.
    EXPECT_HR(VFW_E_NOT_STOPPED, pSink->Input().Disconnect());
}

TEST(MediaType, ShowsOnlyFormatsThatTheBlockHoldsWhole)
{
    CMediaType audio = kType;
    // A copy has a format block of its own, so the change below does not reach kType.
    EXPECT_NE(audio.pbFormat, kType.pbFormat);
    EXPECT_EQ(1000u, GetWaveFormat(audio)->nSamplesPerSec);
    // The format now claims one extra byte behind it that the block does not hold, so reading it
    // would go past the end.
    reinterpret_cast<WAVEFORMATEX*>(audio.pbFormat)->cbSize = 1;
    EXPECT_EQ(nullptr, GetWaveFormat(audio));
    EXPECT_FALSE(audio == kType);

    CMediaType video = MakeVideoType(MEDIASUBTYPE_RGB32, 4, 2, 32);
    EXPECT_EQ(2, GetBitmapHeader(video)->biHeight);
    // The block was filled for a smaller header than the one this format type promises, so no
    // bitmap header may be taken from it.
    video.formattype = FORMAT_VideoInfo2;
    EXPECT_EQ(nullptr, GetBitmapHeader(video));
}
