// Prepares sequences ahead of their turn on a thread of low priority, which keeps graph building off the streaming
// thread.
#pragma once

#include "Foundation/Threads/RunnableThread.h"
#include "Public/AudioSequence.h"

#include <deque>
#include <mutex>

// Both do nothing for a sequence that needs no preparing. A failed preparation shows when the sequence is used.
void PrepareSequence(IQVMAAudioSampleSequence* pSequence);
void ReleaseSequence(IQVMAAudioSampleSequence* pSequence);

class CSequencePreprocessor
{
public:
    CSequencePreprocessor();

    // Waits for the preparation that is under way, and drops the rest.
    ~CSequencePreprocessor();

    void Schedule(IQVMAAudioSampleSequence* pSequence);

private:
    DWORD ThreadProc();
    CComPtr<IQVMAAudioSampleSequence> TakePending();

    std::mutex m_pendingLock; // Never held during a call.
    std::deque<CComPtr<IQVMAAudioSampleSequence>> m_pending;
    CEvent m_work{CEvent::AutoReset};
    CEvent m_stop{CEvent::ManualReset};
    CComThreadRunnableAdapter<CSequencePreprocessor> m_runnable{this, &CSequencePreprocessor::ThreadProc};
    CRunnableThread m_thread{&m_runnable, "audio sequence preprocessing thread"};
};
