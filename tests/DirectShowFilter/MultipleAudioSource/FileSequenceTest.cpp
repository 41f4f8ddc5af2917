// Real files, decoded by the companion's filters and the system's.
#include "Sequences.h"

#include "DirectShowFilter/QVMultipleAudioSource/FileDecodingGraph.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequenceFileDirectShow.h"
#include "DirectShowFilter/QVMultipleAudioSource/ZoltAudioSampleGrabberCallbackAdapter.h"
#include "Outside/AudioFilters.h"
#include "Outside/AudioProcessing.h"
#include "Outside/SourceFilterClasses.h"
#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/TransInPlaceFilter.h"
#include "Platform/Com/ScopeExit.h"
#include "Support/HeldBuilding.h"
#include "Support/TestGraph.h"
#include "Support/TestSource.h"
#include "Support/Wait.h"

#include <fstream>
#include <future>
#include <iostream>
#include <thread>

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

// What a thread saw of a sequence that it prepared and read to its end.
struct Prepared
{
    HRESULT result = E_FAIL;
    LONG frames = 0;
    bool atEnd = false;
};

// Lets threads go on together once all have come. std::latch is not used: this toolchain's library waits for it
// without a futex, and now and then one that arrives last wakes none of those that wait, which then wait for ever.
class StartLine
{
public:
    explicit StartLine(int threads) : m_waiting(threads) {}

    // False when the others did not all come in time.
    bool ArriveAndWait()
    {
        if (--m_waiting == 0)
            m_allCame.Set();
        return m_allCame.Wait(static_cast<DWORD>(kTimeout.count()));
    }

private:
    std::atomic<int> m_waiting;
    const CEvent m_allCame{CEvent::ManualReset};
};

Prepared PrepareAndRead(const std::wstring& path, StartLine& start)
{
    Prepared prepared;
    CComPtr<Sequence> pFile;
    CQVMAAudioSequenceFileDirectShow::CreateFromUri(FileUri(path).c_str(), &pFile);
    if (!start.ArriveAndWait() || !pFile || FAILED(prepared.result = CComQIPtr<Processing>(pFile)->PreProcess()))
        return prepared;

    Pcm buffer(2 * 4096);
    for (LONG read = 1; read > 0 && SUCCEEDED(pFile->Read(4096, Hold(buffer), &read));)
        prepared.frames += read;
    VARIANT_BOOL atEnd = VARIANT_FALSE;
    prepared.atEnd = SUCCEEDED(pFile->IsAtEnd(&atEnd)) && atEnd;
    return prepared;
}

// Prepared at once on eight threads, each sequence reads its whole file. In a process of its own these are its first
// graphs, which is what the next test runs it for.
TEST(FileSequence, EightThatPrepareAtOnceReadTheirWholeFiles)
{
    constexpr int kThreads = 8;
    constexpr std::pair<const wchar_t*, LONG> kFiles[] = {{L"noise-brief.wav", kRate * 3 / 10}, {L"tone.wav", 2 * kRate}};
    std::vector<Prepared> outcomes(kThreads);
    StartLine start(kThreads);

    // A host has a window before it plays. Where eight helper windows of the sequences are the first windows of the
    // process, Wine 8 now and then hangs in their making.
    DestroyWindow(CreateWindowExW(0, L"Static", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i)
        {
            threads.emplace_back([&, i] {
                CoInitializeEx(nullptr, COINIT_MULTITHREADED);
                outcomes[i] = PrepareAndRead(MediaFile(kFiles[i % 2].first), start);
                CoUninitialize();
            });
        }
    }

    for (int i = 0; i < kThreads; ++i)
    {
        SCOPED_TRACE(testing::Message() << "thread " << i);
        EXPECT_OK(outcomes[i].result);
        EXPECT_EQ(kFiles[i % 2].second, outcomes[i].frames);
        EXPECT_TRUE(outcomes[i].atEnd);
    }
}

// One test of this program, run in a process of its own, with its output in a file.
class ChildProcess
{
public:
    ChildProcess(const std::wstring& test, std::wstring output) : m_output(std::move(output))
    {
        wchar_t program[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, program, MAX_PATH);
        std::wstring command = std::wstring(L"\"") + program + L"\" --gtest_filter=" + test;
        SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
        const UniqueHandle hOutput(CreateFileW(m_output.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        STARTUPINFOW startup{sizeof(startup)};
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = hOutput.get();
        PROCESS_INFORMATION process{};
        if (!hOutput || !CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process))
        {
            m_startError = GetLastError() ? GetLastError() : m_startError;
            return;
        }
        m_hProcess.reset(process.hProcess);
        CloseHandle(process.hThread);
    }

    // Its exit code, or STILL_ACTIVE for a child that has not ended in time, which is then ended.
    DWORD Finish()
    {
        DWORD exitCode = STILL_ACTIVE;
        if (!m_hProcess)
            return m_startError;
        if (WaitForSingleObject(m_hProcess.get(), static_cast<DWORD>(kTimeout.count())) != WAIT_OBJECT_0)
            TerminateProcess(m_hProcess.get(), exitCode);
        GetExitCodeProcess(m_hProcess.get(), &exitCode);
        return exitCode;
    }

    // Its whole output, its Unix side's too, each line indented, so that the test launcher does not take a child's
    // crash report or summary for one of this program's, and still finds there what a system library said.
    std::string Output() const
    {
        std::string output;
        std::ifstream lines{std::filesystem::path(m_output)};
        for (std::string line; std::getline(lines, line);)
            output += "  " + line + '\n';
        return output;
    }

private:
    const std::wstring m_output;
    UniqueHandle m_hProcess;
    DWORD m_startError = ERROR_GEN_FAILURE; // Why it did not start.
};

// The first graphs of a process count the system's sound devices, which the system must survive on many threads at
// once: in each of the child processes the test above runs first, and none of them may crash. One runs at a time, so
// that each has the processors to start its eight threads together. Each child's output is part of this program's, where
// the test launcher judges what a system library said in it (a critical of GStreamer's, a heap message of glibc's) as
// it judges this program's own.
TEST(FileSequence, FirstPreparationsOfAProcessOnEightThreadsDoNotCrashIt)
{
    for (int child = 0; child < 20; ++child)
    {
        ChildProcess process(L"FileSequence.EightThatPrepareAtOnceReadTheirWholeFiles",
                             TempDir() / (L"child" + std::to_wstring(child) + L".out"));
        const DWORD exitCode = process.Finish();
        std::cout << "child " << child << ":\n" << process.Output() << std::flush;
        EXPECT_EQ(0u, exitCode) << "child " << child;
    }
}

// A process's first preparation is of a file that no splitter takes, and the first splitter that it tries keeps it for
// long: another preparation waits for it only for a while, and plays.
TEST(FileSequence, FirstPreparationThatFailsLateHoldsTheNextBackOnlyForAWhile)
{
    const CEvent reached(CEvent::ManualReset);
    const CEvent release(CEvent::ManualReset);
    std::atomic<int> made = 0;
    const ScopedClass keeping(CLSID_KyMpeg2Splitter, [&] {
        if (made++ == 0)
        {
            reached.Set();
            release.Wait(static_cast<DWORD>(2 * kTimeout.count()));
        }
        return CComPtr<IUnknown>();
    });

    const auto noise = NoiseBytes(5000);
    const std::wstring unplayable = WriteTempFile(L"noise.wav", std::as_bytes(std::span(noise)));
    std::atomic<HRESULT> first = E_PENDING;
    std::atomic<HRESULT> next = E_PENDING;
    const CEvent nextPrepared(CEvent::ManualReset);
    {
        std::jthread firstThread([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            first = CComQIPtr<Processing>(FileSequence(unplayable))->PreProcess();
            CoUninitialize();
        });
        ASSERT_TRUE(reached.Wait(static_cast<DWORD>(kTimeout.count())));
        std::jthread nextThread([&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            const auto pFile = FileSequence(MediaFile(L"noise-brief.wav"));
            next = CComQIPtr<Processing>(pFile)->PreProcess();
            nextPrepared.Set();
            EXPECT_EQ(kRate * 3 / 10, std::ssize(ReadToEnd(pFile)) / 2);
            CoUninitialize();
        });
        EXPECT_TRUE(nextPrepared.Wait(static_cast<DWORD>(kTimeout.count()))) << "It waited for the first";
        release.Set();
    }
    EXPECT_OK(next.load());
    EXPECT_FAILS(first.load());
}

// Runs the call that it is given on the thread of its single-threaded apartment, where its PreProcess comes in through
// a proxy, and tells when such a call has come in.
class CCallingProcessing : public CComObjectRootEx<CComMultiThreadModel>, public Processing
{
public:
    BEGIN_COM_MAP(CCallingProcessing)
        COM_INTERFACE_ENTRY(IQVMAAudioSequenceProcessing)
    END_COM_MAP()

    STDMETHODIMP PreProcess() override
    {
        called.Set();
        call();
        return S_OK;
    }
    STDMETHODIMP ReleaseProcessing() override { return E_NOTIMPL; }

    std::function<void()> call;
    const CEvent called{CEvent::ManualReset};
};

// A call that reaches a file sequence on the thread of its single-threaded apartment, while that thread waits for the
// turn among the process's first graph buildings in the sequence's own preparation, and serves calls.
struct CallInTheWait
{
    const char* name;
    std::function<void(Sequence* pFile, const Pcm& sound)> call;
};

const CallInTheWait kCallsInTheWait[] = {
    {"Read",
     [](Sequence* pFile, const Pcm& sound) { EXPECT_TRUE(IsSound(Frames(sound, 0, 1000), ReadOnce(pFile, 1000))); }},
    {"ReleaseProcessing",
     [](Sequence* pFile, const Pcm&) { EXPECT_OK(CComQIPtr<Processing>(pFile)->ReleaseProcessing()); }},
    {"GetLength",
     [](Sequence* pFile, const Pcm&) { EXPECT_EQ(kRate * 3 / 10, ValueOf(pFile, &Sequence::GetLength)); }},
    {"PreProcess",
     [](Sequence* pFile, const Pcm&) {
         EXPECT_OK(CComQIPtr<Processing>(pFile)->PreProcess());
         EXPECT_OK(pFile->SetPosition(0)) << "It was not prepared";
     }},
};

class FileSequenceCalledInItsWait : public testing::TestWithParam<CallInTheWait>
{
};

INSTANTIATE_TEST_SUITE_P(Call, FileSequenceCalledInItsWait, testing::ValuesIn(kCallsInTheWait),
                         [](const auto& info) { return std::string(info.param.name); });

// The sequence is prepared only once its graph is there, and the turn is taken before its lock: the call finds it as it
// was and gets what it asks for, and the sequence is then prepared, and plays from a seek to the end of its file. The
// data service tells no length, so that a question of it builds the graph. Each case needs a process whose first graph
// is still to be built.
TEST_P(FileSequenceCalledInItsWait, FindsItWholeAndLeavesItWhole)
{
    const CallInTheWait& test = GetParam();
    const Pcm sound = DecodedByFfmpeg(L"noise-brief.wav");
    const HeldBuilding holder(false, static_cast<DWORD>(kTimeout.count()));
    ASSERT_TRUE(holder.WaitUntilHolding());

    std::promise<IStream*> marshalled;
    std::atomic<HRESULT> prepared = E_PENDING;
    const CEvent preparedEnded(CEvent::ManualReset);
    CComPtr<Sequence> pFile; // Used on the apartment's thread only.
    CComPtr<CCallingProcessing> pCalling;
    std::atomic<DWORD> apartmentThread = 0;
    std::thread apartment([&] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        apartmentThread = GetCurrentThreadId();
        {
            const ScopedClass noKeyList(CLSID_QVCFStringList, [] { return CComPtr<IUnknown>(); });
            pFile = FileSequence(MediaFile(L"noise-brief.wav"));
            pCalling = Make<CCallingProcessing>();
            CComPtr<IStream> pStream;
            EXPECT_OK(CoMarshalInterThreadInterfaceInStream(__uuidof(Processing), pCalling, &pStream));
            marshalled.set_value(pStream.Detach());
            prepared = CComQIPtr<Processing>(pFile)->PreProcess(); // It waits for its turn here, serving calls.
            preparedEnded.Set();
            for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;)
                DispatchMessageW(&message);
            pFile.Release();
            pCalling.Release();
        }
        CoUninitialize();
    });
    CComPtr<Processing> pProxy;
    const ScopeExit leave([&] {
        holder.LetGo();
        pProxy.Release();
        PostThreadMessageW(apartmentThread, WM_QUIT, 0, 0);
        apartment.join();
    });
    ASSERT_OK(CoGetInterfaceAndReleaseStream(marshalled.get_future().get(), IID_PPV_ARGS(&pProxy)));

    pCalling->call = [&] { test.call(pFile, sound); };
    {
        const CallOnThread call([&] { return pProxy->PreProcess(); });
        ASSERT_TRUE(pCalling->called.Wait(static_cast<DWORD>(kTimeout.count())));
        ASSERT_EQ(E_PENDING, prepared.load()) << "The preparation did not wait for its turn";
        holder.LetGo();
        ASSERT_TRUE(WaitUntilEnded({&call}));
        EXPECT_OK(call.Result());
    }
    ASSERT_TRUE(preparedEnded.Wait(static_cast<DWORD>(kTimeout.count())));
    EXPECT_OK(prepared.load());

    pCalling->call = [&] {
        ASSERT_OK(pFile->SetPosition(1000));
        EXPECT_TRUE(IsSound(Frames(sound, 1000), ReadToEnd(pFile)));
        EXPECT_TRUE(ValueOf(pFile, &Sequence::IsAtEnd));
        EXPECT_EQ(kRate * 3 / 10, ValueOf(pFile, &Sequence::GetLength));
    };
    const CallOnThread rest([&] { return pProxy->PreProcess(); });
    ASSERT_TRUE(WaitUntilEnded({&rest}));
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
        bool bReachedGraph = false;
        return FileDecoding::BuildGraph(*pEntry, &callback, &pGraph, &pGrabber, bReachedGraph);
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
