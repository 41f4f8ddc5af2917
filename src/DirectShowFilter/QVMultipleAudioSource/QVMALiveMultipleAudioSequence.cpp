/*
 * Plays a list of sequences as one, fading from each entry into the next where that has a
 * transition, while entries may still be added. Read takes frames from m_current; when a
 * transition is due or the entry has ended, MoveToNextSequence goes through SetCurrentIndex to
 * ChangeEntry, which keeps the old entry as m_previous. ReadBlended then mixes the two until
 * RetirePrevious ends the blend. Methods that hold m_entriesLock call others that take it again,
 * so it has to be a recursive lock.
 */
#include "DirectShowFilter/QVMultipleAudioSource/QVMALiveMultipleAudioSequence.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequenceEmpty.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVMATransitionCrossfade.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVVoidPointerHolder.h"

#include <algorithm>

namespace
{

constexpr SequenceFormat kFormat = kDefaultSequenceFormat;
// Two seconds, in frames.
constexpr LONGLONG kSilentEntryLength = 2 * kFormat.sampleRate;

bool HasOurFrames(IQVMAAudioSampleSequence* pSequence)
{
    SequenceFormat format;
    return SUCCEEDED(format.ReadFrom(pSequence)) && format.channels == kFormat.channels &&
           format.bitsPerSample == kFormat.bitsPerSample;
}

HRESULT ConfigureTransition(IQVMAAudioTransition* pTransition, LONGLONG duration)
{
    RETURN_IF_FAILED(pTransition->SetDuration(duration));
    return pTransition->SetFormat(kFormat.sampleRate, kFormat.channels, kFormat.bitsPerSample);
}

} // namespace

STDMETHODIMP CQVMALiveMultipleAudioSequence::GetFormat(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample)
{
    return kFormat.Report(pSampleRate, pChannels, pBitsPerSample, {0, 0, 0});
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::Read(LONG frames, IQVCFConstVoidPointerHolder* pBuffer, LONG* pFramesRead)
try
{
    ReturnValue(pFramesRead, 0);
    if (frames <= 0)
        return E_INVALIDARG;
    if (!pBuffer || !pFramesRead)
        return E_POINTER;

    // An entry that has ended hands over within the call: no frames would look like the end of the list.
    const std::scoped_lock lock(m_entriesLock);
    while (m_index != kNoEntry)
    {
        // Comes before the read, since it may change m_current: the same call then already gives
        // the first blended frames.
        RETURN_IF_FAILED(StartTransitionIfDue());
        if (IsBlending())
            return ReadBlended(frames, pBuffer, pFramesRead);

        LONG framesRead = 0;
        RETURN_IF_FAILED(m_current.pSequence->Read(frames, pBuffer, &framesRead));
        if (framesRead > 0)
        {
            m_position += framesRead;
            return ReturnValue(pFramesRead, framesRead);
        }

        VARIANT_BOOL atEnd = VARIANT_FALSE;
        RETURN_IF_FAILED(m_current.pSequence->IsAtEnd(&atEnd));
        // No frames, but no end either: the caller gets S_OK with 0 frames and the entry stays
        // current.
        if (!atEnd)
            break;
        RETURN_IF_FAILED(MoveToNextSequence());
    }
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVMALiveMultipleAudioSequence::SetPosition(LONGLONG frame)
try
{
    if (frame < 0)
        return E_INVALIDARG;
    const std::scoped_lock lock(m_entriesLock);
    if (m_entries.empty())
        return E_FAIL;

    // Searches from the back, so a frame where two entries overlap belongs to the later one. With
    // two entries of 1000 frames and a transition of 200, the second starts at 800, and frame 850
    // is its frame 50. The first entry starts at 0, which ends the loop.
    LONG index = Count() - 1;
    while (frame < StartOf(index))
        --index;
    ChangeEntry(index);
    RetirePrevious(); // A seek is a cut.
    m_position = frame;

    // A file sequence without a graph refuses to be positioned, so it is prepared first.
    PrepareSequence(m_current.pSequence);
    // The result is kept until the following entry has been scheduled, which happens even if the
    // seek failed.
    const HRESULT hr = m_current.pSequence->SetPosition(frame - StartOf(index));
    SchedulePreprocessing();
    return FAILED(hr) ? hr : S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVMALiveMultipleAudioSequence::GetPosition(LONGLONG* pFrame)
{
    const std::scoped_lock lock(m_entriesLock);
    return ReturnValue(pFrame, m_position);
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::GetLength(LONGLONG* pFrames)
{
    const std::scoped_lock lock(m_entriesLock);
    return ReturnValue(pFrames, StartOf(Count()));
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::IsAtEnd(VARIANT_BOOL* pAtEnd)
{
    const std::scoped_lock lock(m_entriesLock);
    // A list that has run dry before MarkInputComplete is only waiting: Read gives no frames, yet
    // this is not the end.
    return ReturnValue(pAtEnd, ToVariantBool(m_index == kNoEntry && m_inputComplete));
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::InsertSequence(LONG index, IQVMAAudioTransition* pTransition,
                                                            IQVMAAudioSampleSequence* pSequence,
                                                            LONGLONG transitionLength)
try
{
    if (!pSequence)
        return E_POINTER;
    const std::scoped_lock lock(m_entriesLock);
    if (index > Count() || transitionLength < 0 || !HasOurFrames(pSequence))
        return E_INVALIDARG;

    // A file that cannot be opened has no length. It takes its place all the same, and is passed over.
    Entry entry{pSequence, pTransition, transitionLength};
    pSequence->GetLength(&entry.length);

    // A negative index appends, as does the count itself.
    const LONG place = index < 0 ? Count() : index;
    m_entries.insert(m_entries.begin() + place, std::move(entry));
    // Once the list has ended or been cleared nothing is current, and an insertion starts it from
    // its first entry.
    if (m_index == kNoEntry)
        return SetCurrentIndex(0);

    // Keeps the index on the entry that is playing. With entry 2 current, an insertion at 2 pushes
    // it to 3.
    if (place <= m_index)
        ++m_index;
    // The new entry may now be the one that follows the current.
    SchedulePreprocessing();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVMALiveMultipleAudioSequence::MarkInputComplete()
{
    const std::scoped_lock lock(m_entriesLock);
    m_inputComplete = true;
    return S_OK;
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::RemoveAllSequences()
{
    // The current entry stays, so that it can fade into whatever is inserted next.
    const std::scoped_lock lock(m_entriesLock);
    // m_current is a copy with its own references, so clearing the list does not let go of its
    // sequence.
    m_entries.clear();
    m_index = kNoEntry;
    return S_OK;
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::GetSequenceCount(LONG* pCount)
{
    const std::scoped_lock lock(m_entriesLock);
    return ReturnValue(pCount, Count());
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::GetCurrentIndex(LONG* pIndex)
{
    const std::scoped_lock lock(m_entriesLock);
    return ReturnValue(pIndex, m_index);
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::ValidateIndex(LONG index)
{
    const std::scoped_lock lock(m_entriesLock);
    // kNoEntry is valid here, because SetCurrentIndex takes it to mean that the list has ended.
    return index >= kNoEntry && index < Count() ? S_OK : E_INVALIDARG;
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::MoveToNextSequence()
{
    const std::scoped_lock lock(m_entriesLock);
    return SetCurrentIndex(NextIndex());
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::SetCurrentIndex(LONG index)
try
{
    const std::scoped_lock lock(m_entriesLock);
    RETURN_IF_FAILED(ValidateIndex(index));

    ChangeEntry(index);
    m_position = StartOf(index);
    // Rewinds a sequence that was played before, or that stands in the list more than once.
    if (m_current.pSequence)
        m_current.pSequence->SetPosition(0); // One that is not prepared refuses, and starts there anyway.
    SchedulePreprocessing();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVMALiveMultipleAudioSequence::GetSequence(LONG index, IQVMAAudioSampleSequence** ppSequence)
{
    ReturnValue(ppSequence, nullptr);
    const std::scoped_lock lock(m_entriesLock);
    // Unlike ValidateIndex, this refuses kNoEntry, which has no element in the list.
    return index >= 0 && index < Count() ? m_entries[index].pSequence.CopyTo(ppSequence) : E_INVALIDARG;
}

// Counts from the start of the current entry, not of the list, and leaves m_position as it is.
STDMETHODIMP CQVMALiveMultipleAudioSequence::SetCurrentSequencePosition(LONGLONG frame)
{
    if (frame < 0)
        return E_INVALIDARG;
    const std::scoped_lock lock(m_entriesLock);
    return HasCurrent() ? m_current.pSequence->SetPosition(frame) : E_FAIL;
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::GetCurrentSequencePosition(LONGLONG* pFrame)
{
    RETURN_IF_FAILED(ReturnValue(pFrame, 0));
    const std::scoped_lock lock(m_entriesLock);
    return HasCurrent() ? m_current.pSequence->GetPosition(pFrame) : E_FAIL;
}

STDMETHODIMP CQVMALiveMultipleAudioSequence::GetCurrentSequenceLength(LONGLONG* pFrames)
{
    RETURN_IF_FAILED(ReturnValue(pFrames, 0));
    const std::scoped_lock lock(m_entriesLock);
    return HasCurrent() ? m_current.pSequence->GetLength(pFrames) : E_FAIL;
}

// A sequence that runs out leaves silence in the rest of the buffer.
HRESULT CQVMALiveMultipleAudioSequence::BlendBuffer::ReadFrom(IQVMAAudioSampleSequence* pSequence, LONG frames)
{
    if (!pHolder)
        RETURN_IF_FAILED(CQVVoidPointerHolder::Create(nullptr, &pHolder));
    bytes.assign(static_cast<size_t>(frames * kFormat.FrameSize()), 0);
    // Set anew each time, since assign may have moved the bytes.
    pHolder->SetPointer(bytes.data());

    LONG framesRead = 0;
    return pSequence->Read(frames, pHolder, &framesRead);
}

// Current after the end of the list, so that an entry which starts it again fades in from silence.
CQVMALiveMultipleAudioSequence::Entry CQVMALiveMultipleAudioSequence::MakeSilentEntry()
{
    Entry entry{nullptr, nullptr, kSilentEntryLength, kSilentEntryLength};
    CQVMAAudioSequenceEmpty::Create(kSilentEntryLength, &entry.pSequence);
    // Without the crossfade the entry is still usable, only with no transition of its own.
    if (SUCCEEDED(CQVMATransitionCrossfade::Create(&entry.pTransition)))
        ConfigureTransition(entry.pTransition, kSilentEntryLength);
    return entry;
}

// The count as index gives the total length. Entries shorter than their transitions do not take it below 0.
LONGLONG CQVMALiveMultipleAudioSequence::StartOf(LONG index) const
{
    LONGLONG start = 0;
    // Each entry is shortened by the transition into the one after it, as the two overlap. For
    // 1000 and 1000 frames with a transition of 200, the second starts at 800 and the total is
    // 1800; the last entry counts in full.
    for (LONG i = 0; i < index; ++i)
        start += m_entries[i].length - (i + 1 < Count() ? m_entries[i + 1].transitionLength : 0);
    return std::max<LONGLONG>(start, 0);
}

// A sequence has one read position, so it cannot fade into itself.
bool CQVMALiveMultipleAudioSequence::IsBlending() const
{
    return m_previous.pSequence && m_current.pTransition && m_current.transitionLength > 0 &&
           !m_previous.pSequence.IsEqualObject(m_current.pSequence);
}

HRESULT CQVMALiveMultipleAudioSequence::StartTransitionIfDue()
{
    if (NextIndex() == kNoEntry)
        return S_OK;
    const Entry& next = m_entries[NextIndex()];
    // Without a transition the current entry plays to its end, and Read moves on from there.
    if (!next.pTransition || next.pSequence.IsEqualObject(m_current.pSequence))
        return S_OK;

    LONGLONG length = 0;
    LONGLONG position = 0;
    RETURN_IF_FAILED(m_current.pSequence->GetLength(&length));
    RETURN_IF_FAILED(m_current.pSequence->GetPosition(&position));
    // Checked once per read, so a blend begins on a block boundary. With 1000 frames, a transition
    // of 200 and blocks of 300, 400 frames are left at 600 and nothing happens; at 900 only 100
    // are left and the blend starts. Its second half then mixes with silence from the old entry.
    return length - position < next.transitionLength ? MoveToNextSequence() : S_OK;
}

HRESULT CQVMALiveMultipleAudioSequence::ReadBlended(LONG frames, IQVCFConstVoidPointerHolder* pBuffer,
                                                    LONG* pFramesRead)
{
    // Stops at the end of the transition, so a read may give less than asked. At 150 of 200, a
    // request for 100 frames gets 50, and the next read comes from the new entry alone.
    const auto count = static_cast<LONG>(std::min<LONGLONG>(frames, m_current.transitionLength - m_transitionPosition));
    RETURN_IF_FAILED(m_outgoing.ReadFrom(m_previous.pSequence, count));
    RETURN_IF_FAILED(m_incoming.ReadFrom(m_current.pSequence, count));
    RETURN_IF_FAILED(ConfigureTransition(m_current.pTransition, m_current.transitionLength));
    RETURN_IF_FAILED(
        m_current.pTransition->Process(m_transitionPosition, count, m_outgoing.pHolder, m_incoming.pHolder, pBuffer));

    // Both positions advance only once the block has been mixed, so a failure above leaves them
    // unchanged.
    m_position += count;
    m_transitionPosition += count;
    if (m_transitionPosition >= m_current.transitionLength)
        RetirePrevious();
    return ReturnValue(pFramesRead, count);
}

void CQVMALiveMultipleAudioSequence::ChangeEntry(LONG index)
{
    // Must come first: an unfinished blend still holds an older sequence in m_previous, which
    // would be overwritten below without being released.
    RetirePrevious();
    // The entry is copied, so later changes to the list do not touch what is playing.
    m_previous = std::exchange(m_current, index == kNoEntry ? MakeSilentEntry() : m_entries[index]);
    m_index = index;
}

void CQVMALiveMultipleAudioSequence::RetirePrevious()
{
    // The same sequence may be both previous and current. Releasing it would then take the graph
    // from under the entry being read.
    if (!m_previous.pSequence.IsEqualObject(m_current.pSequence))
        ReleaseSequence(m_previous.pSequence);
    m_previous = {};
    // The next blend counts from its own start.
    m_transitionPosition = 0;
}

void CQVMALiveMultipleAudioSequence::SchedulePreprocessing()
{
    // Only the entry after the current one is handed over, ahead of the read that will need it.
    if (NextIndex() != kNoEntry)
        m_preprocessor.Schedule(m_entries[NextIndex()].pSequence);
}
