// The methods of the string-based playback object that walk its factories.

#include "Main/Playback/QVPCMediaPlayback.h"

#include "Foundation/Collections/StringList.h"
#include "Main/Playback/MediaTypeLookup.h"
#include "Media/CreateFilled.h"
#include "Media/EntryMediaType.h"
#include "Media/QVPCGenericSource.h"
#include "Media/QVPCMediaTarget.h"
#include "Public/Ids/SourceTypes.h"
#include "RuntimeLogger/StringManager.h"

namespace
{
CMediaTypeDescriptor ParseMediaType(BSTR bstrMediaType)
{
    CMediaTypeDescriptor descriptor;
    descriptor.Parse(CComUtils::NullToEmpty(bstrMediaType));
    return descriptor;
}

CComBSTR FoundOrGiven(CComBSTR found, BSTR given)
{
    CComBSTR mediaType = found ? std::move(found) : CComBSTR(BstrView(given));
    QV_LOG_INFO(L"Using Mediatype %s", mediaType);
    return mediaType;
}
} // namespace

STDMETHODIMP CQVPCMediaPlayback::TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType, BSTR bstrSourceType,
                                                          BSTR bstrOutputType, VARIANT_BOOL* pbCanCreate)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"TestCreateContentHandler ( %s , %s , %s, %s )", MaskUrlCredentials(bstrURI), bstrMediaType,
                bstrSourceType, bstrOutputType);
    QV_LOG_OUT_PARAMETER(pbCanCreate);
    QV_RETURN_IF_NULL_OUT(pbCanCreate);
    *pbCanCreate = VARIANT_FALSE;

    const bool bLookUp = IsEqualString(bstrSourceType, QVPC::SourceType::File) &&
                         !MediaSource::HasKnownContainer(ParseMediaType(bstrMediaType));
    const CComBSTR strMediaType = FoundOrGiven(bLookUp ? LookUpMediaTypeOfUri(bstrURI) : CComBSTR(), bstrMediaType);

    // A failed call is logged as it is spelled, so each stays on one line.
    // clang-format off
    for (const auto& pContentHandlerFactory : m_factories.InOrder())
    {
        QV_RETURN_IF_FAILED(pContentHandlerFactory->TestCreateContentHandler(bstrURI, strMediaType, bstrSourceType, bstrOutputType, pbCanCreate));
        if (*pbCanCreate)
            break;
    }
    // clang-format on
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::TestCreateContentHandler2(IQVDSDirectory* pDirectory, BSTR bstrEntryId,
                                                           BSTR bstrMediaType, BSTR bstrSourceType,
                                                           BSTR bstrOutputType, VARIANT_BOOL* pbCanCreate)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"TestCreateContentHandler2 (<pDirectory>, %s , %s , %s, %s )", MaskUrlCredentials(bstrEntryId),
                bstrMediaType, bstrSourceType, bstrOutputType);
    QV_LOG_OUT_PARAMETER(pbCanCreate);
    QV_RETURN_IF_NULL_OUT(pbCanCreate);
    *pbCanCreate = VARIANT_FALSE;

    const bool bHasEntry = pDirectory && !IsEmptyString(bstrEntryId);
    const bool bLookUp =
        bHasEntry && IsEqualString(bstrSourceType, QVPC::SourceType::File) &&
        (IsEmptyString(bstrMediaType) || MediaSource::HasUnknownContainer(ParseMediaType(bstrMediaType)));
    const CComBSTR strMediaType =
        FoundOrGiven(bLookUp ? LookUpMediaTypeOfEntry(pDirectory, bstrEntryId) : CComBSTR(), bstrMediaType);

    // For the factories that know nothing of directories.
    const CComBSTR bstrURI = bHasEntry ? LookUpUriOfEntry(pDirectory, bstrEntryId) : CComBSTR();

    // A failed call is logged as it is spelled, so each stays on one line.
    // clang-format off
    for (const auto& pContentHandlerFactory : m_factories.InOrder())
    {
        if (const CComQIPtr<IQVPCContentHandlerFactory2> pContentHandlerFactory2 = pContentHandlerFactory)
            QV_RETURN_IF_FAILED(pContentHandlerFactory2->TestCreateContentHandler2(pDirectory, bstrEntryId, strMediaType, bstrSourceType, bstrOutputType, pbCanCreate));
        else
            QV_RETURN_IF_FAILED(pContentHandlerFactory->TestCreateContentHandler(bstrURI, strMediaType, bstrSourceType, bstrOutputType, pbCanCreate));
        if (*pbCanCreate)
            break;
    }
    // clang-format on
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::CreateContentHandler(BSTR bstrURI, BSTR bstrMediaType, BSTR bstrSourceType,
                                                      BSTR bstrOutputType)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"CreateContentHandler (%s , %s , %s, %s)", MaskUrlCredentials(bstrURI), bstrMediaType, bstrSourceType,
                bstrOutputType);

    const auto fillSource = [&](CQVPCGenericSource& source) {
        return IsEqualString(bstrSourceType, QVPC::SourceType::TVStream)
                   ? source.SetSourceType(bstrSourceType)
                   : source.InitializeFromUri(bstrURI, bstrSourceType);
    };
    return CreateHandlerFor(fillSource, bstrOutputType);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::CreateContentHandler2(IQVDSDirectory* pDirectory, BSTR bstrEntryId,
                                                       BSTR bstrMediaType, BSTR bstrSourceType, BSTR bstrOutputType)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"CreateContentHandler2 (<pDirectory>, %s , %s , %s, %s)", MaskUrlCredentials(bstrEntryId),
                bstrMediaType, bstrSourceType, bstrOutputType);

    return CreateHandlerFor(
        [&](CQVPCGenericSource& source) { return source.InitializeFromEntry(pDirectory, bstrEntryId, bstrSourceType); },
        bstrOutputType);
}
QV_CATCH_RETURN()

HRESULT CQVPCMediaPlayback::CreateHandlerFor(const std::function<HRESULT(CQVPCGenericSource&)>& fillSource,
                                             BSTR bstrOutputType)
{
    CComPtr<IQVPCMediaSource> pMediaSource;
    CComPtr<IQVPCMediaTarget> pMediaTarget;
    HRESULT hr = CreateFilled<CQVPCGenericSource>(&pMediaSource, fillSource);
    if (SUCCEEDED(hr))
        hr = CreateFilled<CQVPCMediaTarget>(&pMediaTarget,
                                            [&](auto& target) { return target.SetTargetType(bstrOutputType); });

    // The factories are asked even without source or target, so that a request which nobody takes is always E_FAIL.
    const auto pContentHandler = ChooseContentHandler(m_factories, pMediaSource, pMediaTarget);
    QV_RETURN_IF_FALSE(pContentHandler, E_FAIL);
    if (FAILED(hr))
        return hr;

    hr = QV_LOG_IF_FAILED(pContentHandler->InitializeContentHandler(pMediaSource, pMediaTarget));
    if (FAILED(hr))
        return hr;
    InstallHandler(pContentHandler);
    UpdateSettings();
    return hr;
}

STDMETHODIMP CQVPCMediaPlayback::HasContentHandler(VARIANT_BOOL* pbHasContentHandler)
{
    QV_TRACE_METHOD();
    return HasHandler(pbHasContentHandler);
}

STDMETHODIMP CQVPCMediaPlayback::RemoveContentHandler()
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    return RemoveHandler();
}

STDMETHODIMP CQVPCMediaPlayback::GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    if (!ppSourceURIs)
        return E_POINTER;
    *ppSourceURIs = nullptr;
    return CollectFromFactories([](auto& factory, auto ppList) { return factory.GetAvailableSourceURIs(ppList); },
                                ppSourceURIs);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaPlayback::GetAvailableSourceTypesForURI(BSTR bstrURI, IQVCFConstStringList** ppSourceTypes)
try
{
    QV_TRACE_METHOD();
    QV_PROFILE_METHOD();
    if (ppSourceTypes)
        *ppSourceTypes = nullptr;
    if (!ppSourceTypes || !bstrURI)
        return E_POINTER;
    return CollectFromFactories(
        [&](auto& factory, auto ppList) { return factory.GetAvailableSourceTypesForURI(bstrURI, ppList); },
        ppSourceTypes);
}
QV_CATCH_RETURN()

HRESULT CQVPCMediaPlayback::CollectFromFactories(const ListRequest& request, IQVCFConstStringList** ppList) const
{
    CComPtr<IQVCFStringList> pCollected;
    QV_RETURN_IF_FAILED(pCollected.CoCreateInstance(CLSID_QVCFStringList));

    for (const auto& pFactory : m_factories.InOrder())
    {
        CComPtr<IQVCFConstStringList> pList;
        std::vector<std::wstring> items;
        QV_RETURN_IF_FAILED(request(*pFactory, &pList));
        QV_RETURN_IF_FAILED(ReadStringList(pList, items));
        for (const std::wstring& item : items)
        {
            QV_LOG_TRACE(L"Available Source Uri: %s", MaskUrlCredentials(item));
            QV_RETURN_IF_FAILED(pCollected->Add(CComBSTR(item)));
        }
    }
    return pCollected->GetConstAccessor(ppList);
}
