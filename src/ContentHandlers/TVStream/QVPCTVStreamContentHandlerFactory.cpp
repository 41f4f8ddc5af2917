/*
 * Tells the host whether a source is a TV stream that can be shown on the wanted output, and
 * creates the handler for it. The test looks at source type and output type alone; URI and media
 * type are only logged. The methods that list sources hand out empty lists.
 */
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandlerFactory.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandler.h"
#include "Foundation/Collections/StringList.h"
#include "Public/Ids/OutputTypes.h"
#include "Public/Ids/SourceTypes.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

namespace
{
HRESULT CreateEmptyList(IQVCFConstStringList** ppList)
{
    // The output is preset first, and a failure there ends the call before a list is made.
    QV_PASS_FAILURE(PresetOut(ppList));
    return CreateConstStringList({}, ppList);
}
} // namespace

STDMETHODIMP CQVPCTVStreamContentHandlerFactory::TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType,
                                                                          BSTR bstrSourceType, BSTR bstrOutputType,
                                                                          VARIANT_BOOL* pbCanCreate)
{
    QV_TRACE_METHOD();
    // A stream address can carry a user name and password, so the URI is logged only through
    // MaskUrlCredentials.
    QV_LOG_INFO(L"%s , %s , %s, %s", MaskUrlCredentials(bstrURI), bstrMediaType, bstrSourceType, bstrOutputType);
    QV_RETURN_IF_NULL_OUT(pbCanCreate);

    // An empty output type means no special wish: TVStreamAlias with an empty one is accepted,
    // while TVStream with an unknown one is not. A refusal is an answer and no error, so it also
    // returns S_OK.
    const bool bTVStream = IsEqualString(bstrSourceType, QVPC::SourceType::TVStream) ||
                           IsEqualString(bstrSourceType, QVPC::SourceType::TVStreamAlias);
    const bool bOutputOffered =
        IsEmptyString(bstrOutputType) || IsEqualString(bstrOutputType, QVPC::OutputType::SurfaceAllocatorVMR9);
    *pbCanCreate = ToVariantBool(bTVStream && bOutputOffered);
    return S_OK;
}

STDMETHODIMP CQVPCTVStreamContentHandlerFactory::GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs)
{
    return CreateEmptyList(ppSourceURIs);
}

STDMETHODIMP CQVPCTVStreamContentHandlerFactory::GetAvailableSourceTypesForURI(BSTR,
                                                                               IQVCFConstStringList** ppSourceTypes)
{
    return CreateEmptyList(ppSourceTypes);
}

bool CQVPCTVStreamContentHandlerFactory::CanPlay(IQVPCMediaSource* pSource)
{
    // A source whose type cannot be read counts as not playable.
    CComBSTR bstrSourceType;
    return SUCCEEDED(pSource->GetSourceType(&bstrSourceType)) &&
           IsEqualString(bstrSourceType, QVPC::SourceType::TVStream);
}

HRESULT CQVPCTVStreamContentHandlerFactory::CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler)
{
    return CreateComObjectAs<CQVPCTVStreamContentHandler>(ppHandler);
}
