/*
 * Exercises a live sequence, a list of audio entries that can grow, shrink and be sought while it
 * is read. Each test gets a fresh list from the fixture, fills it through Append and compares the
 * samples from ReadOnce or ReadToEnd with slices of two ramps. The ramps share no value, so a
 * sample tells both its entry and its frame. Transitions are checked against Faded, and
 * preparation against a silent entry that records whether it is prepared.
 */
#include "Sequences.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequenceEmpty.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVMATransitionCrossfade.h"
#include "Support/Wait.h"

using namespace Support;

namespace
{
// Like a file, it cannot seek until it is prepared.
class CPreparedSilence : public CQVMAAudioSequenceEmpty
{
public:
    CPreparedSilence() : CQVMAAudioSequenceEmpty(100) {}

    STDMETHODIMP PreProcess() override { return prepared = true, S_OK; }
    STDMETHODIMP ReleaseProcessing() override { return prepared = false, S_OK; }
    STDMETHODIMP SetPosition(LONGLONG frame) override
    {
        // The distinct E_POINTER shows a seek that came before preparation, since the base class
        // refuses a bad position with E_INVALIDARG.
        return prepared ? CQVMAAudioSequenceEmpty::SetPosition(frame) : E_POINTER;
    }

    // Atomic because a test polls it through WaitUntil while another thread may be setting it.
    std::atomic<bool> prepared = false;
};

class LiveSequenceTest : public testing::Test
{
protected:
    void Append(Sequence* pSequence, LONGLONG fadeLength = 0)
    {
        CComPtr<IQVMAAudioTransition> pFade;
        // With a fade length of 0 the transition stays null and the entry follows with a hard cut.
        if (fadeLength > 0)
            CQVMATransitionCrossfade::Create(&pFade);
        EXPECT_OK(m_pLive->InsertSequence(-1, pFade, pSequence, fadeLength));
    }

    LONG Index() const { return ValueOf(m_pLive, &LiveSequence::GetCurrentIndex); }

    const CComPtr<LiveSequence> m_pLive = NewLiveSequence();
    const Pcm m_first = Ramp(1000);
    const Pcm m_second = Ramp(1000, -20000);
};

TEST_F(LiveSequenceTest, EndsOnlyOnceItsInputIsComplete)
{
    LONGLONG length = 0;
    EXPECT_EQ(-1, Index());
    EXPECT_EQ(Pcm(), ReadOnce(m_pLive, 10));
    EXPECT_HR(E_FAIL, m_pLive->SetPosition(0));
    EXPECT_HR(E_FAIL, m_pLive->GetCurrentSequenceLength(&length));
    EXPECT_FALSE(ValueOf(m_pLive, &Sequence::IsAtEnd));
    EXPECT_OK(m_pLive->MarkInputComplete());
    EXPECT_TRUE(ValueOf(m_pLive, &Sequence::IsAtEnd));
}

TEST_F(LiveSequenceTest, RefusesWhatItCannotPlay)
{
    EXPECT_HR(E_POINTER, m_pLive->InsertSequence(-1, nullptr, nullptr, 0));
    EXPECT_HR(E_INVALIDARG, m_pLive->InsertSequence(1, nullptr, PcmSequence(m_first), 0));
    // Six channels here, and 8 bits in the next call, are refused at insertion, so the count at
    // the end is still 0.
    EXPECT_HR(E_INVALIDARG, m_pLive->InsertSequence(0, nullptr, PcmSequence(StreamOf(m_first), 6), 0));
    EXPECT_HR(E_INVALIDARG, m_pLive->InsertSequence(0, nullptr, PcmSequence(StreamOf(m_first), 2, 8), 0));
    EXPECT_HR(E_INVALIDARG, m_pLive->SetCurrentIndex(0));
    EXPECT_HR(S_OK, m_pLive->ValidateIndex(-1));
    EXPECT_EQ(0, ValueOf(m_pLive, &LiveSequence::GetSequenceCount));
}

TEST_F(LiveSequenceTest, PlaysEntriesEndToEndWithoutAnEmptyRead)
{
    // ReadToEnd stops at the first empty read, so the empty middle entry would cut off m_second if
    // it surfaced as one.
    for (const Pcm& pcm : {m_first, Pcm(), m_second})
        Append(PcmSequence(pcm));
    EXPECT_TRUE(IsSound(m_first + m_second, ReadToEnd(m_pLive, 300)));
    EXPECT_EQ(-1, Index());
}

TEST_F(LiveSequenceTest, BlendsOnceLessThanTheTransitionRemains)
{
    Append(PcmSequence(m_first), 200);
    Append(PcmSequence(m_second), 200);
    // 1000 + 1000 - 200: the first entry's own fade has nothing before it and takes nothing off.
    EXPECT_EQ(1800, ValueOf(m_pLive, &Sequence::GetLength));

    // This read starts with 1000 frames left, so it is not blended. It leaves 199, which is less
    // than 200, and the next read starts the fade.
    EXPECT_EQ(Frames(m_first, 0, 801), ReadOnce(m_pLive, 801));
    // Only 199 frames of m_first remain for a fade of 200, so one silent stereo frame completes
    // them.
    const Pcm mix = Faded(Frames(m_first, 801) + Pcm(2), Frames(m_second, 0, 200));
    EXPECT_EQ(Frames(mix, 0, 150), ReadOnce(m_pLive, 150));
    // A read stops at the end of the fade: 50 of the 1000 requested frames come back.
    EXPECT_EQ(Frames(mix, 150), ReadOnce(m_pLive, 1000));
    // The position follows the incoming entry, 800 + 200, although 1001 frames were delivered.
    EXPECT_EQ(1000, ValueOf(m_pLive, &Sequence::GetPosition));
    EXPECT_EQ(Frames(m_second, 200), ReadToEnd(m_pLive));
}

TEST_F(LiveSequenceTest, SeekingCutsARunningTransitionShort)
{
    Append(PcmSequence(m_first), 200);
    Append(PcmSequence(m_second), 200);
    for (const LONG target : {100, 900})
    {
        // From 799 there are 201 frames left, so the first read is plain. The second starts with
        // 151 left and begins the fade.
        ASSERT_OK(m_pLive->SetPosition(799));
        ReadOnce(m_pLive, 50);
        ReadOnce(m_pLive, 50);
        ASSERT_EQ(1, Index());

        ASSERT_OK(m_pLive->SetPosition(target));
        // The second entry starts at 800, so both 100 and 900 lie 100 frames into their entry.
        EXPECT_EQ(100, ValueOf(m_pLive, &LiveSequence::GetCurrentSequencePosition));
        EXPECT_EQ(Frames(target < 800 ? m_first : m_second, 100, 10), ReadOnce(m_pLive, 10));
    }
}

TEST_F(LiveSequenceTest, RepeatedSequenceIsNotBlendedWithItself)
{
    // One object has one read position and cannot supply both sides of a blend, so its second turn
    // has to start after its first is complete.
    const auto pRepeated = PcmSequence(m_second);
    Append(PcmSequence(m_first));
    Append(pRepeated, 200);
    Append(pRepeated, 200);
    ASSERT_OK(m_pLive->MoveToNextSequence());

    const Pcm mix = Faded(Frames(m_first, 0, 200), Frames(m_second, 0, 200));
    EXPECT_TRUE(IsSound(mix + Frames(m_second, 200) + m_second, ReadToEnd(m_pLive, 50)));
}

TEST_F(LiveSequenceTest, ListCanChangeWhileItPlays)
{
    Append(PcmSequence(m_first));
    ReadOnce(m_pLive, 10);
    ASSERT_OK(m_pLive->InsertSequence(0, nullptr, PcmSequence(m_second), 0));
    // The entry being played moves from index 0 to 1, and its read position stays.
    EXPECT_EQ(1, Index());
    EXPECT_EQ(Frames(m_first, 10, 10), ReadOnce(m_pLive, 10));

    ASSERT_OK(m_pLive->RemoveAllSequences());
    EXPECT_EQ(Pcm(), ReadOnce(m_pLive, 10));
    Append(PcmSequence(m_second), 100);
    // The removed entry still supplies the outgoing side, from frame 20, where the two reads of 10
    // left it.
    EXPECT_EQ(Faded(Frames(m_first, 20, 100), Frames(m_second, 0, 100)), ReadOnce(m_pLive, 100));

    // After the end, a new entry starts the list again from silence.
    ReadToEnd(m_pLive);
    Append(PcmSequence(m_first));
    EXPECT_EQ(Faded(Pcm(200), Frames(m_second, 0, 100)), ReadOnce(m_pLive, 100));
}

TEST_F(LiveSequenceTest, PreparesTheNextEntryAndTheTargetOfASeek)
{
    const auto pNext = Make<CPreparedSilence>();
    const auto pLast = Make<CPreparedSilence>();
    Append(PcmSequence(m_first));
    Append(pNext);
    ASSERT_TRUE(WaitUntil([&] { return pNext->prepared.load(); }));
    Append(pLast);
    // Preparation reaches one entry ahead, and pLast is two ahead of the one playing.
    EXPECT_FALSE(pLast->prepared);

    // 1000 + 100 + 50 lands in pLast, which has to be prepared before it accepts the seek.
    EXPECT_OK(m_pLive->SetPosition(1150));
    EXPECT_EQ(50, ValueOf(pLast, &Sequence::GetPosition));
    EXPECT_HR(E_INVALIDARG, m_pLive->SetPosition(5000)) << "The entry's own refusal";
    EXPECT_OK(m_pLive->SetPosition(0));
    EXPECT_FALSE(pLast->prepared);
}
} // namespace
