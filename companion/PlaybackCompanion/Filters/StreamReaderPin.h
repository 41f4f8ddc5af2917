// The output pin of the file source: IAsyncReader over an IStream. A requested sample is read by the thread that waits
// for it, so the pin needs no thread of its own.
#pragma once

#include "Platform/Filters/BaseFilter.h"

#include <condition_variable>
#include <deque>

class CStreamReaderPin : public WithInterfaces<CBasePin, IAsyncReader>
{
public:
    CStreamReaderPin(CBaseFilter& filter, IStream* pStream, LONGLONG length, CMediaType type);

    // Null for a pin of another class.
    static CComPtr<CStreamReaderPin> FromPin(IPin* pPin);

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;
    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;

    // IAsyncReader
    STDMETHODIMP RequestAllocator(IMemAllocator* pPreferred, ALLOCATOR_PROPERTIES* pProperties,
                                  IMemAllocator** ppActual) override;
    STDMETHODIMP Request(IMediaSample* pSample, DWORD_PTR user) override;
    STDMETHODIMP WaitForNext(DWORD timeoutMs, IMediaSample** ppSample, DWORD_PTR* pUser) override;
    STDMETHODIMP SyncReadAligned(IMediaSample* pSample) override;
    STDMETHODIMP SyncRead(LONGLONG position, LONG length, BYTE* pBuffer) override;
    STDMETHODIMP Length(LONGLONG* pTotal, LONGLONG* pAvailable) override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;

    const CMediaType& StreamType() const { return m_streamType; }

    // Whether a read has begun, or a part of one has come in, since the count in SEEN, which it then brings up to date.
    // A read that is under way does not count by itself: one that never ends, in the host's stream or waiting for such
    // a one, is no sign of life. Each watcher keeps a count of its own, so that watchers of nested connections do not
    // take each other's reads.
    bool HasReadSince(std::uint64_t& seen);
    // Reads fail from then on. Does not wait for a read under way, which lets go of the stream as it ends.
    void CloseStream();
    bool IsClosed();

protected:
    HRESULT CheckConnect(IPin* pPeer) override;
    HRESULT CompleteConnect(IPin* pPeer) override;
    // Watched: a splitter that has long stopped reading without an answer fails the attempt.
    HRESULT OfferConnection(IPin* pReceivePin, const CMediaType& type) override;

private:
    struct PendingRequest
    {
        IMediaSample* pSample; // The requester's reference, which WaitForNext hands back.
        DWORD_PTR user;
    };

    // S_FALSE when the stream ends before the buffer is full.
    HRESULT ReadAt(LONGLONG position, std::span<BYTE> buffer, ULONG* pRead);
    HRESULT ReadFromStream(LONGLONG position, std::span<BYTE> buffer, ULONG* pRead);
    void LetGoOfClosedStream();

    const CMediaType m_streamType;
    const LONGLONG m_length;
    std::atomic<bool> m_peerPulls = false;

    std::mutex m_streamLock; // Keeps a seek and its read together.
    CComPtr<IStream> m_pStream;
    std::atomic<std::uint64_t> m_reads = 0;
    std::atomic<bool> m_bClosed = false; // Set before the stream is let go of.

    std::mutex m_requestLock;
    std::condition_variable m_requestsChanged;
    std::deque<PendingRequest> m_requests;
    bool m_flushing = false;
};
