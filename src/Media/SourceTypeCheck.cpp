// How a media source finds out what it is.

#include "Media/QVPCGenericSource.h"

#include "Foundation/Metadata/MediaTypeBuilders.h"
#include "Foundation/Metadata/MetaDataHelper.h"
#include "Foundation/Uri/QVFUri.h"
#include "Media/EntryMediaType.h"
#include "Media/MediaSourceHelpers.h"
#include "Public/Ids/SourceTypes.h"

#include <shlwapi.h>

namespace SourceType = QVPC::SourceType;

namespace
{
// For a file with a local path; folders are decided before it is applied.
constexpr DWORD kLocalFileFlags = QVPC_MEDIASOURCE_LOCAL | QVPC_MEDIASOURCE_FINITE;
}

// One lock spans both steps, so no other thread that takes it sees the new URI with the old type.
// A null type is stored as empty text.
HRESULT CQVPCGenericSource::InitializeFromUri(BSTR bstrUri, BSTR bstrSourceType)
{
    const ObjectLock lock(this);
    const HRESULT hr = SetFileUri(bstrUri);
    if (SUCCEEDED(hr))
        m_bstrSourceType = CComUtils::NullToEmpty(bstrSourceType);
    return hr;
}

// The kind is decided once the inner call succeeds, so bstrSourceType replaces just the text and
// CheckSourceType will not act on it.
HRESULT CQVPCGenericSource::InitializeFromEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId, BSTR bstrSourceType)
{
    const ObjectLock lock(this);
    const HRESULT hr = InitializeFromDirectoryEntry(pDirectory, bstrEntryId);
    if (SUCCEEDED(hr))
        m_bstrSourceType = CComUtils::NullToEmpty(bstrSourceType);
    return hr;
}

HRESULT CQVPCGenericSource::InitializeFromDirectoryEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId)
{
    if (!pDirectory || !bstrEntryId)
        return E_POINTER;

    const ObjectLock lock(this);
    m_bstrSourceType = SourceType::File;
    CComPtr<FileAccess::CDirEntryWrapper> pEntry;
    QV_RETURN_IF_FAILED(FileAccess::CDirEntryWrapper::CreateFromEntry(pDirectory, bstrEntryId, &pEntry));
    m_bstrUri = pEntry->GetUri().GetWideString();
    m_bstrLocalPath = pEntry->GetCompatibleLocalPath().GetWideString();

    // An entry without a local path is still a File source, but gets no flags here.
    if (!m_bstrLocalPath.Get().empty())
    {
        if (IsDirectoryOrDriveRoot(m_bstrLocalPath.Get().c_str()))
            return Decide(SourceKind::FolderOrDisc, SourceType::Folder);
        m_eInfoFlags = kLocalFileFlags;
    }
    AdoptMediaType(MediaSource::MediaTypeOfEntry(*pEntry, MediaSource::HasKnownContainerAndStreams));
    return Decide(SourceKind::File, SourceType::File);
}

// Decides the kind once, trying the hints in a fixed order: the type text for TV, a timeline, a
// disc format detector, then the address. A source whose type is TVStream thus stays one even if
// it also has a URI.
HRESULT CQVPCGenericSource::CheckSourceType()
try
{
    const ObjectLock lock(this);
    if (m_eSourceKind != SourceKind::Undecided)
        return S_OK;
    if (m_bstrSourceType.Get() == SourceType::TVStream)
        return Decide(SourceKind::TVStream, SourceType::TVStream);
    if (m_bstrSourceType.Get() == SourceType::Timeline || m_pTimeline)
        return Decide(SourceKind::Timeline, SourceType::Timeline);
    if (m_pFormatDetector)
        return Decide(SourceKind::FolderOrDisc, SourceType::Folder);

    // The address is looked for in three places: the URI itself, the local path, then the name of
    // the stream.
    if (m_bstrUri.Get().empty())
        m_bstrUri = m_bstrLocalPath.Get();
    if (m_bstrUri.Get().empty())
        TakeUriFromStream();
    return m_bstrUri.Get().empty() ? CheckNamelessStream() : CheckUri();
}
QV_CATCH_RETURN()

void CQVPCGenericSource::TakeUriFromStream()
{
    CComPtr<IStream> pStream;
    STATSTG statstg{};
    if (FAILED(GetFileStream(&pStream)) || FAILED(QV_LOG_IF_FAILED(pStream->Stat(&statstg, 0))))
        return;

    // Stat allocates the name and leaves freeing it to the caller. An absolute path such as
    // C:\Clips\a.avi becomes the URI; a bare a.avi does not tell the folder and is ignored.
    const CComHeapPtr<wchar_t> name(statstg.pwcsName);
    if (name && !PathIsRelativeW(name))
        m_bstrUri = name.Get();
}

HRESULT CQVPCGenericSource::CheckNamelessStream()
{
    CComPtr<IStream> pStream;
    if (FAILED(GetFileStream(&pStream)))
    {
        QV_LOG_ERROR(L"Neither URI, nor Stream is available!");
        return E_UNEXPECTED;
    }

    if (m_bstrMediaType.Get().empty())
        AdoptMediaType(CreateMediaTypeFromStream(pStream));
    // Reached even if the content was not recognised: AdoptMediaType then changed nothing and the
    // media type stays empty.
    return Decide(SourceKind::File, SourceType::File);
}

HRESULT CQVPCGenericSource::CheckUri()
{
    m_bstrSourceType = SourceType::File;
    if (const auto pUri = CreateUri(m_bstrUri.Get().c_str()); pUri && pUri->m_bIsFile)
    {
        if (m_bstrLocalPath.Get().empty())
            m_bstrLocalPath = pUri->GetUriString();
        if (IsDirectoryOrDriveRoot(m_bstrLocalPath.Get().c_str()))
            return Decide(SourceKind::FolderOrDisc, SourceType::Folder);
        // Flags that are already set win over the default.
        if (m_eInfoFlags.Get() == 0)
            m_eInfoFlags = kLocalFileFlags;
    }

    // A media type known beforehand saves the lookup. After a failed lookup the kind stays
    // undecided, so the next check goes through the steps again.
    const HRESULT hr = m_bstrMediaType.Get().empty() ? FindMediaTypeOfUri() : S_OK;
    return FAILED(hr) ? hr : Decide(SourceKind::File, SourceType::File);
}

// A failure of the metadata library is the result even where the content then shows the type.
HRESULT CQVPCGenericSource::FindMediaTypeOfUri()
{
    HRESULT hr = S_OK;
    CMediaTypeDescriptor type;
    if (m_bstrLocalPath.Get().empty())
    {
        type = GetObjectMediaTypeFromUri(m_bstrUri.Get().c_str());
    }
    else
    {
        std::wstring strMediaType;
        hr = QVRuntimeLogger::LogIfFailed(QV_CALL_SITE,
                                          MetaData::CreateMediaTypeFromUri(m_bstrLocalPath.Get().c_str(), strMediaType),
                                          "call", "MetaData::CreateMediaTypeFromUri(m_bstrLocalPath, strMediaType)");
        if (SUCCEEDED(hr))
            type.Parse(strMediaType.c_str());
    }

    CComPtr<IStream> pStream;
    // The content is consulted only when the first lookup did not yield container and streams.
    if (!MediaSource::HasKnownContainerAndStreams(type) &&
        SUCCEEDED(QV_LOG_IF_FAILED(MediaSource::GetFileStream(m_bstrUri, false, &pStream))))
        type = CreateMediaTypeFromStream(pStream);

    AdoptMediaType(type);
    return hr;
}

void CQVPCGenericSource::AdoptMediaType(const CMediaTypeDescriptor& type)
{
    // An unrecognised type must not wipe out one that is already known.
    if (!type.IsValid())
        return;
    m_bstrMediaType = type.ToString();
    m_bstrMimeType = GetMimeTypeForContainer(type);
}

HRESULT CQVPCGenericSource::Decide(SourceKind eKind, const wchar_t* sourceType)
{
    m_bstrSourceType = sourceType;
    // Set last: if storing the text throws, the kind is still undecided and a later check tries
    // again. Callers return the constant S_OK as their own result.
    m_eSourceKind = eKind;
    return S_OK;
}
