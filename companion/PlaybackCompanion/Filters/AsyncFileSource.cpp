/*
 * Offers the bytes of one stream on an output pin that is made when the stream is opened. Load
 * turns a file into a stream and hands it to OpenStream, which checks length and contents before
 * it adds the pin. The pin's pointer also tells whether the source is open. Load holds the filter
 * lock while OpenStream takes it again, so one thread must be able to lock it twice.
 */
#include "Filters/AsyncFileSource.h"

#include "ContentDetection/ContentProperties.h"
#include "Filters/StreamReaderPin.h"
#include "Outside/SourceFilterClasses.h"
#include "RuntimeLogger/Log.h"

#include <shlwapi.h>

namespace
{

HRESULT GetStreamLength(IStream* pStream, ULARGE_INTEGER* pLength)
{
    STATSTG status{};
    // A stream without Stat is measured by a seek, which leaves its position at the end.
    if (FAILED(pStream->Stat(&status, STATFLAG_NONAME)))
        return pStream->Seek({}, STREAM_SEEK_END, pLength);
    return ReturnValue(pLength, status.cbSize);
}

// Such as a download that broke off before its index. The system's splitters can wait for ever for its first stream.
bool IsContainerWithoutStreams(IStream* pStream)
{
    ContentProperties content;
    // Contents that detection cannot read or knows nothing about are let through; only a known
    // container with no stream is held back.
    return SUCCEEDED(ReadContentProperties(pStream, content)) && !content.general.empty() && content.streams.empty();
}

} // namespace

CAsyncFileSource::CAsyncFileSource() : WithInterfaces(CLSID_KyAsyncFileSource) {}

STDMETHODIMP CAsyncFileSource::OpenStream(IStream* pStream, const AM_MEDIA_TYPE* pMediaType)
try
{
    QV_RETURN_IF_NULL(pStream);
    const std::scoped_lock lock(FilterLock());
    QV_RETURN_IF_FALSE(!m_pOutput, E_UNEXPECTED);

    ULARGE_INTEGER length{};
    QV_RETURN_IF_FAILED(GetStreamLength(pStream, &length));
    // Positions are signed further on, so a length above the largest LONGLONG is refused like an
    // empty stream.
    QV_RETURN_IF_FALSE(std::in_range<LONGLONG>(length.QuadPart) && length.QuadPart > 0, VFW_E_INVALID_FILE_FORMAT);
    QV_RETURN_IF_FALSE(!IsContainerWithoutStreams(pStream), VFW_E_INVALID_FILE_FORMAT);

    const CMediaType type(MEDIATYPE_Stream, pMediaType ? pMediaType->subtype : GUID_NULL);
    // Set last, so that a source that failed to open can be tried again.
    m_pOutput = &AddPin<CStreamReaderPin>(*this, pStream, length.QuadPart, type);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CAsyncFileSource::Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* pMediaType)
try
{
    QV_RETURN_IF_NULL(fileName);
    const std::scoped_lock lock(FilterLock());

    CComPtr<IStream> pStream;
    QV_RETURN_IF_FAILED(
        SHCreateStreamOnFileEx(fileName, STGM_READ | STGM_SHARE_DENY_NONE, 0, FALSE, nullptr, &pStream));
    QV_RETURN_IF_FAILED(OpenStream(pStream, pMediaType));
    // Kept only after success; a source opened through OpenStream alone has an empty name.
    m_fileName = fileName;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CAsyncFileSource::GetCurFile(LPOLESTR* pFileName, AM_MEDIA_TYPE* pMediaType)
{
    QV_RETURN_IF_NULL_OUT(pFileName);
    *pFileName = nullptr;

    const std::scoped_lock lock(FilterLock());
    if (!m_pOutput)
        return E_FAIL;
    if (pMediaType)
        QV_RETURN_IF_FAILED(CopyMediaType(pMediaType, &m_pOutput->StreamType()));
    return CopyToTaskString(m_fileName, pFileName);
}
