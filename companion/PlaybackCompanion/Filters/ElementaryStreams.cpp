/*
 * Presents parts of a file as sources of their own. Each part is a ByteSource, wrapped in a
 * CSourceStream that keeps a position, and opened by a CAsyncFileSource; reads travel back along
 * that chain to the IAsyncReader of the original pin. OpenElementaryStreams makes a source for
 * each usable stream of a multiplexed file, all sharing one index. OpenIntactPart makes a single
 * source that ends where the file breaks off. Both give S_FALSE when the caller should go on with
 * the file as it is.
 */
#include "Filters/ElementaryStreams.h"

#include "ContentDetection/Damage.h"
#include "ContentDetection/ProgramStream.h"
#include "ContentDetection/TransportStream.h"
#include "Filters/AsyncFileSource.h"
#include "Foundation/Streams/StreamBase.h"
#include "Platform/Filters/PinQueries.h"
#include "RuntimeLogger/Log.h"

#include <memory>

namespace
{

using namespace ContentDetection;

// Several elementary sources share one reader, each under the lock of its own stream, so it must
// keep no state that changes, such as a position.
class CReaderSource final : public ByteSource
{
public:
    CReaderSource(IAsyncReader* pReader, uint64_t size) : m_pReader(pReader), m_size(size) {}

    uint64_t Size() override { return m_size; }

    std::vector<std::byte> Read(uint64_t offset, size_t count) override
    {
        if (offset >= m_size)
            return {};
        // Asks for no more than lies before the end: at offset 90 of 100 bytes, a count of 50
        // reads 10. A failed read gives an empty vector as well, so callers cannot tell it from
        // the end.
        std::vector<std::byte> bytes(static_cast<size_t>(std::min<uint64_t>(count, m_size - offset)));
        // A read cut short by the end gives S_FALSE; it never happens within the size.
        if (bytes.empty() || std::in_range<LONG>(bytes.size()) == false ||
            m_pReader->SyncRead(static_cast<LONGLONG>(offset), static_cast<LONG>(bytes.size()),
                                reinterpret_cast<BYTE*>(bytes.data())) != S_OK)
            return {};
        return bytes;
    }

private:
    const CComPtr<IAsyncReader> m_pReader;
    const uint64_t m_size;
};

// The first bytes of a file, with some fields of its headers given other values.
class CRewrittenSource final : public ByteSource
{
public:
    CRewrittenSource(std::shared_ptr<ByteSource> pFile, AiffCut cut) : m_pFile(std::move(pFile)), m_cut(std::move(cut))
    {
    }

    uint64_t Size() override { return m_cut.size; }

    std::vector<std::byte> Read(uint64_t offset, size_t count) override
    {
        if (offset >= m_cut.size)
            return {};
        std::vector<std::byte> bytes =
            m_pFile->Read(offset, static_cast<size_t>(std::min<uint64_t>(count, m_cut.size - offset)));
        for (const HeaderField& field : m_cut.fields)
        {
            // Fields are four bytes, highest first, and are patched byte by byte because a read
            // may begin or end inside one. With a field at 4 holding 0x00001234, a read from
            // offset 6 gets 0x12 and 0x34 as its first two bytes.
            for (uint64_t index = 0; index < 4; ++index)
            {
                const uint64_t at = field.offset + index;
                // The first test keeps the unsigned difference from wrapping round for a field
                // that begins before the read.
                if (at >= offset && at - offset < bytes.size())
                    bytes[at - offset] = static_cast<std::byte>(field.value >> (8 * (3 - index)));
            }
        }
        return bytes;
    }

private:
    const std::shared_ptr<ByteSource> m_pFile;
    const AiffCut m_cut;
};

// One elementary stream as a file of its own.
class CElementaryFileSource final : public ByteSource
{
public:
    CElementaryFileSource(std::shared_ptr<CReaderSource> pFile, CElementaryFile stream)
        : m_pFile(std::move(pFile)), m_stream(std::move(stream))
    {
    }

    uint64_t Size() override { return m_stream.Size(); }
    std::vector<std::byte> Read(uint64_t offset, size_t count) override { return m_stream.Read(offset, count); }

private:
    std::shared_ptr<CReaderSource> m_pFile; // Which the stream reads.
    CElementaryFile m_stream;
};

// A read-only stream over the bytes of a source.
class CSourceStream : public CStreamBase
{
public:
    // Has to come before any read, seek or Stat, which use the source without a check.
    void Init(std::shared_ptr<ByteSource> pSource) { m_pSource = std::move(pSource); }

    STDMETHODIMP Read(void* pBuffer, ULONG count, ULONG* pRead) override
    {
        QV_RETURN_IF_NULL(pBuffer);
        const std::scoped_lock lock(m_lock);
        // The copy below relies on a source never returning more than COUNT bytes, the size of the
        // caller's buffer.
        const std::vector<std::byte> bytes = m_pSource->Read(m_position, count);
        std::ranges::copy(bytes, static_cast<std::byte*>(pBuffer));
        // Moves by what was really read, so after a short read the next one goes on from the right
        // byte.
        m_position += bytes.size();
        if (pRead)
            *pRead = static_cast<ULONG>(bytes.size());
        return bytes.size() == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPosition) override
    {
        const std::scoped_lock lock(m_lock);
        // An unknown origin gives -1, which the next check turns away.
        const LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                              : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(m_position)
                              : origin == STREAM_SEEK_END ? static_cast<LONGLONG>(m_pSource->Size())
                                                          : -1;
        QV_RETURN_IF_FALSE(base >= 0, STG_E_INVALIDFUNCTION);
        // From a base of 100, a move of -100 reaches the first byte and -101 is refused. A
        // position past the end is accepted.
        QV_RETURN_IF_FALSE(move.QuadPart >= -base, STG_E_INVALIDFUNCTION);
        m_position = static_cast<uint64_t>(base + move.QuadPart);
        if (pNewPosition)
            pNewPosition->QuadPart = m_position;
        return S_OK;
    }

    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }

    STDMETHODIMP Stat(STATSTG* pStat, DWORD) override
    {
        QV_RETURN_IF_NULL(pStat);
        *pStat = {};
        pStat->type = STGTY_STREAM;
        pStat->cbSize.QuadPart = m_pSource->Size();
        pStat->grfMode = STGM_READ;
        return S_OK;
    }

    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::mutex m_lock; // Guards the source's reads, and the position.
    std::shared_ptr<ByteSource> m_pSource;
    uint64_t m_position = 0;
};

HRESULT OpenSourceOf(std::shared_ptr<ByteSource> pBytes, const AM_MEDIA_TYPE* pType, CComPtr<CAsyncFileSource>& pSource)
{
    CComPtr<CSourceStream> pStream;
    QV_RETURN_IF_FAILED(CreateComObject(&pStream));
    // OpenStream measures the stream and looks into its contents at once, so the bytes must be in
    // place by then.
    pStream->Init(std::move(pBytes));
    CComPtr<CAsyncFileSource> pOpened;
    QV_RETURN_IF_FAILED(CreateUnknown<CAsyncFileSource>(&pOpened));
    QV_RETURN_IF_FAILED(pOpened->OpenStream(pStream, pType));
    // The caller's pointer changes only once the source is open.
    pSource = std::move(pOpened);
    return S_OK;
}

// The file as the stream it offers: its payloads, or linear PCM as a WAV file; nothing for a stream that no reader of
// elementary streams could read.
std::optional<CElementaryFile> ElementaryFile(const std::shared_ptr<const CElementaryIndex>& pIndex, size_t stream,
                                              const ElementaryStream& elementary)
{
    if (!pIndex->HasWholePacket(stream))
    {
        QV_LOG_INFO(L"The stream %u holds no whole packet: it is left out", elementary.id);
        return std::nullopt;
    }
    const StreamDescription& description = elementary.description;
    // A stream of unknown format is offered as its bare payloads too; only linear PCM needs the
    // header of a WAV file.
    if (!description.format || std::wstring_view(description.format) != L"PCM")
        return CElementaryFile(pIndex, stream);
    auto pcm = CElementaryFile::OfPcm(pIndex, stream, description);
    if (!pcm)
        QV_LOG_INFO(L"The stream %u is linear PCM of %u bits, which is left out", elementary.id,
                    description.bitsPerSample);
    return pcm;
}

} // namespace

HRESULT OpenElementaryStreams(IPin* pSource, std::vector<CComPtr<IBaseFilter>>& sources,
                              std::vector<std::optional<uint64_t>>& firstTimes)
try
{
    // A pin that cannot be read at will has no IAsyncReader, and there is nothing to take apart.
    CComQIPtr<IAsyncReader> pReader(pSource);
    QV_RETURN_IF_NULL(pReader.Get());
    LONGLONG total = 0;
    LONGLONG available = 0;
    QV_RETURN_IF_FAILED(pReader->Length(&total, &available));
    QV_RETURN_IF_FALSE(total > 0, VFW_E_UNSUPPORTED_STREAM);

    const auto pFile = std::make_shared<CReaderSource>(pReader, static_cast<uint64_t>(total));
    // Nothing found means that the file is of another kind, so the program stream is tried next.
    // An empty list means that the kind is right but no stream is offered, which is an error.
    std::optional<MultiplexedStreams> multiplexed = FindTransportStreams(*pFile);
    if (!multiplexed)
        multiplexed = FindProgramStreams(*pFile);
    if (!multiplexed)
        return S_FALSE;
    QV_RETURN_IF_FALSE(!multiplexed->streams.empty(), VFW_E_UNSUPPORTED_STREAM);
    // The system's splitter reads linear PCM of 20 and 24 bits within the whole file, and no reader of elementary
    // streams here reads it alone: such a file is left whole, so that its sound is not lost.
    if (std::ranges::any_of(multiplexed->streams, [](const ElementaryStream& elementary) {
            const StreamDescription& description = elementary.description;
            return description.format && std::wstring_view(description.format) == L"PCM" &&
                   !CElementaryFile::OffersPcm(description);
        }))
    {
        QV_LOG_INFO(L"A stream of linear PCM that reads as no WAV file: the file is read whole");
        return S_FALSE;
    }

    std::vector<uint16_t> ids;
    // The ids keep the order of the streams, so one number names the same stream in the list and
    // in the index.
    std::ranges::transform(multiplexed->streams, std::back_inserter(ids), &ElementaryStream::id);
    // Built once for the whole file and held by each elementary file, so it lives as long as the
    // last of them.
    const auto pIndex = std::make_shared<const CElementaryIndex>(*pFile, multiplexed->walker, ids);
    for (size_t stream = 0; stream < multiplexed->streams.size(); ++stream)
    {
        std::optional<CElementaryFile> file = ElementaryFile(pIndex, stream, multiplexed->streams[stream]);
        if (!file)
            continue;
        CComPtr<CAsyncFileSource> pElementarySource;
        // A source that will not open is logged and left out, and the other streams are still
        // offered.
        if (FAILED(QV_LOG_IF_FAILED(OpenSourceOf(std::make_shared<CElementaryFileSource>(pFile, std::move(*file)),
                                                 nullptr, pElementarySource))))
            continue;
        // Both lists grow together, so a time belongs to the source at the same place even when
        // streams before it were left out.
        sources.emplace_back(pElementarySource);
        firstTimes.push_back(pIndex->FirstTime(stream));
    }
    // Looks at the caller's list, which therefore has to come in empty.
    QV_RETURN_IF_FALSE(!sources.empty(), VFW_E_UNSUPPORTED_STREAM);
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT OpenIntactPart(IPin* pSource, FileKind kind, const AM_MEDIA_TYPE& type, CComPtr<IBaseFilter>& part)
try
{
    // AIFF is handled here as well as FLV and Matroska; for other kinds the file is not even read.
    if (kind != FileKind::Flash && kind != FileKind::Matroska && kind != FileKind::Aiff)
        return S_FALSE;
    CComQIPtr<IAsyncReader> pReader(pSource);
    QV_RETURN_IF_NULL(pReader.Get());
    LONGLONG total = 0;
    LONGLONG available = 0;
    QV_RETURN_IF_FAILED(pReader->Length(&total, &available));
    // A download under way is not yet all there.
    if (total <= 0 || available < total)
        return S_FALSE;

    const auto pFile = std::make_shared<CReaderSource>(pReader, static_cast<uint64_t>(total));
    std::shared_ptr<ByteSource> pBytes;
    if (kind == FileKind::Aiff)
    {
        // An AIFF file needs more than a shorter length: its header fields must agree with the
        // cut, so the source rewrites them as they are read.
        std::optional<AiffCut> cut = AiffCutOf(*pFile);
        if (!cut)
            return S_FALSE;
        QV_LOG_INFO(L"The sound of the file breaks off: its whole frames in %I64u of %I64d bytes are read", cut->size,
                    total);
        // A cut of no bytes leaves nothing to play, which is a failure and not S_FALSE, as the
        // whole file is known to be broken.
        QV_RETURN_IF_FALSE(cut->size > 0, VFW_E_INVALID_FILE_FORMAT);
        pBytes = std::make_shared<CRewrittenSource>(pFile, std::move(*cut));
    }
    else
    {
        const std::optional<uint64_t> damage =
            kind == FileKind::Flash ? FlvDamageStart(*pFile) : MatroskaDamageStart(*pFile);
        if (!damage)
            return S_FALSE;
        QV_LOG_INFO(L"The file is damaged from byte %I64u of %I64d on: only the part before is read", *damage, total);
        QV_RETURN_IF_FALSE(*damage > 0, VFW_E_INVALID_FILE_FORMAT);
        // Here the smaller size is enough: a reader of *damage bytes simply ends before the
        // damage, and no header is changed.
        pBytes = std::make_shared<CReaderSource>(pReader, *damage);
    }

    CComPtr<CAsyncFileSource> pPart;
    // OpenStream examines the shortened bytes afresh, so a part that breaks off before its first
    // stream is refused there.
    QV_RETURN_IF_FAILED(OpenSourceOf(std::move(pBytes), &type, pPart));
    part = std::move(pPart);
    return S_OK;
}
QV_CATCH_RETURN()
