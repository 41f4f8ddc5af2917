#include "Main/Playback/MediaTypeLookup.h"

#include "Foundation/FileAccess/VariantInterface.h"
#include "Media/EntryMediaType.h"
#include "Outside/Ids/DataService.h"
#include "RuntimeLogger/Log.h"

namespace
{
// An entry that yields nothing gives the text of the empty descriptor.
CComBSTR GetObjectMediaTypeFromEntry(FileAccess::CDirEntryWrapper& entry)
{
    return CComBSTR(MediaSource::MediaTypeOfEntry(entry, MediaSource::HasKnownContainer).ToString());
}

HRESULT GetUriOfEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId, CComBSTR& bstrURI)
{
    CComVariant Variant;
    CComPtr<IQVDSSourceInfo> pSourceInfo;
    QV_RETURN_IF_FAILED(pDirectory->GetAccessorForId(bstrEntryId, CComBSTR(QVDS_ACCESSOR_SOURCEINFO), &Variant));
    QV_RETURN_IF_FAILED_AS("call", "CopyVariantToComPointer(Variant,&pSourceInfo)",
                           CopyVariantToComPointer(Variant, &pSourceInfo));
    QV_RETURN_IF_FAILED(pSourceInfo->GetUri(&bstrURI));
    return S_OK;
}
} // namespace

CComBSTR LookUpMediaTypeOfUri(BSTR bstrURI)
{
    QV_LOG_INFO(L"Extracing Mediatype via URI");
    QV_PROFILE_SCOPE(L"Extracing Mediatype via URI");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr, L"Failed to extract Mediatype via URI");

    CComPtr<FileAccess::CDirEntryWrapper> pEntry;
    hr = QV_LOG_IF_FAILED_AS("call", "FileAccess::CDirEntryWrapper::CreateFromURI(bstrURI,&pEntry)",
                             FileAccess::CDirEntryWrapper::CreateFromURI(bstrURI, &pEntry));
    return SUCCEEDED(hr) ? GetObjectMediaTypeFromEntry(*pEntry) : CComBSTR();
}

CComBSTR LookUpMediaTypeOfEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId)
{
    QV_LOG_INFO(L"Extracing Mediatype via Entry");
    QV_PROFILE_SCOPE(L"Extracing Mediatype via Entry");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr, L"Failed to extract Mediatype via Entry");

    CComPtr<FileAccess::CDirEntryWrapper> pEntry;
    hr = QV_LOG_IF_FAILED_AS("call", "FileAccess::CDirEntryWrapper::CreateFromEntry(pDirectory,bstrEntryId,&pEntry)",
                             FileAccess::CDirEntryWrapper::CreateFromEntry(pDirectory, bstrEntryId, &pEntry));
    return SUCCEEDED(hr) ? GetObjectMediaTypeFromEntry(*pEntry) : CComBSTR();
}

CComBSTR LookUpUriOfEntry(IQVDSDirectory* pDirectory, BSTR bstrEntryId)
{
    QV_LOG_INFO(L"Determining URI for potential fallback solution");
    QV_PROFILE_SCOPE(L"Determining URI for potential fallback solution");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr, L"Failed determining URI for potential fallback solution");

    CComBSTR bstrURI;
    hr = GetUriOfEntry(pDirectory, bstrEntryId, bstrURI);
    QV_LOG_INFO(L"Uri: %s", MaskUrlCredentials(bstrURI.View()));
    return bstrURI;
}
