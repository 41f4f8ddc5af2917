// Plays a list of sequences one after the other on one time line, blending each into the one before it. The list may
// change while it plays.
#pragma once

#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"
#include "DirectShowFilter/QVMultipleAudioSource/SequencePreprocessor.h"

#include <vector>

class CQVMALiveMultipleAudioSequence : public CComObjectRootEx<CComMultiThreadModel>,
                                       public IQVMALiveMultipleAudioSequence
{
public:
    BEGIN_COM_MAP(CQVMALiveMultipleAudioSequence)
        COM_INTERFACE_ENTRY(IQVMAAudioSampleSequence)
        COM_INTERFACE_ENTRY(IQVMALiveMultipleAudioSequence)
    END_COM_MAP()

    // IQVMAAudioSampleSequence
    STDMETHODIMP GetFormat(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample) override;
    STDMETHODIMP Read(LONG frames, IQVCFConstVoidPointerHolder* pBuffer, LONG* pFramesRead) override;
    STDMETHODIMP SetPosition(LONGLONG frame) override;
    STDMETHODIMP GetPosition(LONGLONG* pFrame) override;
    STDMETHODIMP GetLength(LONGLONG* pFrames) override;
    STDMETHODIMP IsAtEnd(VARIANT_BOOL* pAtEnd) override;

    // IQVMALiveMultipleAudioSequence
    STDMETHODIMP InsertSequence(LONG index, IQVMAAudioTransition* pTransition, IQVMAAudioSampleSequence* pSequence,
                                LONGLONG transitionLength) override;
    STDMETHODIMP MarkInputComplete() override;
    STDMETHODIMP ReservedMethod(LONG) override { return E_NOTIMPL; }
    STDMETHODIMP RemoveAllSequences() override;
    STDMETHODIMP GetSequenceCount(LONG* pCount) override;
    STDMETHODIMP GetCurrentIndex(LONG* pIndex) override;
    STDMETHODIMP ValidateIndex(LONG index) override;
    STDMETHODIMP MoveToNextSequence() override;
    STDMETHODIMP SetCurrentIndex(LONG index) override;
    STDMETHODIMP GetSequence(LONG index, IQVMAAudioSampleSequence** ppSequence) override;
    STDMETHODIMP SetCurrentSequencePosition(LONGLONG frame) override;
    STDMETHODIMP GetCurrentSequencePosition(LONGLONG* pFrame) override;
    STDMETHODIMP GetCurrentSequenceLength(LONGLONG* pFrames) override;

private:
    static constexpr LONG kNoEntry = -1;

    struct Entry
    {
        CComPtr<IQVMAAudioSampleSequence> pSequence;
        CComPtr<IQVMAAudioTransition> pTransition;
        LONGLONG transitionLength = 0; // By how much the entry overlaps the end of the one before it.
        LONGLONG length = 0;
    };

    // One side of a transition. It keeps its memory from one read to the next.
    struct BlendBuffer
    {
        HRESULT ReadFrom(IQVMAAudioSampleSequence* pSequence, LONG frames);

        std::vector<BYTE> bytes;
        CComPtr<IQVCFVoidPointerHolder> pHolder;
    };

    static Entry MakeSilentEntry();

    // All of these need the entries lock.
    LONG Count() const { return static_cast<LONG>(m_entries.size()); }
    LONG NextIndex() const { return m_index + 1 < Count() ? m_index + 1 : kNoEntry; }
    bool HasCurrent() const { return m_index != kNoEntry && m_current.pSequence; }
    LONGLONG StartOf(LONG index) const;
    bool IsBlending() const;
    HRESULT StartTransitionIfDue();
    HRESULT ReadBlended(LONG frames, IQVCFConstVoidPointerHolder* pBuffer, LONG* pFramesRead);
    void ChangeEntry(LONG index);
    void RetirePrevious();
    void SchedulePreprocessing();

    // Guards what follows, and is held during the calls into sequences and transitions.
    std::recursive_mutex m_entriesLock;
    std::vector<Entry> m_entries;
    LONG m_index = kNoEntry;
    Entry m_current;
    Entry m_previous; // The one that fades out.
    bool m_inputComplete = false;
    LONGLONG m_position = 0;
    LONGLONG m_transitionPosition = 0;
    BlendBuffer m_outgoing;
    BlendBuffer m_incoming;

    CSequencePreprocessor m_preprocessor;
};
