/*
 * Decides whether a request is for a timeline, and creates the handler for it. Requests come in
 * two forms: live source and target objects, where CanPlay looks into the source, and plain
 * strings, where the source type, output type and URI or entry id are compared without opening
 * anything. Both forms share the test for a project file's name.
 */
#include "ContentHandlers/Timeline/QVPCTimelineContentHandlerFactory.h"

#include "ContentHandlerBase/FactoryRequests.h"
#include "ContentHandlerBase/Selection/Results.h"
#include "ContentHandlers/Timeline/QVPCTimelineContentHandler.h"
#include "ContentHandlers/Timeline/TimelineSource.h"
#include "Foundation/Collections/StringList.h"
#include "Public/Ids/SourceTypes.h"
#include "RuntimeLogger/Log.h"

namespace
{
// The URI or entry id is left to the callers, since each of them has its own rule for it.
bool IsTimelineRequest(const wchar_t* pszSourceType, const wchar_t* pszOutputType)
{
    return IsEqualString(pszSourceType, QVPC::SourceType::Timeline) && IsWindowOrSurfaceOutput(pszOutputType);
}
} // namespace

bool CQVPCTimelineContentHandlerFactory::CanPlay(IQVPCMediaSource* pSource)
{
    CComBSTR bstrSourceType;
    if (FAILED(pSource->GetSourceType(&bstrSourceType)))
        return false;
    // A source of the timeline type is judged by its object alone; the file test below is for the
    // file type.
    if (bstrSourceType == QVPC::SourceType::Timeline)
        return GetTimelineObject(pSource) != nullptr;

    // Null when the source has no such interface, so pFileSource has to be tested before
    // GetFileUri in the chain below. A file source naming cut.XML is accepted, one naming cut.avi
    // is not.
    const CComQIPtr<IQVPCFileSource> pFileSource(pSource);
    CComBSTR bstrUri;
    return bstrSourceType == QVPC::SourceType::File && pFileSource && SUCCEEDED(pFileSource->GetFileUri(&bstrUri)) &&
           IsTimelineXmlUri(bstrUri);
}

// A target that cannot tell its type gets no handler.
STDMETHODIMP CQVPCTimelineContentHandlerFactory::CreateContentHandler(IQVPCMediaSource* pSource,
                                                                      IQVPCMediaTarget* pTarget,
                                                                      IQVPCAdvancedContentHandler** ppHandler)
{
    QV_PASS_FAILURE(PresetOut(ppHandler));
    // The type's text is not used; what counts is that the target can give one. With a null source
    // or target the question is skipped and the base class decides.
    if (CComBSTR bstrTargetType; pSource && pTarget)
        QV_RETURN_IF_FAILED(pTarget->GetTargetType(&bstrTargetType));
    return CContentHandlerFactoryBase::CreateContentHandler(pSource, pTarget, ppHandler);
}

HRESULT CQVPCTimelineContentHandlerFactory::CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler)
{
    return CreateComObjectAs<CQVPCTimelineContentHandler>(ppHandler);
}

STDMETHODIMP CQVPCTimelineContentHandlerFactory::TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType,
                                                                          BSTR bstrSourceType, BSTR bstrOutputType,
                                                                          VARIANT_BOOL* pbCanCreate)
try
{
    // A URI can carry a user name and password, so it is masked before it reaches the log.
    QV_TRACE_METHOD(kRequestFormat, MaskUrlCredentials(bstrURI), bstrMediaType, bstrSourceType, bstrOutputType,
                    pbCanCreate);
    // A null URI gives the answer "no" here, not an error.
    return PresetOut(pbCanCreate,
                     ToVariantBool(IsTimelineXmlUri(bstrURI) && IsTimelineRequest(bstrSourceType, bstrOutputType)));
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCTimelineContentHandlerFactory::TestCreateContentHandler2(IQVDSDirectory* pDirectory, BSTR bstrEntryId,
                                                                           BSTR bstrMediaType, BSTR bstrSourceType,
                                                                           BSTR bstrOutputType,
                                                                           VARIANT_BOOL* pbCanCreate)
{
    QV_TRACE_METHOD(kRequestFormat, MaskUrlCredentials(bstrEntryId), bstrMediaType, bstrSourceType, bstrOutputType,
                    pbCanCreate);
    // The write through pbCanCreate further down relies on this call to turn a null pointer away.
    QV_PASS_FAILURE(PresetOut(pbCanCreate));
    // The directory has to be there, but it is not asked about the entry. Any entry id that is not
    // empty passes, whatever its extension.
    if (!pDirectory)
        return E_POINTER;

    *pbCanCreate = ToVariantBool(!IsEmptyString(bstrEntryId) && IsTimelineRequest(bstrSourceType, bstrOutputType));
    return S_OK;
}

STDMETHODIMP CQVPCTimelineContentHandlerFactory::GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs)
try
{
    QV_TRACE_METHOD();
    QV_PASS_FAILURE(PresetOut(ppSourceURIs));
    // A wildcard stands in for a list of URIs; GetAvailableSourceTypesForURI gives the answer for
    // a particular one.
    return CreateConstStringList({L"*"}, ppSourceURIs);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCTimelineContentHandlerFactory::GetAvailableSourceTypesForURI(BSTR bstrURI,
                                                                               IQVCFConstStringList** ppSourceTypes)
try
{
    QV_TRACE_METHOD();
    QV_PASS_FAILURE(PresetOut(ppSourceTypes));
    // Unlike in TestCreateContentHandler, a null URI is an error.
    if (!bstrURI)
        return E_POINTER;

    // A URI that is no project file succeeds with an empty list: cut.xml gives one type, cut.avi
    // gives none.
    std::vector<std::wstring> sourceTypes;
    if (IsTimelineXmlUri(bstrURI))
        sourceTypes.push_back(QVPC::SourceType::Timeline);
    return CreateConstStringList(sourceTypes, ppSourceTypes);
}
QV_CATCH_RETURN()
