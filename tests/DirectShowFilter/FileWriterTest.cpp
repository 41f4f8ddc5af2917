/*
 * Runs a test source into the writer filter, whose output goes to a reader, a stream or a file.
 * The sample size is a quarter of the queue, so that four samples fill it and the fifth has to
 * wait. Most tests build on that wait: they read, seek, stop or release a reader while the source
 * is blocked. The rest check how a failing stream is reported, how a file is opened through a data
 * service, and which position the writer tells.
 */
#include "DirectShowFilter/WriterGraph.h"
#include "Outside/DataService.h"
#include "Support/ScopedClass.h"

using namespace Support;

namespace
{
constexpr LONG kFifoCapacity = 0x100000;
constexpr LONG kSampleSize = kFifoCapacity / 4;
const CMediaType kByteStream(MEDIATYPE_Stream);

// One sample lasts one second.
std::vector<TestSample> SamplesOf(std::span<const BYTE> bytes)
{
    // Mono 8-bit sound with kSampleSize frames a second makes one sample exactly one second long,
    // so a stream position in seconds is also a sample index.
    return AudioSamples(MakePcmFormat(kSampleSize, 1, 8), bytes, kSampleSize);
}

bool IsAtEnd(IQVPCSequentialReader* pReader)
{
    VARIANT_BOOL atEnd = VARIANT_FALSE;
    EXPECT_OK(pReader->IsEndOfStream(&atEnd));
    return atEnd;
}

bool WaitForSent(const WriterGraph& graph, size_t samples)
{
    // The count must include a sample whose delivery is still blocked: the tests wait for the
    // fifth while only four fit and nobody reads.
    return WaitUntil([&] { return graph.pSource->Output().SentCount() >= samples; });
}

// Stands in for a data service that can write, which the companion's cannot. It takes a URI for a path.
class CWritingDataService : public WithInterfaces<CUnknown, IQVDSUriAccessFactory, IQVDSCreateWritableStream>
{
public:
    CWritingDataService() = default;

    STDMETHODIMP OpenUriAs(BSTR uri, BSTR accessorId, VARIANT* pAccessor) override
    {
        EXPECT_STREQ(L"QVDS.Accessor.CreateStream", accessorId);
        m_path = uri;
        // For "nothing" it reports success but leaves the accessor unset, which SetFileName has to
        // turn into a failure. Otherwise the variant takes its own reference to this object.
        return m_path == L"nothing" ? S_OK : CComVariant(GetUnknown()).Detach(pAccessor);
    }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP CreateStreamEx(DWORD access, DWORD sharing, IStream** ppStream) override
    {
        EXPECT_EQ(2u, access);
        EXPECT_EQ(1u, sharing);
        return SHCreateStreamOnFileEx(m_path.c_str(), STGM_CREATE | STGM_WRITE, 0, TRUE, nullptr, ppStream);
    }

private:
    std::wstring m_path;
};
} // namespace

TEST(FileWriter, HandsMoreThanItsQueueHoldsToAReader)
{
    const auto noise = NoiseBytes(3 * kFifoCapacity + 5);
    WriterGraph graph(kByteStream, SamplesOf(noise));
    const auto pReader = graph.CreateReader();
    // Before the graph runs, an empty queue must not be mistaken for the end of the stream.
    EXPECT_TRUE(ReadUpTo(pReader, 1, 0).empty());
    EXPECT_FALSE(IsAtEnd(pReader));

    ASSERT_OK(graph.Control()->Run());
    EXPECT_TRUE(noise == ReadUpTo(pReader, 4 * kFifoCapacity));
    EXPECT_TRUE(IsAtEnd(pReader));
    EXPECT_OK(graph.RunToEnd());
}

TEST(FileWriter, ReleasingAReaderDropsTheRestOfTheRunOnly)
{
    const auto noise = NoiseBytes(2 * kFifoCapacity);
    WriterGraph graph(kByteStream, SamplesOf(noise));
    const auto pReader = graph.CreateReader();
    ASSERT_OK(graph.Control()->Run());
    ASSERT_TRUE(WaitForSent(graph, 5));
    // This is a second reader of the same writer, released at once. It frees the blocked fifth
    // sample, and the run can end although nobody reads.
    graph.CreateReader().Release();
    ASSERT_OK(graph.RunAndStop());
    // What was queued before the release stays readable: four samples, half of the noise.
    EXPECT_EQ(size_t{kFifoCapacity}, ReadUpTo(pReader, 2 * kFifoCapacity).size());

    ASSERT_OK(graph.Seek(0));
    ASSERT_OK(graph.Control()->Run());
    EXPECT_TRUE(noise == ReadUpTo(pReader, 2 * kFifoCapacity));
}

TEST(FileWriter, SeeksAndStopsWhileTheQueueIsFullWithoutLosingWhatIsInIt)
{
    const auto noise = NoiseBytes(3 * kFifoCapacity);
    WriterGraph graph(kByteStream, SamplesOf(noise));
    const auto pReader = graph.CreateReader();
    ASSERT_OK(graph.Control()->Run());
    ASSERT_TRUE(WaitForSent(graph, 5));
    // The seek has to get past the fifth sample, which is blocked on the full queue.
    ASSERT_OK(graph.Seek(6 * kUnitsPerSecond));

    EXPECT_TRUE(std::ranges::equal(std::span(noise).first(kFifoCapacity), ReadUpTo(pReader, kFifoCapacity)));
    // Sample 4 was waiting and is dropped by the seek, so sample 6 follows directly on samples 0
    // to 3.
    EXPECT_TRUE(std::ranges::equal(std::span(noise).subspan(6 * kSampleSize, 10), ReadUpTo(pReader, 10)));
    // Five samples were sent before the seek. Samples 6 to 9 fill the queue but for the ten bytes
    // just read, so the tenth one sent, sample 10, blocks again, and Stop has to release it.
    ASSERT_TRUE(WaitForSent(graph, 10));
    EXPECT_OK(graph.Control()->Stop());
}

TEST(FileWriter, HoldsTheFlowAfterAWriteUntilResumeSeekOrStop)
{
    WriterGraph graph(kByteStream, SamplesOf(NoiseBytes(kFifoCapacity)));
    const CComQIPtr<IDataFlowControl> pFlow(graph.pWriter);
    const auto pReader = graph.CreateReader();
    // One sample must arrive, and then nothing more within 100 ms, although the queue has room for
    // three others.
    const auto expectOneSample = [&] {
        EXPECT_EQ(size_t{kSampleSize}, ReadUpTo(pReader, kSampleSize).size());
        EXPECT_TRUE(ReadUpTo(pReader, 1, 100).empty());
    };

    ASSERT_OK(pFlow->PauseDataFlow());
    ASSERT_OK(graph.Control()->Pause());
    expectOneSample();
    ASSERT_OK(graph.Control()->Stop());

    // Stopping lets the held sample go but does not cancel the hold, so the next run again passes
    // just one.
    ASSERT_OK(graph.Control()->Pause());
    expectOneSample();
    ASSERT_OK(graph.Seek(2 * kUnitsPerSecond));
    expectOneSample();

    ASSERT_OK(pFlow->ResumeDataFlow());
    // After the seek to two seconds only samples 2 and 3 were left. Sample 2 has been read, so
    // resuming brings one more and then the end.
    EXPECT_EQ(size_t{kSampleSize}, ReadUpTo(pReader, kFifoCapacity).size());
    EXPECT_TRUE(IsAtEnd(pReader));
}

TEST(FileWriter, ReportsAFailingStreamInEveryRun)
{
    WriterGraph graph(kByteStream, SamplesOf(NoiseBytes(100)));
    // A stream opened only for reading makes each write fail with the error expected below.
    graph.WriteToFile(STGM_READ);
    for (int run = 0; run < 2; ++run)
    {
        EXPECT_HR(STG_E_ACCESSDENIED, graph.RunAndStop());
        // Clears the first run's error event, so that the second run has to report its own.
        graph.DiscardEvents();
    }
}

TEST(FileWriter, OpensItsFileThroughTheDataService)
{
    const auto noise = NoiseBytes(1000);
    WriterGraph graph(kByteStream, SamplesOf(noise));
    const CComQIPtr<IFileSinkFilter> pFile(graph.pWriter);
    const CComQIPtr<IStream> pPinStream(PinsOf(graph.pWriter, PINDIR_INPUT).at(0));
    const ScopedClass dataService(CLSID_QVDSUriAccessFactory, (new CWritingDataService)->GetUnknown());
    EXPECT_HR(E_FAIL, pFile->SetFileName(L"nothing", nullptr));
    ASSERT_OK(pFile->SetFileName(graph.file.c_str(), nullptr));
    ASSERT_OK(graph.RunAndStop());

    CComHeapPtr<wchar_t> name;
    ULARGE_INTEGER position{};
    ASSERT_OK(pFile->GetCurFile(&name, nullptr));
    EXPECT_STREQ(graph.file.c_str(), name);
    // The input pin's stream shares the writer's position, which stands after the 1000 bytes
    // written.
    ASSERT_OK(pPinStream->Seek({}, STREAM_SEEK_CUR, &position));
    EXPECT_EQ(1000u, position.QuadPart);

    // A null name gives the file up. The pin then has no stream to seek in, and the contents can
    // be compared.
    ASSERT_OK(pFile->SetFileName(nullptr, nullptr));
    EXPECT_HR(E_NOTIMPL, pPinStream->Seek({}, STREAM_SEEK_SET, nullptr));
    EXPECT_TRUE(SameBytes(noise, ReadFileBytes(graph.file)));
}

TEST(FileWriter, TellsThePositionThatTheSourceDoesNot)
{
    WriterGraph graph(kByteStream, SamplesOf(NoiseBytes(2 * kFifoCapacity)));
    const CComQIPtr<IMediaSeeking> pSeeking(graph.pWriter);
    DWORD capabilities = 0;
    LONGLONG position = 0;
    ASSERT_OK(pSeeking->GetCapabilities(&capabilities));
    EXPECT_TRUE(capabilities & AM_SEEKING_CanGetCurrentPos);
    EXPECT_HR(E_FAIL, pSeeking->GetCurrentPosition(&position));

    // The fifth sample waits for space.
    ASSERT_OK(graph.Control()->Pause());
    // Four samples of one second fit, so the position comes to rest at four seconds. It is polled
    // because the source delivers on its own time.
    EXPECT_TRUE(
        WaitUntil([&] { return pSeeking->GetCurrentPosition(&position) == S_OK && position == 4 * kUnitsPerSecond; }));

    ASSERT_OK(graph.Control()->Stop());
    ASSERT_OK(graph.Get()->RemoveFilter(graph.pSource));
    // With the source removed there is no upstream filter left to ask for the duration.
    EXPECT_HR(VFW_E_NOT_CONNECTED, pSeeking->GetDuration(&position));
}
