#include "ContentHandlers/File/FileContentHandlerFactories.h"

#include "ContentHandlerBase/FactoryRequests.h"
#include "ContentHandlers/File/QVAudioContentHandler.h"
#include "ContentHandlers/File/QVVideoContentHandler.h"
#include "Foundation/Collections/StringList.h"
#include "Public/Ids/SourceTypes.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

namespace
{
bool IsAudioUri(const wchar_t* pszMediaType)
{
    CMediaTypeDescriptor type;
    return type.Parse(pszMediaType) && MediaType::IsAudio(type) && !MediaType::IsSlideshow(type);
}

bool IsVideoUri(const wchar_t* pszMediaType)
{
    CMediaTypeDescriptor type;
    return type.Parse(pszMediaType) &&
           (MediaType::IsVideo(type) || MediaType::IsImage(type) || MediaType::IsSlideshow(type));
}
} // namespace

bool CQVFileContentHandlerFactory::IsFileOfKind(const wchar_t* pszMediaType, const wchar_t* pszSourceType) const
{
    return m_isOfKind(pszMediaType) && IsEqualString(pszSourceType, QVPC::SourceType::File);
}

bool CQVFileContentHandlerFactory::CanPlay(IQVPCMediaSource* pSource)
{
    const CComQIPtr<IQVPCFileSource> pFileSource(pSource);
    if (!pFileSource)
        return false;

    CComBSTR bstrSourceType;
    CComBSTR bstrUri;
    CComBSTR bstrMediaType;
    CComPtr<IStream> pStream;
    pSource->GetSourceType(&bstrSourceType);
    pFileSource->GetFileUri(&bstrUri);
    pFileSource->GetFileMediaType(&bstrMediaType);
    pFileSource->GetFileStream(&pStream);
    return (pStream || !IsEmptyString(bstrUri)) && IsFileOfKind(bstrMediaType, bstrSourceType);
}

STDMETHODIMP CQVFileContentHandlerFactory::TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType,
                                                                    BSTR bstrSourceType, BSTR bstrOutputType,
                                                                    VARIANT_BOOL* pbCanCreate)
try
{
    QV_TRACE_METHOD(kRequestFormat, MaskUrlCredentials(bstrURI), bstrMediaType, bstrSourceType, bstrOutputType,
                    pbCanCreate);
    QV_PASS_FAILURE(PresetOut(pbCanCreate));

    *pbCanCreate = ToVariantBool(bstrURI && IsFileOfKind(bstrMediaType, bstrSourceType) &&
                                 IsWindowOrSurfaceOutput(bstrOutputType));
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVFileContentHandlerFactory::TestCreateContentHandler2(IQVDSDirectory* pDirectory, BSTR bstrEntryId,
                                                                     BSTR bstrMediaType, BSTR bstrSourceType,
                                                                     BSTR bstrOutputType, VARIANT_BOOL* pbCanCreate)
try
{
    QV_TRACE_METHOD(kRequestFormat, MaskUrlCredentials(bstrEntryId), bstrMediaType, bstrSourceType, bstrOutputType,
                    pbCanCreate);
    QV_PASS_FAILURE(PresetOut(pbCanCreate));
    if (!pDirectory)
        return E_POINTER;

    *pbCanCreate = ToVariantBool(!IsEmptyString(bstrEntryId) && IsFileOfKind(bstrMediaType, bstrSourceType) &&
                                 IsEmptyString(bstrOutputType));
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVFileContentHandlerFactory::GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs)
try
{
    QV_TRACE_METHOD();
    QV_PASS_FAILURE(PresetOut(ppSourceURIs));
    return CreateConstStringList({L"*"}, ppSourceURIs);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVFileContentHandlerFactory::GetAvailableSourceTypesForURI(BSTR bstrURI,
                                                                         IQVCFConstStringList** ppSourceTypes)
try
{
    QV_TRACE_METHOD();
    QV_PASS_FAILURE(PresetOut(ppSourceTypes));
    return bstrURI ? CreateConstStringList({QVPC::SourceType::File}, ppSourceTypes) : E_POINTER;
}
QV_CATCH_RETURN()

CQVAudioContentHandlerFactory::CQVAudioContentHandlerFactory() : CQVFileContentHandlerFactory(IsAudioUri) {}

HRESULT CQVAudioContentHandlerFactory::CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler)
{
    return CreateComObjectAs<CQVAudioContentHandler>(ppHandler);
}

CQVVideoContentHandlerFactory::CQVVideoContentHandlerFactory() : CQVFileContentHandlerFactory(IsVideoUri) {}

HRESULT CQVVideoContentHandlerFactory::CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler)
{
    return CreateComObjectAs<CQVVideoContentHandler>(ppHandler);
}
