// A ring of blocks that a worker thread fills from a source stream, ahead of one reader.
#pragma once

#include "Foundation/Streams/StreamBlock.h"
#include "Foundation/Threads/RunnableThread.h"

#include <condition_variable>
#include <mutex>
#include <optional>

// The reader's waits serve COM calls: the source may live in the reader's own apartment.
class CReadAheadRing
{
public:
    // The source must outlive the ring.
    CReadAheadRing(const CComGITPtr<IStream>& source, size_t blockSize, size_t blockCount);
    ~CReadAheadRing() { Stop(); }

    // Starts the worker at the source's position, unless it was started already.
    HRESULT Start();
    // Ends the worker and drops what it has read.
    void Stop();

    // Waits for the next block and exchanges the reader's used one for it. When there is none to come, the reader's
    // block stays, and the result is S_FALSE at the end of the source or else the source's failure.
    HRESULT Exchange(CStreamBlock& block);

private:
    HRESULT ReadAheadThreadProc();
    CStreamBlock* WaitForSpace();
    void Publish(bool hasBytes, HRESULT hr);

    const CComGITPtr<IStream>& m_source;
    // The worker alone touches the block after the filled ones.
    std::vector<CStreamBlock> m_blocks;

    std::mutex m_lock; // Guards the four members below.
    size_t m_readIndex = 0;
    size_t m_filled = 0;
    bool m_bStop = false;
    std::optional<HRESULT> m_outcome; // Why the worker has ended.

    std::condition_variable m_spaceFreed;
    CEvent m_progress;
    CComThreadRunnableAdapter<CReadAheadRing> m_runnable{this, &CReadAheadRing::ReadAheadThreadProc};
    CRunnableThread m_worker{&m_runnable};
};
