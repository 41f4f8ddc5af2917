/*
 * Creates media sources of one class, CQVPCGenericSource, that differ only in how they are filled.
 * A method hands CreateFilled its out parameter and a small function; that function calls the
 * source's setters, and its HRESULT tells whether the filling worked.
 */
#include "Media/QVPCMediaSourceFactory.h"

#include "Media/CreateFilled.h"
#include "Media/QVPCGenericSource.h"
#include "Public/Ids/SourceTypes.h"

// The source's setters refuse null and empty arguments.

STDMETHODIMP CQVPCMediaSourceFactory::CreateFileSource(BSTR bstrUri, IQVPCMediaSource** ppSource)
{
    return CreateFilled<CQVPCGenericSource>(ppSource, [&](auto& source) { return source.SetFileUri(bstrUri); });
}

STDMETHODIMP CQVPCMediaSourceFactory::CreateStreamSource(IStream* pStream, IQVPCMediaSource** ppSource)
{
    return CreateFilled<CQVPCGenericSource>(ppSource, [&](auto& source) { return source.SetFileStream(pStream); });
}

// Settles the source's kind during creation, as InitializeFromDirectoryEntry opens the entry and
// ends in Decide.
STDMETHODIMP CQVPCMediaSourceFactory::CreateEntrySource(IQVDSDirectory* pDirectory, BSTR bstrEntryId,
                                                        IQVPCMediaSource** ppSource)
{
    return CreateFilled<CQVPCGenericSource>(
        ppSource, [&](auto& source) { return source.InitializeFromDirectoryEntry(pDirectory, bstrEntryId); });
}

// Needs no address: CheckSourceType looks for this type before it looks at a URI.
STDMETHODIMP CQVPCMediaSourceFactory::CreateTVStreamSource(IQVPCMediaSource** ppSource)
{
    return CreateFilled<CQVPCGenericSource>(
        ppSource, [](auto& source) { return source.SetSourceType(CComBSTR(QVPC::SourceType::TVStream)); });
}

STDMETHODIMP CQVPCMediaSourceFactory::CreateDiscSource(BSTR bstrUri, VARIANT varFormatDetector,
                                                       IQVPCMediaSource** ppSource)
{
    return CreateFilled<CQVPCGenericSource>(ppSource, [&](auto& source) {
        // A detector without an object ends the filling with E_POINTER before the URI is set.
        const HRESULT hr = varFormatDetector.punkVal ? source.SetDiscUri(bstrUri) : E_POINTER;
        return FAILED(hr) ? hr : source.SetDiscFormatDetector(varFormatDetector);
    });
}

STDMETHODIMP CQVPCMediaSourceFactory::CreateEmptySource(IQVPCMediaSource** ppSource)
{
    // No setter runs; until something is set, the source has no URI, stream or timeline to be
    // recognised by.
    return CreateFilled<CQVPCGenericSource>(ppSource, [](auto&) { return S_OK; });
}

STDMETHODIMP CQVPCMediaSourceFactory::CreateTimelineSource(VARIANT varTimeline, IQVPCMediaSource** ppSource)
{
    return CreateFilled<CQVPCGenericSource>(ppSource, [&](auto& source) { return source.SetTimeline(varTimeline); });
}
