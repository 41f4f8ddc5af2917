// The multiple-audio source of the built DLL, in the system's graph.
#include "Sequences.h"

#include "DirectShowFilter/CustomFilterGraph.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/DataService.h"
#include "Outside/Ids/DataService.h"
#include "Outside/SourceFilters.h"
#include "Public/AudioSampleFormat.h"
#include "Public/CustomFileWriter.h"
#include "Public/MultipleAudioSource.h"

using namespace Support;

namespace
{
using Events = std::vector<std::pair<LONG_PTR, LONG_PTR>>;
// An event is its two parameters: what happened, and a value such as the entry's index, here 0.
constexpr Events::value_type kAtEnd{KyMultipleAudioAtEnd, 0};
constexpr Events::value_type kUnderrun{KyMultipleAudioUnderrun, 0};

constexpr Events::value_type Entry(LONG index)
{
    return {KyMultipleAudioEntryChanged, index};
}

// Collects the buffers that the filter shows it, asks to stop after buffersWanted of them, and
// notes each outcome reported to it.
class CRecordingWorkOrder : public CComObjectRootEx<>, public IQVMAWorkOrder
{
public:
    BEGIN_COM_MAP(CRecordingWorkOrder)
        COM_INTERFACE_ENTRY(IQVMAWorkOrder)
    END_COM_MAP()

    STDMETHODIMP ProcessSamples(BYTE* pData, LONG length, SHORT* pStopFlag) override
    {
        // The length is in bytes, so the span is turned into samples before it is appended.
        sound = sound + ToPcm(std::span(pData, length));
        *pStopFlag = --buffersWanted == 0;
        return S_OK;
    }
    STDMETHODIMP Complete(VARIANT_BOOL success) override { return outcomes.push_back(success), S_OK; }

    // Reaches 0 on the second buffer, which raises the stop flag. A third buffer would still be
    // added to the sound and so be noticed.
    int buffersWanted = 2;
    Pcm sound;
    std::vector<VARIANT_BOOL> outcomes;
};

class MultipleAudioSource : public testing::Test
{
protected:
    // Null keeps whatever source the filter already has. A failed ASSERT_OK leaves only this
    // helper, and the calling test goes on.
    void Connect(Sequence* pSequence)
    {
        if (pSequence)
            m_pControl->SetSequence(pSequence);
        ASSERT_OK(m_graph.Connect({m_pFilter, m_pSink}));
    }

    void ConnectFiles(std::initializer_list<std::wstring> paths, bool crossfade = false)
    {
        // The live list has to be in place before the first AppendUri, which returns E_POINTER
        // while the filter has no sequence.
        Connect(m_pLive);
        m_pControl->EnableCrossfade(ToVariantBool(crossfade));
        for (const std::wstring& path : paths)
            ASSERT_OK(m_pControl->AppendUri(FileUri(path).c_str()));
    }

    // Runs until the graph ends with the event, and keeps the filter's own events.
    Pcm Play(long lastEvent = EC_COMPLETE)
    {
        EXPECT_OK(m_graph.Control()->Run());
        const CComQIPtr<IMediaEvent> pEvents(m_graph.Get());
        EXPECT_TRUE(WaitUntil([&] {
            long code = 0;
            Events::value_type event;
            // The wanted code is tested before the next event is fetched, so later events stay
            // queued for the next Play. The timeout of 0 leaves the waiting to WaitUntil.
            while (code != lastEvent && SUCCEEDED(pEvents->GetEvent(&code, &event.first, &event.second, 0)))
            {
                // Recorded before the loop can end, so an own event is kept even when it is the
                // one waited for.
                if (code == EC_KY_MULTIPLE_AUDIO)
                    m_events.push_back(event);
            }
            return code == lastEvent;
        }));
        return ToPcm(m_pSink->Bytes());
    }

    // Members are built in the order of declaration. The graph comes first because it creates the
    // filter and the sink and keeps them alive behind the plain pointers, and the interfaces below
    // are queried from that filter.
    CustomFilterGraph m_graph;
    IBaseFilter* const m_pFilter = m_graph.AddCustom(&IQVPCCustomFilterFactory::CreateMultipleAudioSourceFilter);
    CRecordingSink* const m_pSink = m_graph.Add<CRecordingSink>();
    const CComQIPtr<IKyMultipleAudioSource2> m_pControl{m_pFilter};
    const CComQIPtr<IDataFlowControl> m_pFlow{m_pFilter};
    // Seeking is asked of the output pin, not of the filter.
    const CComQIPtr<IMediaSeeking> m_pSeeking{PinsOf(m_pFilter, PINDIR_OUTPUT).front()};
    const CComPtr<LiveSequence> m_pLive = NewLiveSequence();
    // One second of sound, so times in seconds turn directly into frames of kRate.
    const Pcm m_second = Ramp(kRate);
    Events m_events;
};

TEST_F(MultipleAudioSource, FilesPlayEndToEndAndUnplayableOnesArePassedOver)
{
    const auto noise = NoiseBytes(5000);
    // Appending succeeds for the missing and the corrupt file too. That they cannot be played
    // shows only when their turn comes.
    ConnectFiles({MediaFile(L"noise-brief.wav"), TempDir() / L"missing.wav", MediaFile(L"tone.wav"),
                  WriteTempFile(L"corrupt.wav", std::as_bytes(std::span(noise))), MediaFile(L"noise-long.aiff")});
    const Pcm expected =
        DecodedByFfmpeg(L"noise-brief.wav") + DecodedByFfmpeg(L"tone.wav") + DecodedByFfmpeg(L"noise-long.aiff");

    EXPECT_TRUE(IsSound(expected, Play()));
    // The skipped files keep their places in the list, so the indexes go 0, 2, 4.
    EXPECT_EQ(Events({Entry(0), Entry(2), Entry(4), kUnderrun, kAtEnd}), m_events);
}

TEST_F(MultipleAudioSource, FilesOfDifferentRatesPlayInTurn)
{
    ConnectFiles({MediaFile(L"noise-48000.wav"), MediaFile(L"mono-22050.wav"), MediaFile(L"tone.wav")});
    EXPECT_EQ(4 * kUnitsPerSecond, ValueOf(m_pSeeking, &IMediaSeeking::GetDuration));

    const Pcm sound = Play();
    // Everything comes out as stereo at kRate: four seconds of two samples a frame. The check is
    // an ASSERT because the slices below rely on that size.
    ASSERT_EQ(2u * 4 * kRate, sound.size());
    // Only the tone can be compared sample by sample. The two files before it are converted from
    // other rates.
    EXPECT_TRUE(IsSound(DecodedByFfmpeg(L"tone.wav"), Frames(sound, 2 * kRate)));

    int periods = 0;
    // From 1.25 s to 1.75 s, well inside the mono file and clear of the changes on both sides.
    const Pcm tone = Frames(sound, kRate + kRate / 4, kRate / 2);
    // Looks at the left channel and counts each rise through zero once. Half a second may begin
    // anywhere in a period, hence the tolerance of one.
    for (size_t i = 2; i < tone.size(); i += 2)
        periods += tone[i - 2] < 0 && tone[i] >= 0;
    EXPECT_NEAR(500, periods, 1) << "Half a second of 1000 Hz";
}

TEST_F(MultipleAudioSource, FilesCrossfadeOverFiveSeconds)
{
    ConnectFiles({MediaFile(L"noise-long.wav"), MediaFile(L"noise-long.aiff")}, true);
    // Two files of six seconds overlap by five: 6 + 6 - 5.
    EXPECT_EQ(7 * kUnitsPerSecond, ValueOf(m_pSeeking, &IMediaSeeking::GetDuration));

    // The fade starts with the first buffer of 4096 frames that has less than five seconds ahead of it.
    constexpr size_t kStart = (kRate / 4096 + 1) * 4096;
    // The fade starts at frame 45056, where the first file has 219544 of the 220500 frames left.
    // The missing 956 are silence, which the extra 4096 frames appended to it provide.
    constexpr size_t kFade = 5 * kRate;
    const Pcm first = DecodedByFfmpeg(L"noise-long.wav") + Pcm(2 * 4096);
    const Pcm second = DecodedByFfmpeg(L"noise-long.aiff");
    const Pcm mix = Faded(Frames(first, kStart, kFade), Frames(second, 0, kFade));
    EXPECT_TRUE(IsSound(Frames(first, 0, kStart) + mix + Frames(second, kFade), Play()));
}

TEST_F(MultipleAudioSource, SeekLandsOnTheSampleOfAFileThatWasNotPrepared)
{
    ConnectFiles({MediaFile(L"noise-long.aiff"), MediaFile(L"tone.wav"), MediaFile(L"noise-long.wav")});
    ASSERT_OK(m_graph.Control()->Pause());
    OAFilterState state;
    // Waits until the pause is complete, so that the seek meets a graph that already holds data of
    // the first file.
    ASSERT_HR(S_OK, m_graph.Control()->GetState(30'000, &state));

    ASSERT_OK(m_graph.Seek(12 * kUnitsPerSecond + 12'345));
    // The first two files last 6 + 2 seconds, so 12 s is 4 s into the third. The 12345 units of
    // 100 ns are 54.4 frames, and the seek lands on frame 54.
    EXPECT_TRUE(IsSound(Frames(DecodedByFfmpeg(L"noise-long.wav"), 4 * kRate + 54), Play()));
    // Sample times count from the seek, not from the start of the list.
    EXPECT_EQ(0, m_pSink->Samples().front().start);
    EXPECT_TRUE(m_pSink->Samples().front().discontinuity);
}

TEST_F(MultipleAudioSource, ControlEditsTheLiveSequence)
{
    const CComBSTR key(QVDS_ACCESSOR_SOURCEINFO);
    EXPECT_HR(E_POINTER, m_pControl->AppendUri(L"file:///C:/a.wav"));
    EXPECT_HR(E_POINTER, m_pControl->FinishPlayback());
    EXPECT_HR(S_OK, m_pControl->ClearSequences());
    // A plain PCM sequence can be played but not appended to, so the error changes from E_POINTER
    // to E_NOINTERFACE.
    m_pControl->SetSequence(PcmSequence(m_second));
    EXPECT_HR(E_NOINTERFACE, m_pControl->AppendUri(L"file:///C:/a.wav"));
    EXPECT_HR(E_INVALIDARG, m_pControl->AppendUri(L""));
    // The base interface is not answered on its own, although its methods are called through
    // IKyMultipleAudioSource2.
    EXPECT_FALSE(CComQIPtr<IKyMultipleAudioSource>(m_pFilter));

    ConnectFiles({MediaFile(L"tone.wav")});
    CComPtr<IQVDSUriAccessFactory> pDataService;
    ASSERT_OK(pDataService.CoCreateInstance(CLSID_QVDSUriAccessFactory));
    // The folder is opened once as a directory object, and the entry is then named relative to it.
    const CComVariant folder = ValueOf(pDataService, &IQVDSUriAccessFactory::OpenUriAs,
                                       CComBSTR(FileUri(MediaFile(L"")).c_str()), CComBSTR(QVDS_ACCESSOR_DIRECTORY));
    ASSERT_OK(m_pControl->AppendDirectoryEntry(folder.punkVal, L"tone.aiff"));
    EXPECT_EQ(2, ValueOf(m_pControl, &IKyMultipleAudioSource::GetSequenceCount));

    ASSERT_OK(m_pControl->SkipToNext());
    const CComVariant info = ValueOf(m_pControl, &IKyMultipleAudioSource::GetCurrentInformation, key);
    // The information follows the current entry, which after SkipToNext is the one from the
    // folder.
    EXPECT_TRUE(ValueOf(CComQIPtr<IQVDSSourceInfo>(info.punkVal), &IQVDSSourceInfo::GetUri).ends_with(L"tone.aiff"));

    ASSERT_OK(m_pControl->FinishPlayback());
    // Neither file has been played, and after FinishPlayback the run ends without a sample.
    EXPECT_EQ(Pcm(), Play());
    EXPECT_EQ(Events({kAtEnd, kAtEnd}), m_events);
}

TEST_F(MultipleAudioSource, FileOfASingleThreadedHostPlaysWithoutThatThread)
{
    ConnectFiles({});
    // The thread that appends the file is done before Play begins, so the entry must not need that
    // thread's apartment to be opened or read.
    RunInSta([&] { EXPECT_OK(m_pControl->AppendUri(FileUri(MediaFile(L"noise-brief.wav")).c_str())); });
    EXPECT_TRUE(IsSound(DecodedByFfmpeg(L"noise-brief.wav"), Play()));
}

TEST_F(MultipleAudioSource, StopsBetweenTwoFramesCountingFromTheSeek)
{
    Connect(PcmSequence(m_second));
    LONGLONG start = kUnitsPerSecond / 2;
    // The extra 100 units are 0.44 of a frame. The stop falls between two frames, and the sound
    // ends after the 8820 whole ones.
    LONGLONG length = kUnitsPerSecond / 5 + 100;
    ASSERT_OK(
        m_pSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, &length, AM_SEEKING_RelativePositioning));
    // With a stop position set, the duration reports that position, not the one second of the
    // sequence.
    EXPECT_EQ(start + length, ValueOf(m_pSeeking, &IMediaSeeking::GetDuration));

    EXPECT_TRUE(IsSound(Frames(m_second, kRate / 2, kRate / 5), Play()));
    EXPECT_EQ(Events({Entry(0), kAtEnd}), m_events);
}

TEST_F(MultipleAudioSource, WaitsOutAnUnderrunWhileAStopPositionIsAhead)
{
    Connect(m_pLive);
    // The list is empty but the stop is ten seconds away, so running dry is reported as an
    // underrun and does not end the stream.
    m_pControl->SetStopPosition(10 * kUnitsPerSecond);
    Play(EC_KY_MULTIPLE_AUDIO);
    EXPECT_EQ(Events({kUnderrun}), m_events);

    ASSERT_OK(m_pLive->InsertSequence(-1, nullptr, PcmSequence(m_second), 0));
    // Completes the input, so the stream ends after one second although the stop position is still
    // ahead.
    ASSERT_OK(m_pLive->MarkInputComplete());
    EXPECT_TRUE(IsSound(m_second, Play()));
}

TEST_F(MultipleAudioSource, RefusedSeeksAndRatesChangeNothing)
{
    Connect(PcmSequence(m_second));
    LONGLONG time = 1000;
    LONGLONG negative = -1;
    constexpr DWORD kAbsolute = AM_SEEKING_AbsolutePositioning;
    EXPECT_HR(E_POINTER, m_pSeeking->SetPositions(nullptr, 0, &time, kAbsolute));
    EXPECT_HR(E_INVALIDARG, m_pSeeking->SetPositions(&time, kAbsolute, nullptr, kAbsolute));
    // The current position accepts only absolute values, and the stop position no incremental
    // ones.
    EXPECT_HR(E_INVALIDARG, m_pSeeking->SetPositions(&time, AM_SEEKING_RelativePositioning, nullptr, 0));
    EXPECT_HR(E_INVALIDARG, m_pSeeking->SetPositions(&negative, kAbsolute, nullptr, 0));
    EXPECT_HR(E_INVALIDARG, m_pSeeking->SetPositions(&time, 0, &time, AM_SEEKING_IncrementalPositioning));
    // NaN compares false with every bound, so it has to be refused in a way that plain range
    // comparisons can miss.
    for (const double rate : {0.1, -40.0, std::nan("")})
        EXPECT_HR(E_INVALIDARG, m_pSeeking->SetRate(rate));

    DWORD capabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetStopPos;
    // S_FALSE means that only part of what was asked for is there, and the mask is cut down to
    // that part.
    EXPECT_HR(S_FALSE, m_pSeeking->CheckCapabilities(&capabilities));
    EXPECT_EQ(DWORD{AM_SEEKING_CanSeekAbsolute}, capabilities);
    // The stop is still the end of the sequence, and the full second plays below, so no refused
    // call left a trace.
    EXPECT_EQ(kUnitsPerSecond, ValueOf(m_pSeeking, &IMediaSeeking::GetStopPosition));
    EXPECT_TRUE(IsSound(m_second, Play()));
}

TEST_F(MultipleAudioSource, OtherRatesMoveThroughTheSequenceInSilence)
{
    Connect(PcmSequence(m_second));
    const CComQIPtr<IQVMAPlaybackRate> pRate(m_pFilter);
    ASSERT_OK(pRate->SetPlaybackRate(2));
    ASSERT_OK(m_graph.Seek(kUnitsPerSecond / 2));

    // Each slice of 50 ms covers 100 ms. The one that reaches the end is not delivered.
    EXPECT_TRUE(IsSound(Pcm(4 * 2 * kRate / 20), Play()));
    // Each sample is stamped with the 100 ms it covers, not the 50 ms of silence it holds, so four
    // of them end at 400 ms.
    EXPECT_EQ(4 * kUnitsPerSecond / 10, m_pSink->Samples().back().stop);

    // Backwards the media time goes back, and the stream time still forward.
    ASSERT_OK(m_graph.Control()->Stop());
    ASSERT_OK(pRate->SetPlaybackRate(-2));
    const size_t forwards = m_pSink->SampleCount(); // A flush while stopped leaves them.
    ASSERT_OK(m_graph.RunToEnd());
    const std::vector<TestSample> samples = m_pSink->Samples();
    // At least two new samples are needed, or the loop would never compare one with its
    // predecessor.
    ASSERT_LT(forwards + 1, samples.size());
    for (size_t i = forwards; i < samples.size(); ++i)
    {
        EXPECT_EQ(kUnitsPerSecond / 10, samples[i].stop - samples[i].start.value_or(0)) << i;
        if (i > forwards)
        {
            // No gap and no overlap: each sample starts where the one before it stopped.
            EXPECT_EQ(samples[i - 1].stop, samples[i].start) << i;
        }
    }

    // Back at rate 1 the sound goes on from the media time, which here has passed the start.
    ASSERT_OK(m_graph.Control()->Stop());
    // At this rate a slice of 50 ms covers 1.6 s, more than the whole sequence.
    ASSERT_OK(pRate->SetPlaybackRate(-32));
    ASSERT_OK(m_graph.RunToEnd());
    ASSERT_OK(m_graph.Control()->Pause());
    ASSERT_OK(pRate->SetPlaybackRate(1));
    // The position is held at 0 and not below it, so the full second is heard.
    EXPECT_TRUE(IsSound(m_second, Play()));
}

TEST_F(MultipleAudioSource, HeldFlowDoesNotHoldUpASeekARateChangeOrAStop)
{
    ConnectFiles({MediaFile(L"noise-long.wav")});
    // The flow is held before the graph runs. A rate change, a seek or a stop that waited for the
    // next buffer would hang here.
    ASSERT_OK(m_pFlow->PauseDataFlow());
    ASSERT_OK(m_graph.Control()->Run());
    ASSERT_OK(m_pSeeking->SetRate(1));
    ASSERT_OK(m_graph.Seek(5 * kUnitsPerSecond));
    ASSERT_OK(m_graph.Control()->Stop());
    EXPECT_EQ(0u, m_pSink->SampleCount());

    ASSERT_OK(m_graph.Control()->Pause());
    ASSERT_OK(m_pFlow->ResumeDataFlow());
    // The seek made while the flow was held outlives the stop: only the last second of the six
    // plays.
    EXPECT_TRUE(IsSound(Frames(DecodedByFfmpeg(L"noise-long.wav"), 5 * kRate), Play()));
}

TEST_F(MultipleAudioSource, WorkOrderSeesBuffersUntilItSaysStopAndLearnsTheOutcome)
{
    const auto pOrder = Make<CRecordingWorkOrder>();
    // Kept in a variable so that the same stream can be made to fail for the second run.
    const auto pStream = StreamOf(m_second);
    ASSERT_OK(CComQIPtr<IQVMAWorkOrderConfig>(m_pFilter)->SetWorkOrder(pOrder->GetUnknown()));
    Connect(PcmSequence(pStream));
    Play();
    // Two buffers of 4096 frames. The graph plays on after that, but the order sees no more of it.
    EXPECT_TRUE(IsSound(Frames(m_second, 0, 2 * 4096), pOrder->sound));

    pStream->readsFailFrom = 0;
    ASSERT_OK(m_graph.Control()->Stop());
    EXPECT_HR(STG_E_READFAULT, m_graph.RunToEnd());
    // One outcome for each run. Having asked to stop early does not turn the first into a failure.
    EXPECT_EQ(std::vector({VARIANT_TRUE, VARIANT_FALSE}), pOrder->outcomes);
}

TEST_F(MultipleAudioSource, FewerReportedBitsDoNotOverrunTheBuffer)
{
    Connect(PcmSequence(StreamOf(m_second), 2, 8));
    Play();
    // Two channels of 8 bits make 2 bytes a frame, so the buffer holds 8192 bytes, half of what
    // 16-bit frames would need.
    EXPECT_EQ(4096u * 2, m_pSink->Samples().front().data.size());

    ASSERT_OK(m_graph.Control()->Stop());
    // One channel of 4 bits is less than a byte a frame, so no whole frame size exists and the run
    // fails.
    m_pControl->SetSequence(PcmSequence(StreamOf(m_second), 1, 4));
    EXPECT_HR(E_FAIL, m_graph.RunToEnd());
}

TEST_F(MultipleAudioSource, OpenedStreamHasTheFormatThatWasSet)
{
    const CComQIPtr<IQVMAAudioSampleFormat> pFormat(m_pFilter);
    EXPECT_HR(E_INVALIDARG, pFormat->SetChannels(0));
    ASSERT_OK(pFormat->SetChannels(1));
    ASSERT_OK(pFormat->SetSampleRate(8000));
    // The raw stream has no header, so the channels and the rate have to be set before it is
    // opened.
    ASSERT_OK(CComQIPtr<IZoltIStreamFileSource>(m_pFilter)->OpenStream(StreamOf(Pcm(4000)), nullptr));
    // Null leaves the opened stream in place as the source.
    Connect(nullptr);

    EXPECT_EQ(MakeAudioType(MakePcmFormat(8000, 1, 16)), m_pSink->Input().CurrentMediaType());
    // 4000 mono samples at 8000 a second last half a second.
    EXPECT_EQ(kUnitsPerSecond / 2, ValueOf(m_pSeeking, &IMediaSeeking::GetDuration));
}

TEST(RawPcmSource, SourceChoiceOpensItAsBigEndian)
{
    const auto bigEndian = RunFfmpeg(MediaFile(L"noise-brief.wav"), "-f s16be");
    // The first type names rate and channels, the second neither, yet both must give the same
    // stereo sound at 44100.
    for (const wchar_t* mediaType : {L"audio/L16;rate=44100;channels=2", L"CONTAINER.LPCM{AUDIO.PCM}"})
    {
        SCOPED_TRACE(testing::PrintToString(mediaType));
        TestGraph graph;
        CComPtr<IBaseFilter> pSource;
        CComPtr<IBaseFilter> pNamed;
        ASSERT_OK(DirectShowHelper::AddSourceFilterToGraph(graph.Get(), Make<TestStream>(bigEndian), nullptr, mediaType,
                                                           nullptr, &pSource));
        // Finding the filter by its name shows which source the media type led to.
        EXPECT_OK(graph.Get()->FindFilterByName(L"Zolt Multiple Audio Source", &pNamed));

        CRecordingSink* pSink = graph.Add<CRecordingSink>();
        ASSERT_OK(graph.Connect({pSource, pSink}));
        ASSERT_OK(graph.RunToEnd());
        // The expected sound is decoded as little-endian, so it matches only if the source swapped
        // the bytes.
        EXPECT_TRUE(IsSound(DecodedByFfmpeg(L"noise-brief.wav"), ToPcm(pSink->Bytes())));
    }
}
} // namespace
