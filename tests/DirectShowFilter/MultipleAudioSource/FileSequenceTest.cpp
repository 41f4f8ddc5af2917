// Real files, decoded by the companion's filters and the system's.
#include "Sequences.h"

#include "DirectShowFilter/QVMultipleAudioSource/FileDecodingGraph.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequenceFileDirectShow.h"
#include "DirectShowFilter/QVMultipleAudioSource/ZoltAudioSampleGrabberCallbackAdapter.h"
#include "Outside/AudioFilters.h"
#include "Outside/AudioProcessing.h"
#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/TransInPlaceFilter.h"
#include "Support/TestGraph.h"
#include "Support/TestSource.h"
#include "Support/Wait.h"


using namespace Support;

namespace
{
using Processing = IQVMAAudioSequenceProcessing;

CComPtr<Sequence> FileSequence(const std::wstring& path)
{
    CComPtr<Sequence> pSequence;
    EXPECT_OK(CQVMAAudioSequenceFileDirectShow::CreateFromUri(FileUri(path).c_str(), &pSequence));
    return pSequence;
}

TEST(FileSequence, PlaysAgainAfterItWasReleased)
{
    const Pcm expected = DecodedByFfmpeg(L"noise-brief.wav");
    const auto pFile = FileSequence(MediaFile(L"noise-brief.wav"));
    EXPECT_HR(E_POINTER, pFile->SetPosition(0));
    for (int round = 0; round < 2; ++round)
    {
        EXPECT_TRUE(IsSound(expected, ReadToEnd(pFile)));
        EXPECT_TRUE(ValueOf(pFile, &Sequence::IsAtEnd));
        EXPECT_EQ(std::ssize(expected) / 2, ValueOf(pFile, &Sequence::GetPosition));
        EXPECT_OK(CComQIPtr<Processing>(pFile)->ReleaseProcessing());
    }
}

TEST(FileSequence, LengthComesFromMetaDataOrElseFromTheGraph)
{
    EXPECT_EQ(6 * kRate, ValueOf(FileSequence(MediaFile(L"noise-long.wav")), &Sequence::GetLength));

    const ScopedClass noKeyList(CLSID_QVCFStringList, [] { return CComPtr<IUnknown>(); });
    const auto pFile = FileSequence(MediaFile(L"noise-brief.wav"));
    EXPECT_EQ(kRate * 3 / 10, ValueOf(pFile, &Sequence::GetLength));
    EXPECT_HR(E_POINTER, pFile->SetPosition(0)) << "It was prepared only to be measured";
}

TEST(FileSequence, SeekLandsOnTheSampleWithAFullFifoAndAfterTheEnd)
{
    for (const wchar_t* name : {L"noise-long.wav", L"noise-long.aiff"})
    {
        SCOPED_TRACE(testing::PrintToString(name));
        const Pcm whole = DecodedByFfmpeg(name);
        const auto pFile = FileSequence(MediaFile(name));
        ASSERT_OK(CComQIPtr<Processing>(pFile)->PreProcess());
        for (const LONG frame : {100'001L, 7L, 6 * kRate - 1000, kRate, 200'003L, 0L})
        {
            ASSERT_OK(pFile->SetPosition(frame));
            const size_t count = std::min<LONG>(2000, 6 * kRate - frame);
            EXPECT_TRUE(IsSound(Frames(whole, frame, count), ReadOnce(pFile, 2000))) << frame;
        }

        for (const LONG frame : {6 * kRate, 60 * kRate})
        {
            pFile->SetPosition(frame);
            EXPECT_EQ(0u, ReadOnce(pFile, 2000).size()) << frame;
        }
    }
}

TEST(FileSequence, DecodesCompressedFiles)
{
    for (const wchar_t* name : {L"tone.mp3", L"tone.m4a"})
    {
        SCOPED_TRACE(testing::PrintToString(name));
        const auto pFile = FileSequence(MediaFile(name));
        const Pcm sound = ReadToEnd(pFile);
        ASSERT_NEAR(2 * kRate, sound.size() / 2, 4096);
        EXPECT_NEAR(16384, std::ranges::max(Frames(sound, kRate, 1000)), 2000);

        ASSERT_OK(pFile->SetPosition(kRate));
        EXPECT_NEAR(kRate, ReadToEnd(pFile).size() / 2, 4096);
    }
}

TEST(FileSequence, UnplayableFileFailsOnceAndThenReadsAsEnded)
{
    const auto noise = NoiseBytes(5000);
    for (const std::wstring& path :
         {WriteTempFile(L"corrupt.wav", std::as_bytes(std::span(noise))), (TempDir() / L"missing.wav").wstring()})
    {
        const auto pFile = FileSequence(path);
        Pcm buffer(20);
        LONG frames = 0;
        EXPECT_FAILS(pFile->Read(10, Hold(buffer), &frames));
        EXPECT_EQ(Pcm(), ReadOnce(pFile, 10));
        EXPECT_TRUE(ValueOf(pFile, &Sequence::IsAtEnd));
        EXPECT_EQ(0, ValueOf(pFile, &Sequence::GetLength));
    }
}

// Stands in for the sound processor, which it is not asked to be.
class CTestProcessor : public WithInterfaces<CTransInPlaceFilter, IKySoundProcConfig>
{
public:
    CTestProcessor() : WithInterfaces(CLSID_KySoundProc, false) {}

    STDMETHODIMP SetOutputFormat(const void*) override { return S_OK; }
    STDMETHODIMP FixOutputFormat(BOOL) override { return S_OK; }
    STDMETHODIMP SetAmpFactor(float) override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }

    HRESULT CheckInputType(const CMediaType*) override { return S_OK; }
    HRESULT TransformInPlace(IMediaSample*) override { return S_OK; }

    // The filter that it delivers to.
    CComPtr<IBaseFilter> Downstream() const
    {
        const CComPtr<IPin> pPeer = PeerOf(&Output());
        PIN_INFO info{};
        if (!pPeer || FAILED(pPeer->QueryPinInfo(&info)))
            return nullptr;
        CComPtr<IBaseFilter> pFilter;
        pFilter.Attach(info.pFilter);
        return pFilter;
    }
};

// A sound processor that gives up at its first sample, and sends no end of stream.
class CAbortingProcessor : public CTestProcessor
{
public:
    explicit CAbortingProcessor(long event) : m_event(event) {}

    HRESULT TransformInPlace(IMediaSample*) override { return E_FAIL; }
    HRESULT Receive(IMediaSample*) override { return NotifyEvent(m_event, E_FAIL, 0), E_FAIL; }
    HRESULT EndOfStream() override { return S_OK; }

private:
    const long m_event;
};

TEST(FileSequence, AbortedGraphEndsTheSequence)
{
    for (const long event : {EC_ERRORABORT, EC_USERABORT})
    {
        const CComPtr<IBaseFilter> pProcessor = new CAbortingProcessor(event);
        const ScopedClass processor(CLSID_KySoundProc, pProcessor);
        const auto pFile = FileSequence(MediaFile(L"tone.wav"));
        EXPECT_EQ(Pcm(), ReadOnce(pFile, 10));
        EXPECT_TRUE(ValueOf(pFile, &Sequence::IsAtEnd));
    }
}

// A source of the frames of a ramp in the sequence's format, connected to the sink.
HRESULT ConnectRamp(TestGraph& graph, LONG frames, IBaseFilter* pSink)
{
    const WAVEFORMATEX format = kDefaultSequenceFormat.ToWaveFormat();
    const Pcm ramp = Ramp(frames);
    const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(ramp.data()), 2 * ramp.size());
    return graph.Connect(
        {graph.Add<CTestSource>(MakeAudioType(format), AudioSamples(format, bytes, kRate / 10)), graph.AddFilter(pSink)});
}

// A sink that somebody else still holds and runs after the sequence has let go of its graph calls the sequence no more:
// neither while it prepares again, nor once it is gone.
TEST(FileSequence, SinkOfAGraphThatWasLetGoCallsInNoMore)
{
    const CComPtr<CTestProcessor> pProcessor = new CTestProcessor;
    const ScopedClass processor(CLSID_KySoundProc, static_cast<IBaseFilter*>(pProcessor));
    auto pFile = FileSequence(MediaFile(L"noise-long.wav"));
    ASSERT_OK(CComQIPtr<Processing>(pFile)->PreProcess());
    const CComPtr<IBaseFilter> pSink = pProcessor->Downstream();
    ASSERT_TRUE(pSink);
    ASSERT_OK(CComQIPtr<Processing>(pFile)->ReleaseProcessing());

    // Two seconds of other sound, more than the sequence's FIFO takes.
    TestGraph graph;
    ASSERT_OK(ConnectRamp(graph, 2 * kRate, pSink));
    EXPECT_OK(graph.RunToEnd());
    EXPECT_TRUE(IsSound(DecodedByFfmpeg(L"noise-long.wav"), ReadToEnd(pFile)));

    pFile.Release();
    EXPECT_OK(graph.Control()->Stop());
    EXPECT_OK(graph.RunToEnd());
}

// The graph of a file, whose callback counts the frames that the sink hands over.
struct CountingGraph
{
    HRESULT Build(const std::wstring& name)
    {
        CComPtr<FileAccess::CDirEntryWrapper> pEntry;
        RETURN_IF_FAILED(FileAccess::CDirEntryWrapper::CreateFromURI(FileUri(MediaFile(name)).c_str(), &pEntry));
        return FileDecoding::BuildGraph(*pEntry, &callback, &pGraph, &pGrabber);
    }

    HRESULT OnSamples(const WAVEFORMATEX*, ULONG count, const BYTE*)
    {
        frames += count;
        return S_OK;
    }

    std::atomic<LONGLONG> frames = 0;
    CZoltAudioSampleGrabberCallbackAdapter<CountingGraph> callback{this, &CountingGraph::OnSamples};
    CComPtr<IGraphBuilder> pGraph;
    CComPtr<IZoltAudioSampleGrabber> pGrabber;
};

// The sink holds the callback without a reference: once it is taken back, a graph that goes on playing calls nobody.
TEST(FileDecodingGraph, SinkCallsNobodyOnceTheCallbackIsTakenBack)
{
    for (const bool detach : {false, true})
    {
        CountingGraph graph;
        ASSERT_OK(graph.Build(L"noise-long.wav"));
        if (detach)
        {
            ASSERT_OK(graph.pGrabber->RegisterCallback(nullptr, -1));
        }

        long code = 0;
        EXPECT_OK(CComQIPtr<IMediaControl>(graph.pGraph)->Run());
        EXPECT_OK(CComQIPtr<IMediaEvent>(graph.pGraph)->WaitForCompletion(30'000, &code));
        EXPECT_EQ(EC_COMPLETE, code);
        EXPECT_OK(CComQIPtr<IMediaControl>(graph.pGraph)->Stop());
        EXPECT_EQ(detach ? 0 : 6 * kRate, graph.frames.load()) << "detached: " << detach;
    }
}

// A sound processor that takes no clock, not even none, once it is connected: the last step of a graph's building
// fails. It keeps the filter that it delivers to.
class CClockRefusingProcessor : public CTestProcessor
{
public:
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override
    {
        const CComPtr<IBaseFilter> pDownstream = Downstream();
        if (!pDownstream)
            return CTestProcessor::SetSyncSource(pClock);
        m_pDownstream = pDownstream;
        return E_FAIL;
    }

    CComPtr<IBaseFilter> m_pDownstream;
};

// Nobody can take the callback back from the sink of a graph that failed to be built, so it never got it: a sink that
// somebody else still holds and runs calls nobody.
TEST(FileDecodingGraph, SinkOfAGraphThatFailedCallsNobody)
{
    const CComPtr<CClockRefusingProcessor> pProcessor = new CClockRefusingProcessor;
    const ScopedClass processor(CLSID_KySoundProc, static_cast<IBaseFilter*>(pProcessor));
    CountingGraph failed;
    EXPECT_FAILS(failed.Build(L"tone.wav"));
    EXPECT_FALSE(failed.pGraph);
    EXPECT_FALSE(failed.pGrabber);

    const CComPtr<IBaseFilter> pSink = std::exchange(pProcessor->m_pDownstream, nullptr);
    ASSERT_TRUE(pSink);
    TestGraph graph;
    ASSERT_OK(ConnectRamp(graph, kRate, pSink));
    EXPECT_OK(graph.RunToEnd());
    EXPECT_EQ(0, failed.frames.load());
}
} // namespace
