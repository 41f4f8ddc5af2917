/*
 * Turns a URI or path into one COM object that answers for a local file or folder. OpenAccessor
 * builds a CDataObject, whose constructor settles the absolute path, and then lets CheckAccessor
 * decide whether the wanted accessor fits what is on disk. The later calls for size, streams,
 * metadata and parent work from that path. GetAccessorForId goes back through OpenAccessor for an
 * entry of the folder, so entries pass the same checks. An address without a local path keeps an
 * empty one and offers source information alone.
 */
#include "Services/DataObject.h"

#include "Foundation/Streams/LocalFileStream.h"
#include "Foundation/Uri/QVFUri.h"
#include "Outside/Ids/DataService.h"
#include "Services/MetaDataObject.h"

#include <shlwapi.h>

namespace
{

enum class Serves
{
    File,
    Folder,
    Both,
};

struct Accessor
{
    std::wstring_view id;
    Serves serves;
};

// QVDS_ACCESSOR_SOURCEINFO has no row, since CheckAccessor grants it before it looks at the path.
constexpr Accessor kLocalAccessors[] = {
    {QVDS_ACCESSOR_BASICINFO, Serves::Both},         {QVDS_ACCESSOR_CREATESTREAM, Serves::File},
    {QVDS_ACCESSOR_DIRECTORY, Serves::Folder},       {QVDS_ACCESSOR_GETOBJECTMEDIATYPE, Serves::Both},
    {QVDS_ACCESSOR_GETOBJECTMETADATA, Serves::Both}, {QVDS_ACCESSOR_GETPARENTINFOFORURI, Serves::Both},
};

constexpr HRESULT kNotSupported = __HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);

std::wstring AbsolutePath(const std::wstring& path)
{
    // Asked with no buffer, GetFullPathNameW returns the length with the terminator, or 0 on
    // failure. The extra element keeps the buffer from being empty then, so a failure gives an
    // empty string.
    std::vector<wchar_t> buffer(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr) + 1);
    GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    // "C:\Music\" becomes "C:\Music", but a root such as "C:\" keeps its backslash.
    PathRemoveBackslashW(buffer.data());
    return buffer.data();
}

// An id that could lead out of its folder is no entry of it.
bool IsEntryName(std::wstring_view id)
{
    // ".." and ". ." are refused as nothing but dots and spaces, while "a..b" passes. The empty id
    // passes too, because it names the folder itself.
    return id.find_first_of(L"\\/:") == id.npos && (id.empty() || id.find_first_not_of(L". ") != id.npos);
}

} // namespace

HRESULT OpenAccessor(const wchar_t* uri, BSTR bstrAccessorId, VARIANT* pvAccessor)
{
    QV_CLEAR_OUT(pvAccessor);
    QV_RETURN_IF_FALSE(!IsEmptyString(uri), E_INVALIDARG);

    CComPtr<CDataObject> pObject;
    QV_RETURN_IF_FAILED(CreateComObject(&pObject, uri));
    // A refused object is released here by its smart pointer, and the caller's variant stays
    // cleared.
    QV_RETURN_IF_FAILED(pObject->CheckAccessor(BstrView(bstrAccessorId)));
    return CComVariant(pObject->GetUnknown()).Detach(pvAccessor);
}

STDMETHODIMP CUriAccessFactory::OpenUriAs(BSTR bstrUri, BSTR bstrAccessorId, VARIANT* pvAccessor)
{
    return OpenAccessor(bstrUri, bstrAccessorId, pvAccessor);
}

CDataObject::CDataObject(const wchar_t* uri) : m_uri(uri)
{
    // A server's name may hold characters, "_" for one, that the host of a URL may not.
    m_path = PathIsUNCW(uri) ? uri : LocalPathOfUri(uri);
    // The empty path marks an address that is not local; CheckAccessor and GetAccessorForId test
    // for it. The URI then stays as it was given.
    if (m_path.empty())
        return;
    m_path = AbsolutePath(m_path);
    if (const auto pFileUrl = CreateUri(m_path.c_str()))
        m_uri = pFileUrl->m_strAbsoluteUri;
}

HRESULT CDataObject::CheckAccessor(std::wstring_view accessorId) const
{
    if (accessorId == QVDS_ACCESSOR_SOURCEINFO)
        return S_OK;
    const auto accessor = std::ranges::find(kLocalAccessors, accessorId, &Accessor::id);
    if (accessor == std::end(kLocalAccessors) || m_path.empty())
        return kNotSupported;

    // The disk is asked on each check, so a missing file is reported with the system's own error
    // and not as an unsupported accessor.
    const DWORD attributes = GetFileAttributesW(m_path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return HResultFromLastError();
    // For a folder asked for QVDS_ACCESSOR_CREATESTREAM, the kind is Folder and the row says File,
    // so the answer is kNotSupported.
    const Serves kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? Serves::Folder : Serves::File;
    return accessor->serves == kind || accessor->serves == Serves::Both ? S_OK : kNotSupported;
}

STDMETHODIMP CDataObject::GetUri(BSTR* pbstrUri)
{
    return CComUtils::AssignBSTR(pbstrUri, m_uri);
}

STDMETHODIMP CDataObject::GetFileSize(LONGLONG* pllSize)
{
    QV_CLEAR_OUT(pllSize);
    WIN32_FILE_ATTRIBUTE_DATA file = {};
    // The size comes from the file's attributes, without opening a stream. The high half is
    // widened before the shift, which a 32-bit value could not hold: high 1 and low 5 give
    // 4294967301.
    if (!GetFileAttributesExW(m_path.c_str(), GetFileExInfoStandard, &file))
        return QV_LOG_IF_FAILED(HResultFromLastError());
    *pllSize = static_cast<LONGLONG>(file.nFileSizeHigh) << 32 | file.nFileSizeLow;
    return S_OK;
}

STDMETHODIMP CDataObject::CreateStreamEx(DWORD dwAccess, DWORD dwSharing, IStream** ppStream)
{
    QV_CLEAR_OUT(ppStream);
    // The access must be exactly this value; reading combined with any other flag is refused.
    QV_RETURN_IF_FALSE(dwAccess == QVDS_ACCESS_READ, STG_E_ACCESSDENIED);

    // Shared deletion is requested whatever the caller passes, while shared reading and writing
    // depend on dwSharing.
    DWORD mode = QVF_STREAM_READ | QVF_STREAM_SHARE_DELETE;
    if (dwSharing & QVDS_SHARE_READ)
        mode |= QVF_STREAM_SHARE_READ;
    if (dwSharing & QVDS_SHARE_WRITE)
        mode |= QVF_STREAM_SHARE_WRITE;
    return QV_LOG_IF_FAILED(CreateLocalFileStream(m_path.c_str(), mode, ppStream));
}

STDMETHODIMP CDataObject::CreateStreamEx2(DWORD, IStream** ppStream)
{
    // A file can be played while it is still being written.
    return CreateStreamEx(QVDS_ACCESS_READ, QVDS_SHARE_READ | QVDS_SHARE_WRITE, ppStream);
}

STDMETHODIMP CDataObject::GetAccessorForId(BSTR bstrEntryId, BSTR bstrAccessorId, VARIANT* pvAccessor)
try
{
    QV_CLEAR_OUT(pvAccessor);
    // Without this check an empty path would turn the id "a" into "\a", which lies in the root of
    // the current drive.
    QV_RETURN_IF_FALSE(!m_path.empty(), kNotSupported);
    QV_RETURN_IF_FALSE(IsEntryName(CComUtils::NullToEmpty(bstrEntryId)), E_INVALIDARG);

    // Only a root already ends in a backslash here, because AbsolutePath strips the others.
    const std::wstring folder = m_path.ends_with(L'\\') ? m_path : m_path + L'\\';
    return OpenAccessor((folder + CComUtils::NullToEmpty(bstrEntryId)).c_str(), bstrAccessorId, pvAccessor);
}
QV_CATCH_RETURN()

HRESULT CDataObject::ReadProperties(ContentProperties& content)
{
    // A folder has to be answered before the stream is opened, as it has no content to read.
    if (PathIsDirectoryW(m_path.c_str()))
    {
        content.general[mdIsDirectory] = 1L;
        return S_OK;
    }
    CComPtr<IStream> pStream;
    QV_RETURN_IF_FAILED(CreateStreamEx2(SC_UseDefault, &pStream));
    return ReadContentProperties(pStream, content);
}

STDMETHODIMP CDataObject::GetObjectMediaType(DWORD, BSTR* pbstrMediaType)
try
{
    QV_CLEAR_OUT(pbstrMediaType);
    ContentProperties content;
    QV_RETURN_IF_FAILED(ReadProperties(content));
    return CComUtils::AssignBSTR(pbstrMediaType, content.MediaType().ToString());
}
QV_CATCH_RETURN()

STDMETHODIMP CDataObject::GetObjectMetaData(DWORD, IQVDSMetaData** ppMetaData)
try
{
    QV_CLEAR_OUT(ppMetaData);
    ContentProperties content;
    QV_RETURN_IF_FAILED(ReadProperties(content));

    // Filled before it is handed over, so a failure on the way leaves the caller with null and not
    // with half the properties.
    CComPtr<CMetaDataObject> pMetaData;
    QV_RETURN_IF_FAILED(CreateComObject(&pMetaData));
    QV_RETURN_IF_FAILED(StoreContentProperties(content, pMetaData));
    return pMetaData.CopyTo(ppMetaData);
}
QV_CATCH_RETURN()

STDMETHODIMP CDataObject::GetObjectMetaData(DWORD dwFlags, IQVCFConstStringList*, IQVDSMetaData** ppMetaData)
{
    // The list is ignored, and the caller gets all the properties that were read.
    return GetObjectMetaData(dwFlags, ppMetaData);
}

// A root is its own parent, in which it has the empty name.
size_t CDataObject::NameStart() const
{
    // In "C:\Music\a.mp3" the last backslash is at 8, so the name starts at 9. For the root "C:\"
    // the result is 3, the whole length. Without a backslash, npos + 1 wraps to 0.
    return PathIsRootW(m_path.c_str()) ? m_path.size() : m_path.rfind(L'\\') + 1;
}

STDMETHODIMP CDataObject::GetParentDirectory(IQVDSDirectory** ppDirectory)
try
{
    QV_CLEAR_OUT(ppDirectory);
    // The parent is passed with its backslash, "C:\Music\" or "C:\", and the constructor strips it
    // where it may. A bare "C:" would mean the current folder of that drive.
    return CreateComObjectAs<CDataObject>(ppDirectory, m_path.substr(0, NameStart()).c_str());
}
QV_CATCH_RETURN()

STDMETHODIMP CDataObject::GetEntryId(BSTR* pbstrEntryId)
{
    // Given to the parent's GetAccessorForId, this id leads back to the same path, also for a root
    // with its empty name.
    return CComUtils::AssignBSTR(pbstrEntryId, m_path.c_str() + NameStart());
}
