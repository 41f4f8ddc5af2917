/*
 * Completes the records of a media file with values found in its metadata. Gather picks one of two
 * routes: the metadata library for a local path, the data service for a URI. Both routes walk
 * kMetaDataKeys, scale the raw numbers and store them through Complete, which keeps a value that
 * is already there. The file size comes last and from elsewhere, and is looked up only while
 * KeyFinalSize is empty.
 */
#include "Media/SourceProperties.h"

#include "Foundation/FileAccess/DirEntryWrapper.h"
#include "Foundation/Metadata/MetaDataHelper.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"

namespace
{
// Ties a record to its metadata name. The raw number times factor gives the record's unit;
// bOfStream tells which data service container is searched for it, that of a stream or the general
// one.
struct MetaDataKey
{
    SourcePropertyKey key;
    const wchar_t* name;
    LONGLONG factor;
    bool bOfStream;
};

// A duration of 215 from the metadata becomes 215000 ms; the other rows are taken unscaled.
constexpr MetaDataKey kMetaDataKeys[] = {
    {KeyDurationInMs, mdDuration, 1000, false},
    {KeySamplingRate, mdSamplingRate, 1, true},
    {KeyNumberOfChannels, mdNumberOfChannels, 1, true},
    {KeyBitsPerSample, mdSampleSize, 1, true},
};

// The names the data service is asked for. A new row in kMetaDataKeys needs its name inserted here
// too.
HRESULT CreateWantedKeys(CComPtr<IQVCFConstStringList>& pConstStringList)
{
    CComPtr<IQVCFStringList> pStringList;
    QV_RETURN_IF_FAILED(pStringList.CoCreateInstance(__uuidof(QVCFStringList)));
    QV_RETURN_IF_FAILED(pStringList->Insert(-1, CComBSTR(mdDuration)));
    QV_RETURN_IF_FAILED(pStringList->Insert(-1, CComBSTR(mdIsDirectory)));
    QV_RETURN_IF_FAILED(pStringList->Insert(-1, CComBSTR(mdResolution)));
    QV_RETURN_IF_FAILED(pStringList->Insert(-1, CComBSTR(mdSamplingRate)));
    QV_RETURN_IF_FAILED(pStringList->Insert(-1, CComBSTR(mdNumberOfChannels)));
    QV_RETURN_IF_FAILED(pStringList->Insert(-1, CComBSTR(mdSampleSize)));
    QV_RETURN_IF_FAILED(pStringList.QueryInterface(&pConstStringList));
    return S_OK;
}

HRESULT GetEntryMetaData(FileAccess::CDirEntryWrapper* pDirEntryWrapper, CComPtr<IQVDSMetaData>& pMetaData)
{
    CComPtr<IQVCFConstStringList> pConstStringList;
    if (const HRESULT hr = CreateWantedKeys(pConstStringList); FAILED(hr))
        return hr;

    CComVariant v;
    CComPtr<IQVDSGetObjectMetaData2> pGetObjectMetaData2;
    QV_RETURN_IF_FAILED(pDirEntryWrapper->GetAccessor(CComBSTR(QVDS_ACCESSOR_GETOBJECTMETADATA), &v));
    QV_RETURN_IF_FAILED(CopyVariantToComPointer(v, &pGetObjectMetaData2));
    QV_RETURN_IF_NULL(pGetObjectMetaData2);
    QV_RETURN_IF_FAILED(
        pGetObjectMetaData2->GetObjectMetaData(GetMetaDataExtractFromObjectIfOutdated, pConstStringList, &pMetaData));
    // Success of the call alone is not enough, as the caller uses the pointer unchecked.
    QV_RETURN_IF_NULL(pMetaData);
    return S_OK;
}

HRESULT GetEntrySize(FileAccess::CDirEntryWrapper* pDirEntryWrapper, LONGLONG& fileSize)
{
    CComVariant vBasicInfo;
    CComPtr<IQVDSBasicInfo> pBasicInfo;
    QV_RETURN_IF_FAILED(pDirEntryWrapper->GetAccessor(CComBSTR(QVDS_ACCESSOR_BASICINFO), &vBasicInfo));
    QV_RETURN_IF_FAILED(CopyVariantToComPointer(vBasicInfo, &pBasicInfo));
    QV_RETURN_IF_NULL(pBasicInfo);
    QV_RETURN_IF_FAILED(pBasicInfo->GetFileSize(&fileSize));
    return S_OK;
}
} // namespace

HRESULT CSourceProperties::Gather(const std::wstring& localPath, const std::wstring& uri)
{
    const HRESULT hr = localPath.empty() ? GatherFromDataService(uri.c_str()) : GatherFromFile(localPath.c_str());
    // The flag is only ever raised: a later failure does not reopen records, while a failure at
    // first leaves the empty ones open for another try.
    for (SourcePropertyRecord& record : m_records)
        record.bFetched |= SUCCEEDED(hr);
    return hr;
}

HRESULT CSourceProperties::GatherFromFile(const wchar_t* localPath)
{
    std::map<std::wstring, long> mapProps;
    // Marks the properties as missing beforehand, so that what the library does not fill in can be
    // told apart below.
    for (const MetaDataKey& row : kMetaDataKeys)
        mapProps[row.name] = MetaData::kNoValue;

    // Not returned at once, as the size may be readable even where the metadata is not. The size
    // in turn never changes this result.
    const HRESULT hr = QVRuntimeLogger::LogIfFailed(QV_CALL_SITE, MetaData::GetMetaDataPropertyList(localPath, mapProps),
                                                    "call", "MetaData::GetMetaDataPropertyList(m_bstrLocalPath, mapProps)");
    for (const MetaDataKey& row : kMetaDataKeys)
    {
        if (mapProps[row.name] != MetaData::kNoValue)
            Complete(row.key, mapProps[row.name] * row.factor);
    }

    if (!m_records[KeyFinalSize].value)
    {
        const UniqueHandle file(CreateFileW(localPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (LARGE_INTEGER size{}; file && GetFileSizeEx(file.get(), &size))
            SetSizes(size.QuadPart);
    }
    return hr;
}

HRESULT CSourceProperties::GatherFromDataService(const wchar_t* uri)
{
    CComPtr<FileAccess::CDirEntryWrapper> pDirEntryWrapper;
    QV_RETURN_IF_FAILED_AS("call", "FileAccess::CDirEntryWrapper::CreateFromURI(m_bstrUri, &pDirEntryWrapper)",
                           FileAccess::CDirEntryWrapper::CreateFromURI(uri, &pDirEntryWrapper));
    CComPtr<IQVDSMetaData> pMetaData;
    if (const HRESULT hr = GetEntryMetaData(pDirEntryWrapper, pMetaData); FAILED(hr))
        return hr;

    const auto completeFrom = [this](IQVCFPropertyContainer* pContainer, bool bOfStream) {
        const CPropertyContainerAccessor properties(pContainer);
        for (const MetaDataKey& row : kMetaDataKeys)
        {
            // Streams are visited in order and Complete keeps the first find: with 48000 in stream
            // 0 and 44100 in stream 1, the sampling rate stays 48000.
            if (row.bOfStream == bOfStream && properties.HasProperty(row.name))
                Complete(row.key, properties.GetLong(row.name) * row.factor);
        }
    };

    CComPtr<IQVCFPropertyContainer> pPropertyContainer;
    QV_RETURN_IF_FAILED(pMetaData->GetGeneralMetaData(&pPropertyContainer));
    completeFrom(pPropertyContainer, false);

    long nStreamCount = 0;
    QV_RETURN_IF_FAILED(pMetaData->GetStreamCount(&nStreamCount));
    for (long nStreamIndex = 0; nStreamIndex < nStreamCount; ++nStreamIndex)
    {
        CComPtr<IQVCFPropertyContainer> pStreamPropertyContainer;
        QV_RETURN_IF_FAILED(pMetaData->GetStreamMetaData(nStreamIndex, &pStreamPropertyContainer));
        completeFrom(pStreamPropertyContainer, true);
    }

    if (m_records[KeyFinalSize].value)
        return S_OK;
    LONGLONG fileSize = 0;
    const HRESULT hr = GetEntrySize(pDirEntryWrapper, fileSize);
    if (SUCCEEDED(hr))
        SetSizes(fileSize);
    // Here a failed size lookup fails the whole search, unlike on the local route, so it does not
    // count as fetched.
    return hr;
}

void CSourceProperties::Complete(SourcePropertyKey key, LONGLONG value)
{
    if (!m_records[key].value)
        m_records[key].value = value;
}

void CSourceProperties::SetSizes(LONGLONG size)
{
    // Overwrites without a check; the callers make sure that KeyFinalSize has no value yet.
    m_records[KeyFinalSize].value = size;
    m_records[KeyCurrentSize].value = size;
}
