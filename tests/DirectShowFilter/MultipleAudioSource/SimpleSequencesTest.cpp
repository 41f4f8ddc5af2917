// The PCM sequence, the silent sequence and the crossfade.
#include "Sequences.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequenceEmpty.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVMATransitionCrossfade.h"
#include "Support/Wait.h"

using namespace Support;

TEST(PcmSequence, FactoryRefusesBadArguments)
{
    const auto pFactory = SequenceFactory();
    const auto pStream = StreamOf({});
    CComPtr<Sequence> pSequence;
    EXPECT_HR(E_POINTER, pFactory->CreatePCMAudioSequence(nullptr, kRate, 2, 16, QVMAPCMBigEndian, &pSequence));
    EXPECT_HR(E_POINTER, pFactory->CreatePCMAudioSequence(pStream, kRate, 2, 16, QVMAPCMBigEndian, nullptr));
    EXPECT_HR(E_INVALIDARG, pFactory->CreatePCMAudioSequence(pStream, kRate, 0, 16, QVMAPCMBigEndian, &pSequence));
    EXPECT_HR(E_INVALIDARG, pFactory->CreatePCMAudioSequence(pStream, kRate, 2, 16, QVMAPCMByteOrder(2), &pSequence));
    // None of the refused calls left an object behind.
    EXPECT_FALSE(pSequence);
}

TEST(PcmSequence, SwapsBytesAndFillsUpAShortRead)
{
    // Ten bytes are two and a half stereo frames of 16-bit samples. The 24 bits given here do not
    // change that frame size: the length is 2 and frame 1 begins at the third sample.
    const auto pSequence = PcmSequence(StreamOf({0x1234, 0x0100, 0x0200, 0x0300, 0x0400}), 2, 24, QVMAPCMBigEndian);
    EXPECT_EQ(2, ValueOf(pSequence, &Sequence::GetLength));
    EXPECT_FALSE(ValueOf(pSequence, &Sequence::IsAtEnd));

    Pcm buffer(8, -1);
    LONG frames = 0;
    EXPECT_HR(S_OK, pSequence->Read(4, Hold(buffer), &frames));
    EXPECT_EQ(2, frames);
    // Bytes are swapped in pairs, so 0x0100 becomes 1. The 4 of the unfinished third frame is
    // copied but not counted, and the rest of the request is zeroed over the -1.
    EXPECT_EQ(Pcm({0x3412, 1, 2, 3, 4, 0, 0, 0}), buffer);
    EXPECT_EQ(Pcm(), ReadOnce(pSequence, 4, S_FALSE));
    EXPECT_TRUE(ValueOf(pSequence, &Sequence::IsAtEnd));

    EXPECT_HR(E_INVALIDARG, pSequence->SetPosition(-1));
    EXPECT_OK(pSequence->SetPosition(1));
    EXPECT_EQ(Pcm({2, 3}), ReadOnce(pSequence, 1));

    // An empty vector gives the holder a null pointer.
    Pcm none;
    EXPECT_HR(E_POINTER, pSequence->Read(1, Hold(none), &frames));
    EXPECT_HR(E_INVALIDARG, pSequence->Read(-1, Hold(buffer), &frames));
}

TEST(PcmSequence, KeepsFramesWholeOnAStammeringStreamAndReportsItsFailure)
{
    const auto pStream = StreamOf(Ramp(100));
    // Seven bytes end inside a four-byte frame, so the sequence reads on until the total is whole:
    // 4 * 7 = 28 bytes, or 7 frames.
    pStream->longestRead = 7;
    pStream->readsFailFrom = 40;
    const auto pSequence = PcmSequence(pStream);

    EXPECT_EQ(Ramp(7), ReadOnce(pSequence, 50));
    // Bytes 28 to 40 still give three whole frames. The failure at byte 40 shows only in the next
    // call, so no good sound is lost.
    EXPECT_EQ(Ramp(3, 7), ReadOnce(pSequence, 50));
    EXPECT_EQ(Pcm(), ReadOnce(pSequence, 50, STG_E_READFAULT));
}

TEST(PcmSequence, SingleThreadedHostBuildsAListThroughProxies)
{
    // In a single-threaded apartment the list and its entry are both reached through proxies, so
    // InsertSequence has to marshal the entry. The pointers stay inside the lambda because a proxy
    // belongs to the apartment that received it.
    RunInSta([] {
        const auto pLive = NewLiveSequence();
        EXPECT_TRUE(CComQIPtr<IMultiQI>(pLive)) << "Only a proxy has this interface";
        ASSERT_OK(pLive->InsertSequence(-1, nullptr, PcmSequence(Ramp(10)), 0));
        EXPECT_EQ(10, ValueOf(pLive, &Sequence::GetLength));
    });
}

TEST(SilentSequence, ZeroesTheWholeRequestButCountsUpToItsLength)
{
    CComPtr<Sequence> pSequence;
    ASSERT_OK(CQVMAAudioSequenceEmpty::Create(100, &pSequence));
    EXPECT_HR(E_INVALIDARG, pSequence->SetPosition(101));
    // Ten of the 100 frames are left, yet all 50 requested frames, 100 samples, must be
    // overwritten with zeros.
    ASSERT_OK(pSequence->SetPosition(90));

    Pcm buffer(100, -1);
    LONG frames = 0;
    ASSERT_OK(pSequence->Read(50, Hold(buffer), &frames));
    EXPECT_EQ(10, frames);
    EXPECT_EQ(Pcm(100, 0), buffer);
    EXPECT_EQ(100, ValueOf(pSequence, &Sequence::GetPosition));
    EXPECT_TRUE(ValueOf(pSequence, &Sequence::IsAtEnd));
}

TEST(Crossfade, WeighsEveryFrameAndTruncatesTowardsZero)
{
    CComPtr<IQVMAAudioTransition> pFade;
    ASSERT_OK(CQVMATransitionCrossfade::Create(&pFade));
    Pcm from(8, 1000);
    Pcm to(8, -1000);
    Pcm output(8);
    const auto process = [&](LONGLONG position, LONG frames) {
        return pFade->Process(position, frames, Hold(from), Hold(to), Hold(output));
    };

    // No duration is set yet, so there is nothing to weigh the frames against.
    EXPECT_HR(E_INVALIDARG, process(0, 1));
    EXPECT_HR(E_INVALIDARG, pFade->SetDuration(0));
    EXPECT_HR(E_INVALIDARG, pFade->SetFormat(kRate, 1, 24));
    ASSERT_OK(pFade->SetDuration(4096));
    EXPECT_OK(process(0, 4));
    // The step is -2000/4096 a frame. Frames 1 to 3 come to 999.51, 999.02 and 998.54, and lose
    // their fractions.
    EXPECT_EQ(Pcm({1000, 1000, 999, 999, 999, 999, 998, 998}), output);

    // 4093 + 4 runs one frame past the duration of 4096, while 4092 + 4 just fits.
    EXPECT_HR(E_INVALIDARG, process(4093, 4));
    EXPECT_OK(process(4092, 4));
    // Below zero the fraction is dropped upwards: -998.05 and -998.54 both become -998.
    EXPECT_EQ(Pcm({-998, -998, -998, -998, -999, -999, -999, -999}), output);
    EXPECT_HR(E_POINTER, pFade->Process(0, 1, Hold(from), nullptr, Hold(output)));
}
