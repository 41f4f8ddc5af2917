/*
 * Decides which requests a disc handler takes, by comparing them with the family that the derived
 * factory passes in. CanPlay examines a media source object, while TestCreateContentHandler judges
 * only the strings of a request. The two listing methods tell a host which URLs and source types
 * to offer. The family is const, so the answers depend on the arguments alone.
 */
#include "ContentHandlers/Disc/DiscContentHandlerFactory.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "ContentHandlers/Disc/DiscSource.h"
#include "Foundation/Collections/StringList.h"
#include "Foundation/Uri/QVFUri.h"
#include "Media/MediaSourceHelpers.h"
#include "Public/Ids/OutputTypes.h"
#include "RuntimeLogger/StringManager.h"

#include <algorithm>

namespace
{
bool IsFileUrl(const wchar_t* pszUri)
{
    const std::unique_ptr<CQVFUri> pUri = CreateUri(pszUri);
    return pUri && pUri->m_bIsFile;
}
} // namespace

bool CDiscContentHandlerFactory::CanPlay(IQVPCMediaSource* pSource)
{
    LONG lDiscType = QVPC_DISC_UNKNOWN;
    // The order matters: the disc type is asked only of a directory source, and a failed query
    // ends the test before the list is searched.
    return MediaSource::IsDirectorySource(pSource) >= 0 && SUCCEEDED(DiscSource::GetDiscType(pSource, lDiscType)) &&
           std::ranges::count(m_family.discTypes, lDiscType);
}

bool CDiscContentHandlerFactory::TakesSourceType(std::wstring_view sourceType) const
{
    // Unlisted source types are accepted here, though GetAvailableSourceTypesForURI does not name
    // them.
    return std::ranges::count(m_family.sourceTypes, sourceType) ||
           std::ranges::count(m_family.unlistedSourceTypes, sourceType);
}

bool CDiscContentHandlerFactory::TakesOutputType(const wchar_t* pszOutputType) const
{
    return IsEmptyString(pszOutputType) ||
           (m_family.bTakesSurfaceAllocator && IsEqualString(pszOutputType, QVPC::OutputType::SurfaceAllocatorVMR9));
}

STDMETHODIMP CDiscContentHandlerFactory::TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType,
                                                                  BSTR bstrSourceType, BSTR bstrOutputType,
                                                                  VARIANT_BOOL* pbCanCreate)
try
{
    // A null URI passes, but a given one must be a file URL. A null source type is compared as an
    // empty string, so it passes only if the family contains an empty entry.
    QV_PASS_FAILURE(PresetOut(pbCanCreate));
    *pbCanCreate = ToVariantBool((!bstrURI || IsFileUrl(bstrURI)) &&
                                 TakesSourceType(CComUtils::NullToEmpty(bstrSourceType)) &&
                                 (m_family.bTakesMediaType || IsEmptyString(bstrMediaType)) &&
                                 TakesOutputType(bstrOutputType));
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CDiscContentHandlerFactory::GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs)
try
{
    return CreateConstStringList({L"file://*"}, ppSourceURIs);
}
QV_CATCH_RETURN()

STDMETHODIMP CDiscContentHandlerFactory::GetAvailableSourceTypesForURI(BSTR bstrURI,
                                                                       IQVCFConstStringList** ppSourceTypes)
try
{
    QV_PASS_FAILURE(PresetOut(ppSourceTypes));
    if (!bstrURI)
        return E_POINTER;
    // A URL of another kind gets an empty list and no error.
    return CreateConstStringList(IsFileUrl(bstrURI) ? m_family.sourceTypes : std::vector<std::wstring>(),
                                 ppSourceTypes);
}
QV_CATCH_RETURN()
