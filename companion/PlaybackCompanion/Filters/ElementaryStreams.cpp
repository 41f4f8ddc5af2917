#include "Filters/ElementaryStreams.h"

#include "ContentDetection/TransportStream.h"
#include "Filters/AsyncFileSource.h"
#include "Foundation/Streams/StreamBase.h"
#include "Platform/Filters/PinQueries.h"
#include "RuntimeLogger/Log.h"

#include <memory>

namespace
{

using namespace ContentDetection;

class CReaderSource final : public ByteSource
{
public:
    CReaderSource(IAsyncReader* pReader, uint64_t size) : m_pReader(pReader), m_size(size) {}

    uint64_t Size() override { return m_size; }

    std::vector<std::byte> Read(uint64_t offset, size_t count) override
    {
        if (offset >= m_size)
            return {};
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

// A read-only stream over one PID's payloads.
class CElementaryStream : public CStreamBase
{
public:
    void Init(std::shared_ptr<CReaderSource> pSource, std::shared_ptr<const CElementaryPayloads> pPayloads)
    {
        m_pSource = std::move(pSource);
        m_pPayloads = std::move(pPayloads);
    }

    STDMETHODIMP Read(void* pBuffer, ULONG count, ULONG* pRead) override
    {
        QV_RETURN_IF_NULL(pBuffer);
        const std::scoped_lock lock(m_lock);
        const std::vector<std::byte> bytes = m_pPayloads->Read(m_position, count);
        std::ranges::copy(bytes, static_cast<std::byte*>(pBuffer));
        m_position += bytes.size();
        if (pRead)
            *pRead = static_cast<ULONG>(bytes.size());
        return bytes.size() == count ? S_OK : S_FALSE;
    }

    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }

    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pNewPosition) override
    {
        const std::scoped_lock lock(m_lock);
        const LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                              : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(m_position)
                              : origin == STREAM_SEEK_END ? static_cast<LONGLONG>(m_pPayloads->Size())
                                                          : -1;
        QV_RETURN_IF_FALSE(base >= 0, STG_E_INVALIDFUNCTION);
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
        pStat->cbSize.QuadPart = m_pPayloads->Size();
        pStat->grfMode = STGM_READ;
        return S_OK;
    }

    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }

private:
    std::mutex m_lock;
    std::shared_ptr<CReaderSource> m_pSource; // Which the payloads read.
    std::shared_ptr<const CElementaryPayloads> m_pPayloads;
    uint64_t m_position = 0;
};

} // namespace

HRESULT OpenElementaryStreams(IPin* pSource, std::vector<CComPtr<IBaseFilter>>& sources,
                              std::vector<std::optional<uint64_t>>& firstTimes)
try
{
    CComQIPtr<IAsyncReader> pReader(pSource);
    QV_RETURN_IF_NULL(pReader.Get());
    LONGLONG total = 0;
    LONGLONG available = 0;
    QV_RETURN_IF_FAILED(pReader->Length(&total, &available));
    QV_RETURN_IF_FALSE(total > 0, VFW_E_UNSUPPORTED_STREAM);

    const auto pFile = std::make_shared<CReaderSource>(pReader, static_cast<uint64_t>(total));
    const std::optional<TransportProgramme> programme = FindTransportProgramme(*pFile);
    QV_RETURN_IF_FALSE(programme && !programme->streams.empty(), VFW_E_UNSUPPORTED_STREAM);
    std::vector<uint16_t> pids;
    for (const ElementaryStream& stream : programme->streams)
        pids.push_back(stream.pid);
    const std::map<uint16_t, uint64_t> times = FirstPresentationTimes(*pFile, programme->layout, pids);

    for (const ElementaryStream& stream : programme->streams)
    {
        const auto pPayloads = std::make_shared<const CElementaryPayloads>(*pFile, programme->layout, stream.pid);
        if (!pPayloads->HasWholePacket())
        {
            QV_LOG_INFO(L"The stream of PID %u holds no whole packet: it is left out", stream.pid);
            continue;
        }
        CComPtr<CElementaryStream> pStream;
        QV_RETURN_IF_FAILED(CreateComObject(&pStream));
        pStream->Init(pFile, pPayloads);

        CComPtr<CAsyncFileSource> pElementarySource;
        QV_RETURN_IF_FAILED(CreateUnknown<CAsyncFileSource>(&pElementarySource));
        if (FAILED(QV_LOG_IF_FAILED(pElementarySource->OpenStream(pStream, nullptr))))
            continue;
        sources.emplace_back(pElementarySource);
        const auto time = times.find(stream.pid);
        firstTimes.push_back(time != times.end() ? std::optional(time->second) : std::nullopt);
    }
    QV_RETURN_IF_FALSE(!sources.empty(), VFW_E_UNSUPPORTED_STREAM);
    return S_OK;
}
QV_CATCH_RETURN()
