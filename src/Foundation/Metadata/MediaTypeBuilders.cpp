/*
 * Builds media-type descriptors along two routes. A stream goes through the extractor into a new
 * metadata object, whose general and per-stream properties become a container name and stream
 * texts that CMediaTypeDescriptor::Ordered sorts. A URI gives an accessor, whose finished text is
 * parsed as it stands. No error codes come out, so a caller has to look at the descriptor itself.
 */
#include "Foundation/Metadata/MediaTypeBuilders.h"

#include "Foundation/Collections/StringList.h"
#include "Foundation/FileAccess/VariantInterface.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Outside/Ids/DataService.h"

namespace
{

// Just a missing property becomes UNKNOWN. One that is present but cannot be read as a string
// gives an empty text.
std::wstring NameOrUnknown(IQVCFPropertyContainer* pProperties, const wchar_t* key)
{
    const CPropertyContainerAccessor properties(pProperties);
    return properties.HasProperty(key) ? properties.GetString(key) : MediaType::kUnknown;
}

// When one stream cannot be read none can be put in its place, so all the texts are empty.
std::vector<std::wstring> ReadStreamTexts(IQVDSMetaData* pMetaData)
{
    long lCount = 0;
    if (FAILED(pMetaData->GetStreamCount(&lCount)))
        return {};

    std::vector<std::wstring> streams;
    for (long lIndex = 0; lIndex < lCount; ++lIndex)
    {
        CComPtr<IQVCFPropertyContainer> pStream;
        // With three streams and a failure at index 1, the result is three empty strings: the text
        // already read is given up, but the stream count stays right.
        if (FAILED(pMetaData->GetStreamMetaData(lIndex, &pStream)))
            return std::vector<std::wstring>(lCount);
        streams.push_back(NameOrUnknown(pStream, mdStreamType) + L'.' + NameOrUnknown(pStream, mdStreamFormat));
    }
    return streams;
}

} // namespace

CMediaTypeDescriptor BuildMediaTypeFromMetaData(IQVDSMetaData* pMetaData)
{
    CComPtr<IQVCFPropertyContainer> pGeneral;
    if (!pMetaData || FAILED(pMetaData->GetGeneralMetaData(&pGeneral)))
        return {};
    return CMediaTypeDescriptor::Ordered(NameOrUnknown(pGeneral, mdContainerFormat), ReadStreamTexts(pMetaData));
}

CMediaTypeDescriptor CreateMediaTypeFromStream(IStream* pStream)
{
    CComPtr<IQVCFStringList> pWanted;
    // These are the keys that BuildMediaTypeFromMetaData reads later. A key that is read there has
    // to be asked for here as well.
    if (!pStream || FAILED(CreateStringList({mdContainerFormat, mdStreamFormat, mdStreamType}, &pWanted)))
        return {};

    CComPtr<IMetaDataObjectFactory> pFactory;
    CComPtr<IQVDSMetaData> pMetaData;
    if (FAILED(pFactory.CoCreateInstance(CLSID_MetaDataObjectFactory)) ||
        FAILED(pFactory->CreateMetaDataObject(&pMetaData)))
        return {};

    CComPtr<IMetaDataExtractor> pExtractor;
    if (FAILED(pExtractor.CoCreateInstance(CLSID_MetaDataExtractor)) ||
        FAILED(pExtractor->ExtractFromStream(pWanted, pStream, pMetaData)))
        return {};
    return BuildMediaTypeFromMetaData(pMetaData);
}

CMediaTypeDescriptor GetObjectMediaTypeFromUri(const wchar_t* uri)
{
    CComPtr<IQVDSUriAccessFactory> pFactory;
    CComVariant accessor;
    if (!uri || FAILED(pFactory.CoCreateInstance(CLSID_QVDSUriAccessFactory)) ||
        FAILED(pFactory->OpenUriAs(CComBSTR(uri), CComBSTR(QVDS_ACCESSOR_GETOBJECTMEDIATYPE), &accessor)))
        return {};
    return GetMediaTypeFromAccessor(accessor, GetMediaTypeByUri);
}

CMediaTypeDescriptor GetMediaTypeFromAccessor(const VARIANT& accessor, DWORD flags)
{
    CComPtr<IQVDSGetObjectMediaType> pAccessor;
    CComBSTR bstrText;
    CMediaTypeDescriptor type;
    // The descriptor stays empty if the VARIANT holds no object, the call fails or Parse refuses
    // the text.
    if (SUCCEEDED(CopyVariantToComPointer(accessor, &pAccessor)) &&
        SUCCEEDED(pAccessor->GetObjectMediaType(flags, &bstrText)))
        type.Parse(bstrText);
    return type;
}
