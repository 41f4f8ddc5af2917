/*
 * Reaches one stored object through the data service's directories and accessors. CreateFromURI
 * first places the URI in a directory: the parent that the service names, else the folder of a
 * local file path, else a virtual directory built for that one URI. CreateFromEntry then builds
 * the counted wrapper around the directory and the entry id. Streams, source information and
 * metadata are fetched through GetAccessor. The compatible URI comes from the metadata first and
 * from the entry's own URI second, and is kept once found; the local path is derived from it.
 */
#include "Foundation/FileAccess/DirEntryWrapper.h"

#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Foundation/Uri/QVFUri.h"

#include <shlwapi.h>

// The log shows calls as they are spelled here, and its readers search for these spellings.
// clang-format off
namespace FileAccess
{
namespace
{

// Asks the data service where the URI's object lives. The directory may come without an entry id.
HRESULT LookUpParent(IQVDSUriAccessFactory* pUriAccessFactory, const wchar_t* wszUri,
                     CComPtr<IQVDSDirectory>& pDirectory, CComBSTR& bstrEntryId)
{
    CComVariant variant;
    const CComBSTR bstrAccessorId(QVDS_ACCESSOR_GETPARENTINFOFORURI);
    // Failure is an ordinary outcome here: PlaceUri goes on to the folder or the virtual directory
    // when no directory comes back.
    if (const HRESULT hr = pUriAccessFactory->OpenUriAs(CComBSTR(wszUri), bstrAccessorId, &variant); FAILED(hr))
        return hr;

    CComPtr<IQVDSGetParentInfoForUri> pGetParentInfoForUri;
    QV_RETURN_IF_FAILED(CopyVariantToComPointer(variant, &pGetParentInfoForUri));
    QV_RETURN_IF_FAILED(pGetParentInfoForUri->GetParentDirectory(&pDirectory));
    return QV_LOG_IF_FAILED(pGetParentInfoForUri->GetEntryId(&bstrEntryId));
}

HRESULT OpenFolder(IQVDSUriAccessFactory* pUriAccessFactory, const wchar_t* wszDir, CComPtr<IQVDSDirectory>& pDirectory)
{
    CComVariant variant;
    QV_RETURN_IF_FAILED(pUriAccessFactory->OpenUriAs(CComBSTR(wszDir), CComBSTR(QVDS_ACCESSOR_DIRECTORY), &variant));
    return QV_LOG_IF_FAILED(CopyVariantToComPointer(variant,&pDirectory));
}

// A directory whose one entry is the URI's object, under the URI as its id.
HRESULT MakeVirtualDirectory(const wchar_t* wszUri, CComPtr<IQVDSDirectory>& pDirectory)
{
    CComPtr<IQVDSVirtualDirectoryFactory> pVDFactory;
    QV_RETURN_IF_FAILED(pVDFactory.CoCreateInstance(__uuidof(QVDSVirtualDirectoryFactory)));
    CComPtr<IQVDSVirtualDirectory> pVirtualDirectory;
    QV_RETURN_IF_FAILED(pVDFactory->CreateVirtualDirectory(&pVirtualDirectory));
    QV_RETURN_IF_NULL(pVirtualDirectory);

    CComPtr<IQVDSVirtualDirectoryItem> pVirtualDirectoryItem;
    QV_RETURN_IF_FAILED(pVDFactory->CreateVirtualDirectoryItemFromUri(CComBSTR(wszUri), &pVirtualDirectoryItem));
    // The URI serves as the id of the child, and PlaceUri hands out the same text as the entry id,
    // so the two must stay alike for the entry to be found.
    QV_RETURN_IF_FAILED(
        pVirtualDirectory->AppendChildWithId(pVirtualDirectoryItem, CComBSTR(wszUri), CComBSTR(wszUri)));
    return QV_LOG_IF_FAILED(pVirtualDirectory.QueryInterface(&pDirectory));
}

// The way that CreateFromURI found the entry, as its log names the entry's creation.
constexpr char kFromParent[] = "CreateFromEntry(pDirectory, bstrEntryId, ppObj)";
constexpr char kFromFolder[] = "CreateFromEntry(pDirectory, wszFileName, ppObj)";
constexpr char kFromVirtualDirectory[] = "CreateFromEntry(pDirectory, wszUri, ppObj)";

// Finds or makes the directory in which the URI's object is an entry.
HRESULT PlaceUri(IQVDSUriAccessFactory* pUriAccessFactory, const wchar_t* wszUri, CComPtr<IQVDSDirectory>& pDirectory,
                 CComBSTR& bstrEntryId, const char*& way)
{
    way = kFromParent;
    // The result is not looked at, because the directory alone decides. If GetEntryId fails after
    // GetParentDirectory succeeded, the directory is still used and the entry id stays empty, a
    // case that GetCompatibleUri checks for.
    LookUpParent(pUriAccessFactory, wszUri, pDirectory, bstrEntryId);
    if (pDirectory)
        return S_OK;

    const auto pUri = CreateUri(wszUri);
    QV_RETURN_IF_NULL(pUri);
    if (!pUri->m_bIsFile)
    {
        bstrEntryId = wszUri;
        way = kFromVirtualDirectory;
        return MakeVirtualDirectory(wszUri, pDirectory);
    }

    // A path without a separator is all directory.
    const std::wstring& path = pUri->m_strLocalPath;
    const size_t nameStart = PathFindFileNameW(path.c_str()) - path.c_str();
    const size_t split = nameStart > 0 ? nameStart : path.size();
    bstrEntryId = path.c_str() + split;
    way = kFromFolder;
    return OpenFolder(pUriAccessFactory, path.substr(0, split).c_str(), pDirectory);
}

} // namespace

CDirEntryWrapper::CDirEntryWrapper(IQVDSDirectory* pDirectory, const wchar_t* wszEntryId)
    : m_pDirectory(pDirectory), m_strEntryId(wszEntryId)
{
}

// The new count is kept in a local, since the member is gone after the delete. The atomic
// decrement lets just one thread see zero, so the object is deleted once.
ULONG CDirEntryWrapper::Release()
{
    const ULONG references = --m_references;
    if (references == 0)
        delete this;
    return references;
}

HRESULT CDirEntryWrapper::CreateFromEntry(IQVDSDirectory* pDirectory, const wchar_t* wszEntryId,
                                          CDirEntryWrapper** ppObj)
try
{
    QV_FILE_ACCESS_OPERATION();
    if (!pDirectory)
        return hr = E_FAIL;
    // A new wrapper starts with a count of zero. The temporary CComPtr raises it to one, CopyTo to
    // two, and the end of the temporary brings it back to one, which belongs to the caller. If
    // CopyTo fails, the temporary's release deletes the wrapper.
    return hr = CComPtr(new CDirEntryWrapper(pDirectory, wszEntryId)).CopyTo(ppObj);
}
QV_CATCH_RETURN()

HRESULT CDirEntryWrapper::CreateFromURI(const wchar_t* wszUri, CDirEntryWrapper** ppObj)
try
{
    QV_FILE_ACCESS_OPERATION();

    CComPtr<IQVDSUriAccessFactory> pUriAccessFactory;
    QV_RETURN_IF_FAILED(pUriAccessFactory.CoCreateInstance(__uuidof(QVDSUriAccessFactory)));
    CComPtr<IQVDSDirectory> pDirectory;
    CComBSTR bstrEntryId;
    const char* way = nullptr;
    if (FAILED(hr = PlaceUri(pUriAccessFactory, wszUri, pDirectory, bstrEntryId, way)))
        return hr;

    CComPtr<CDirEntryWrapper> pWrapper;
    QV_RETURN_IF_FAILED_AS("call", way, CreateFromEntry(pDirectory, bstrEntryId, &pWrapper));
    // Set before the wrapper is handed out, so no other thread can be reading it. From then on
    // GetUri answers with this text and does not ask the service.
    pWrapper->m_strUri.AssignWide(wszUri);
    return hr = pWrapper.CopyTo(ppObj);
}
QV_CATCH_RETURN()

// A wrapper without a directory asks the data service for the URI's accessor, through a factory of its own each time.
HRESULT CDirEntryWrapper::GetAccessor(const wchar_t* wszAccessorId, VARIANT* pAccessor)
try
{
    if (m_pDirectory)
        return m_pDirectory->GetAccessorForId(m_strEntryId.ToBSTR(), CComBSTR(wszAccessorId), pAccessor);

    QV_FILE_ACCESS_OPERATION();
    CComPtr<IQVDSUriAccessFactory> pUriAccessFactory;
    QV_RETURN_IF_FAILED(pUriAccessFactory.CoCreateInstance(__uuidof(QVDSUriAccessFactory)));
    return hr = QV_LOG_IF_FAILED(pUriAccessFactory->OpenUriAs(m_strUri.ToBSTR(),CComBSTR(wszAccessorId),pAccessor));
}
QV_CATCH_RETURN()

HRESULT CDirEntryWrapper::CreateStream(IStream** ppStream)
{
    QV_FILE_ACCESS_OPERATION();
    QV_RETURN_IF_NULL_OUT(ppStream);
    *ppStream = nullptr;

    CComPtr<IQVDSCreateStream> pCreateStream;
    QV_RETURN_IF_FAILED(GetAccessor(QVDS_ACCESSOR_CREATESTREAM,&pCreateStream));
    return hr = QV_LOG_IF_FAILED(pCreateStream->CreateStreamEx2(SC_UseDefault, ppStream));
}

// A wrapper made from an entry asks the service on each call, as the answer is not stored. If
// asking fails, the BSTR is still null and the text comes out empty.
CStringManager<CP_UTF8> CDirEntryWrapper::GetUri()
{
    if (m_strUri.GetLength() > 0)
        return m_strUri;

    QV_FILE_ACCESS_OPERATION();
    CComBSTR bstrUri;
    hr = AskForUri(bstrUri);
    return {bstrUri};
}

HRESULT CDirEntryWrapper::AskForUri(CComBSTR& bstrUri)
{
    CComPtr<IQVDSSourceInfo> pSourceInfo;
    QV_RETURN_IF_FAILED(GetAccessor(QVDS_ACCESSOR_SOURCEINFO,&pSourceInfo));
    return QV_LOG_IF_FAILED(pSourceInfo->GetUri(&bstrUri));
}

// The member is filled on first use without a lock, which is why only one thread at a time may
// call this. An empty result does not count as kept, so the next call asks again.
CStringManager<CP_UTF8> CDirEntryWrapper::GetCompatibleUri()
{
    QV_FILE_ACCESS_OPERATION();
    if (m_strCompatibleUri.GetLength() == 0)
    {
        std::wstring originalUri;
        hr = m_strEntryId.GetLength() > 0 ? AskForOriginalUri(originalUri) : E_FAIL;
        // A failed metadata request and metadata without an original URI look the same here: both
        // leave the string empty, and the entry's own URI takes its place.
        m_strCompatibleUri = originalUri.empty() ? GetUri() : originalUri.c_str();
    }
    return m_strCompatibleUri;
}

HRESULT CDirEntryWrapper::AskForOriginalUri(std::wstring& uri)
{
    CComPtr<IQVDSGetObjectMetaData2> pGetObjectMetaData;
    QV_RETURN_IF_FAILED(GetAccessor(QVDS_ACCESSOR_GETOBJECTMETADATA,&pGetObjectMetaData));

    CComPtr<IQVCFStringList> pRequestList;
    QV_RETURN_IF_FAILED(pRequestList.CoCreateInstance(__uuidof(QVCFStringList)));
    // The request names a single property, the only one that is read from the answer below.
    QV_RETURN_IF_FAILED(pRequestList->Add(CComBSTR(mdOriginalUri)));
    CComPtr<IQVCFConstStringList> pConstRequestList;
    QV_RETURN_IF_FAILED(pRequestList->GetConstAccessor(&pConstRequestList));

    CComPtr<IQVDSMetaData> pMetaData;
    QV_RETURN_IF_FAILED(
        pGetObjectMetaData->GetObjectMetaData(GetMetaDataExtractFromObjectIfOutdated,pConstRequestList,&pMetaData));
    QV_RETURN_IF_NULL(pMetaData);
    CComPtr<IQVCFPropertyContainer> pProperties;
    QV_RETURN_IF_FAILED(pMetaData->GetGeneralMetaData(&pProperties));

    if (const CPropertyContainerAccessor properties(pProperties); properties.HasProperty(mdOriginalUri))
        uri = properties.GetString(mdOriginalUri);
    // A missing property is still a success; the caller tells it by the string, which is left as
    // it was.
    return S_OK;
}

// Goes through GetCompatibleUri, so it shares that method's stored result and its limit to one
// thread at a time.
CStringManager<CP_ACP> CDirEntryWrapper::GetCompatibleLocalPath()
{
    // Only a file URL names a local file: the path of any other URL would be taken for one on this machine.
    return LocalPathOfUri(GetCompatibleUri().GetWideString()).c_str();
}

} // namespace FileAccess
// clang-format on
