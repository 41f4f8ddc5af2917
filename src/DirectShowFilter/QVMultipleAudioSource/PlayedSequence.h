// The sequence that the multiple-audio source plays: the lock under which it is used, and the edits that the filter's
// control interface makes when it is a live sequence.
#pragma once

#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"
#include "Platform/Com/GITPtr.h"

#include <functional>
#include <mutex>

class CPlayedSequence
{
public:
    HRESULT Set(IQVMAAudioSampleSequence* pSequence);

    // Runs the action under the lock, with the sequence as the calling thread may use it. When none is set the result
    // is withoutSequence.
    template <class Action>
    HRESULT Use(HRESULT withoutSequence, Action&& action)
    {
        const std::scoped_lock lock(m_lock);
        if (!m_sequence)
            return withoutSequence;
        CComPtr<IQVMAAudioSampleSequence> pSequence;
        RETURN_IF_FAILED(m_sequence.CopyTo(&pSequence));
        return action(pSequence.Get());
    }

    // Without a sequence these leave their argument alone and succeed.
    HRESULT GetFormat(SequenceFormat& format);
    HRESULT GetDuration(REFERENCE_TIME& duration);
    HRESULT MoveTo(REFERENCE_TIME time);

    // As IKyMultipleAudioSource describes them.
    HRESULT AppendUri(LPCWSTR uri);
    HRESULT AppendDirectoryEntry(IUnknown* pDirectory, LPCWSTR entryId);
    HRESULT Clear();
    HRESULT GetCount(LONG* pCount);
    void SkipToNext();
    void EnableCrossfade(bool enable) { m_crossfade = enable; }
    HRESULT GetCurrentInformation(BSTR key, VARIANT* pValue);
    HRESULT Finish();

private:
    using FileCreator = std::function<HRESULT(IQVMAAudioSampleSequence**)>;

    template <class Action>
    HRESULT UseLive(HRESULT withoutSequence, Action&& action);
    HRESULT Append(const FileCreator& createFile);

    std::recursive_mutex m_lock;
    CGITPtr<IQVMAAudioSampleSequence> m_sequence;
    std::atomic<bool> m_crossfade = true;
};
