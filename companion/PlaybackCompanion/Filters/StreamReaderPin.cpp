/*
 * Serves byte ranges of an IStream to a peer that pulls them, either directly through SyncRead and
 * SyncReadAligned or queued by Request and collected in WaitForNext. Each read ends in
 * ReadFromStream, which holds m_streamLock from the seek to the last byte. The request queue has a
 * lock of its own, so queuing and flushing do not wait for the stream. Closing sets a flag first,
 * and the stream is then released by the closing thread or by the read that was using it.
 */
#include "Filters/StreamReaderPin.h"

#include "Filters/WatchedConnection.h"
#include "Platform/Filters/Samples.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Known only to FromPin.
constexpr IID kImplementationId = {0x2f6d41c8, 0x7b35, 0x4e09, {0x9c, 0x52, 0x1a, 0xe8, 0x63, 0x0d, 0xf4, 0x97}};
} // namespace

CStreamReaderPin::CStreamReaderPin(CBaseFilter& filter, IStream* pStream, LONGLONG length, CMediaType type)
    : WithInterfaces(filter, L"Output", PINDIR_OUTPUT), m_streamType(std::move(type)), m_length(length),
      m_pStream(pStream)
{
}

// The private identifier makes QueryInterface answer with the object itself rather than an
// interface, so the cast holds only for this class. A pin that does not know the identifier leaves
// the pointer null.
CComPtr<CStreamReaderPin> CStreamReaderPin::FromPin(IPin* pPin)
{
    CComPtr<CStreamReaderPin> pReader;
    pPin->QueryInterface(kImplementationId, reinterpret_cast<void**>(&pReader));
    return pReader;
}

bool CStreamReaderPin::HasReadSince(std::uint64_t& seen)
{
    // Loaded once, so that a read counted in between is not lost. With SEEN at 5 and the count at
    // 7, the answer is true and SEEN becomes 7; the next call gives false unless the count has
    // moved again.
    const std::uint64_t reads = m_reads;
    return std::exchange(seen, reads) != reads;
}

void CStreamReaderPin::CloseStream()
{
    // The flag is set before the lock is tried. If a read holds the lock, it finds the flag as it
    // ends and releases the stream itself.
    m_bClosed = true;
    LetGoOfClosedStream();
}

bool CStreamReaderPin::IsClosed()
{
    return m_bClosed;
}

// A read that is under way keeps the stream until it ends, and lets go of it then.
void CStreamReaderPin::LetGoOfClosedStream()
{
    if (const std::unique_lock lock(m_streamLock, std::try_to_lock); lock && m_bClosed)
        m_pStream.Release();
}

HRESULT CStreamReaderPin::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (iid == kImplementationId)
        return GetInterface(this, ppObject);
    // Asking for the reader is the sign that the peer pulls. CheckConnect clears the flag for each
    // attempt, and CompleteConnect judges by it.
    if (iid == IID_IAsyncReader)
        m_peerPulls = true;
    return WithInterfaces::NonDelegatingQueryInterface(iid, ppObject);
}

HRESULT CStreamReaderPin::CheckMediaType(const CMediaType* pType)
{
    return pType->MatchesPartial(m_streamType) ? S_OK : S_FALSE;
}

HRESULT CStreamReaderPin::GetMediaType(int position, CMediaType* pType)
{
    return ProposeSingleType(position, m_streamType, pType);
}

HRESULT CStreamReaderPin::CheckConnect(IPin* pPeer)
{
    m_peerPulls = false;
    return CBasePin::CheckConnect(pPeer);
}

HRESULT CStreamReaderPin::CompleteConnect(IPin*)
{
    // A pin that did not ask for the reader expects samples to be pushed, and would wait for ever.
    return m_peerPulls ? S_OK : VFW_E_NO_TRANSPORT;
}

HRESULT CStreamReaderPin::OfferConnection(IPin* pReceivePin, const CMediaType& type)
{
    return ReceiveWatchedConnection(pReceivePin, this, type, kSourcePatience);
}

STDMETHODIMP CStreamReaderPin::RequestAllocator(IMemAllocator* pPreferred, ALLOCATOR_PROPERTIES* pProperties,
                                                IMemAllocator** ppActual)
{
    QV_RETURN_IF_NULL(pProperties);
    pProperties->cbAlign = std::max<LONG>(pProperties->cbAlign, 1);

    ALLOCATOR_PROPERTIES granted{};
    CComPtr<IMemAllocator> pAllocator = pPreferred;
    // The preferred allocator is used only if it accepts the properties; otherwise a standard
    // memory allocator takes its place.
    if (!pAllocator || FAILED(pAllocator->SetProperties(pProperties, &granted)))
    {
        QV_RETURN_IF_FAILED(pAllocator.CoCreateInstance(CLSID_MemoryAllocator));
        QV_RETURN_IF_FAILED(pAllocator->SetProperties(pProperties, &granted));
    }
    return pAllocator.CopyTo(ppActual);
}

STDMETHODIMP CStreamReaderPin::Request(IMediaSample* pSample, DWORD_PTR user)
try
{
    QV_RETURN_IF_NULL(pSample);
    const std::scoped_lock lock(m_requestLock);
    if (m_flushing)
        return VFW_E_WRONG_STATE;

    m_requests.push_back({pSample, user});
    m_requestsChanged.notify_all();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CStreamReaderPin::WaitForNext(DWORD timeoutMs, IMediaSample** ppSample, DWORD_PTR* pUser)
{
    QV_RETURN_IF_NULL_OUT(ppSample);
    QV_RETURN_IF_NULL_OUT(pUser);
    *ppSample = nullptr;

    std::unique_lock lock(m_requestLock);
    if (!m_requestsChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                    [this] { return m_flushing || !m_requests.empty(); }))
        return VFW_E_TIMEOUT;

    // During a flush the samples go back unread.
    if (!m_requests.empty())
    {
        *ppSample = m_requests.front().pSample;
        *pUser = m_requests.front().user;
        m_requests.pop_front();
    }
    // During a flush each call hands back one queued sample with this error, and a null sample
    // once the queue is empty.
    if (m_flushing)
        return VFW_E_WRONG_STATE;

    // The read may take long; with the lock held, Request and BeginFlush would have to wait for
    // it.
    lock.unlock();
    const HRESULT hr = SyncReadAligned(*ppSample);
    // The end of the stream, S_FALSE, counts as success here, and the sample's actual length shows
    // how much came. After a failed read the caller still gets its sample back.
    return FAILED(hr) ? hr : S_OK;
}

STDMETHODIMP CStreamReaderPin::SyncReadAligned(IMediaSample* pSample)
{
    QV_RETURN_IF_NULL(pSample);

    // The sample's times are byte positions, counted as if each byte were a second.
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    QV_RETURN_IF_FAILED(pSample->GetTime(&start, &stop));
    // Times from 65536 s to 98304 s, for example, ask for 32768 bytes at position 65536.
    const LONGLONG length = (stop - start) / kUnitsPerSecond;
    const std::span<BYTE> buffer = SampleBuffer(pSample);
    QV_RETURN_IF_FALSE(length >= 0 && std::cmp_less_equal(length, buffer.size()), E_INVALIDARG);

    ULONG read = 0;
    const HRESULT hr = ReadAt(start / kUnitsPerSecond, buffer.first(static_cast<size_t>(length)), &read);
    pSample->SetActualDataLength(static_cast<LONG>(read));
    return hr;
}

STDMETHODIMP CStreamReaderPin::SyncRead(LONGLONG position, LONG length, BYTE* pBuffer)
{
    QV_RETURN_IF_FALSE(length >= 0 && (pBuffer || length == 0), E_INVALIDARG);
    ULONG read = 0;
    return ReadAt(position, {pBuffer, static_cast<size_t>(length)}, &read);
}

HRESULT CStreamReaderPin::ReadAt(LONGLONG position, std::span<BYTE> buffer, ULONG* pRead)
{
    QV_RETURN_IF_FALSE(position >= 0, E_INVALIDARG);
    const HRESULT hr = ReadFromStream(position, buffer, pRead);
    // Where the stream was closed while this read held it.
    if (m_bClosed)
        LetGoOfClosedStream();
    return hr;
}

HRESULT CStreamReaderPin::ReadFromStream(LONGLONG position, std::span<BYTE> buffer, ULONG* pRead)
{
    const std::scoped_lock lock(m_streamLock);
    QV_RETURN_IF_FALSE(m_pStream && !m_bClosed, VFW_E_WRONG_STATE);
    ++m_reads;
    // A position beyond the length is taken back to the length, where a stream of that size has
    // nothing left: the read gives S_FALSE and a zeroed buffer.
    QV_RETURN_IF_FAILED(m_pStream->Seek({.QuadPart = std::min(position, m_length)}, STREAM_SEEK_SET, nullptr));

    // A stream may give less than it has.
    while (!buffer.empty())
    {
        ULONG read = 0;
        QV_RETURN_IF_FAILED(m_pStream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &read));
        // A larger count would make subspan run past the end of the buffer.
        QV_RETURN_IF_FALSE(read <= buffer.size(), E_UNEXPECTED);
        if (read == 0)
        {
            std::ranges::fill(buffer, 0); // SyncRead has no way to tell how much of the buffer is valid.
            return S_FALSE;
        }
        *pRead += read;
        buffer = buffer.subspan(read);
        ++m_reads;
    }
    return S_OK;
}

STDMETHODIMP CStreamReaderPin::Length(LONGLONG* pTotal, LONGLONG* pAvailable)
{
    ReturnValue(pAvailable, m_length);
    return ReturnValue(pTotal, m_length);
}

STDMETHODIMP CStreamReaderPin::BeginFlush()
{
    const std::scoped_lock lock(m_requestLock);
    m_flushing = true;
    m_requestsChanged.notify_all();
    return S_OK;
}

STDMETHODIMP CStreamReaderPin::EndFlush()
{
    // Requests not collected during the flush stay queued and are read as usual afterwards.
    const std::scoped_lock lock(m_requestLock);
    m_flushing = false;
    return S_OK;
}
