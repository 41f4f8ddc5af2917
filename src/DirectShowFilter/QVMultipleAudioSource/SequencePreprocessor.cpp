#include "DirectShowFilter/QVMultipleAudioSource/SequencePreprocessor.h"

void PrepareSequence(IQVMAAudioSampleSequence* pSequence)
{
    if (const CComQIPtr<IQVMAAudioSequenceProcessing> pProcessing{pSequence})
        pProcessing->PreProcess();
}

void ReleaseSequence(IQVMAAudioSampleSequence* pSequence)
{
    if (const CComQIPtr<IQVMAAudioSequenceProcessing> pProcessing{pSequence})
        pProcessing->ReleaseProcessing();
}

CSequencePreprocessor::CSequencePreprocessor()
{
    // Without the thread, a sequence prepares itself at its first read.
    if (m_thread.Start())
        SetThreadPriority(m_thread.GetHandle(), THREAD_PRIORITY_BELOW_NORMAL);
}

CSequencePreprocessor::~CSequencePreprocessor()
{
    m_stop.Set();
    m_thread.Wait();
}

void CSequencePreprocessor::Schedule(IQVMAAudioSampleSequence* pSequence)
{
    const std::scoped_lock lock(m_pendingLock);
    m_pending.emplace_back(pSequence);
    m_work.Set();
}

DWORD CSequencePreprocessor::ThreadProc()
{
    const HANDLE events[] = {m_stop.Handle(), m_work.Handle()};
    for (;;)
    {
        const DWORD outcome = WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE);
        if (outcome != WAIT_OBJECT_0 + 1)
            return outcome == WAIT_OBJECT_0 ? 0 : MAXDWORD;
        PrepareSequence(TakePending());
    }
}

CComPtr<IQVMAAudioSampleSequence> CSequencePreprocessor::TakePending()
{
    const std::scoped_lock lock(m_pendingLock);
    if (m_pending.empty())
        return nullptr;

    CComPtr<IQVMAAudioSampleSequence> pSequence = std::move(m_pending.front());
    m_pending.pop_front();
    if (!m_pending.empty())
        m_work.Set();
    return pSequence;
}
