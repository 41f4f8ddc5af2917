/*
 * Finds the source filter that can open the given stream or URI, by running one table of
 * candidates through a scan. AddSourceFilterToGraph first settles the media type and the location,
 * since Windows Media content may need another name to load by. CSourceScan then gives the scan
 * its three steps: whether a row suits the location, how its filter joins the graph, and how the
 * media is opened in it. The scan only borrows the stream, media type and location, so these must
 * live until it has run.
 */
#include "Helper/Sources/SourceChoice.h"

#include "Foundation/Streams/StreamForUri.h"
#include "Foundation/Threads/WindowsVersion.h"
#include "Helper/Graph/CustomFilters.h"
#include "Helper/Graph/Filters.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/HelperCommon.h"
#include "Helper/Sources/CandidateScan.h"
#include "Helper/Sources/SourceLocation.h"
#include "Helper/Sources/SplitterChoice.h"
#include "Helper/Sources/WindowsMediaUri.h"
#include "Outside/SourceFilterClasses.h"
#include "Outside/SourceFilters.h"
#include "Platform/Filters/MediaType.h"
#include "RuntimeLogger/StringManager.h"

namespace DirectShowHelper
{
namespace
{
// Each name serves at least two rows of the table, one keyed by a container text and one by a MIME
// type.
constexpr wchar_t kSeamlessAudioSource[] = L"Zolt Seamless Audio Source";
constexpr wchar_t kTiVoSource[] = L"TiVo Source";
constexpr wchar_t kStreamBufferSource[] = L"Stream Buffer Source Filter";
constexpr wchar_t kMultipleAudioSource[] = L"Zolt Multiple Audio Source";
constexpr wchar_t kAudioCDFilter[] = L"Zolt Audio CD Filter";

// clang-format off
constexpr FilterCandidate kSourceCandidates[] = {
    {.friendlyName = L"Zolt File Source (Async.)", .pClsid = &CLSID_KyAsyncFileSource, .followUp = AddSplitter,
     .followUpDecides = true, .priority = 2.0, .opensStream = true, .localFileOnly = false},
    {.formatKey = L"CONTAINER.QOMB", .friendlyName = kSeamlessAudioSource, .pClsid = &CLSID_KySeamlessAudioSource,
     .priority = 1.0},
    {.formatKey = L"audio/x-qomb", .friendlyName = kSeamlessAudioSource, .pClsid = &CLSID_KySeamlessAudioSource,
     .priority = 1.0, .continueAfterFailure = false},
    {.friendlyName = L"Zolt Photo Source", .pClsid = &CLSID_KyPhotoSource, .priority = 1.0, .opensStream = true,
     .localFileOnly = false},
    {.formatKey = L"CONTAINER.TIVO", .friendlyName = kTiVoSource, .pClsid = &CLSID_TiVoSource,
     .followUp = AddSplitter, .followUpDecides = true, .priority = 1.0},
    {.formatKey = L"video/x-tivo", .friendlyName = kTiVoSource, .pClsid = &CLSID_TiVoSource,
     .followUp = AddSplitter, .followUpDecides = true, .priority = 1.0, .continueAfterFailure = false},
    {.formatKey = L"CONTAINER.DVR_MS", .friendlyName = kStreamBufferSource, .pClsid = &CLSID_StreamBufferSource,
     .priority = 2.0, .continueAfterFailure = false},
    {.formatKey = L"video/x-ms-dvr", .friendlyName = kStreamBufferSource, .pClsid = &CLSID_StreamBufferSource,
     .priority = 2.0, .continueAfterFailure = false},
    {.friendlyName = L"WM ASF Reader", .pClsid = &CLSID_WMAsfReader, .priority = 1.0, .localFileOnly = false},
    {.formatKey = L"CONTAINER.LPCM", .friendlyName = kMultipleAudioSource, .create = AddMultipleAudioSource,
     .priority = 1.0, .opensStream = true, .localFileOnly = false},
    {.formatKey = L"audio/l16", .friendlyName = kMultipleAudioSource, .create = AddMultipleAudioSource,
     .priority = 1.0, .opensStream = true, .localFileOnly = false},
    {.formatKey = L"CONTAINER.CDDA", .friendlyName = kAudioCDFilter, .pClsid = &CLSID_KyAudioCDFilter,
     .priority = 1.0},
    {.formatKey = L"audio/cdda", .friendlyName = kAudioCDFilter, .pClsid = &CLSID_KyAudioCDFilter, .priority = 1.0,
     .continueAfterFailure = false},

    // The rows that need Windows 7 stand last.
    {.formatKey = L"CONTAINER.WTV", .friendlyName = kStreamBufferSource, .pClsid = &CLSID_StreamBufferSource,
     .priority = 2.0, .continueAfterFailure = false},
    {.formatKey = L"video/wtv", .friendlyName = kStreamBufferSource, .pClsid = &CLSID_StreamBufferSource,
     .priority = 2.0, .continueAfterFailure = false},
};
// clang-format on

std::span<const FilterCandidate> SourceCandidatesOfThisSystem()
{
    // Must equal the number of rows at the end of the table that need Windows 7. With 15 rows, a
    // system before it gets the first 13, and both WTV rows drop out. A row added behind them
    // would drop out in place of one of them unless this count grows too.
    constexpr size_t kWindows7Rows = 2;
    return std::span(kSourceCandidates).first(std::size(kSourceCandidates) - (IsWindows7(false) ? 0 : kWindows7Rows));
}

class CSourceScan final : public CCandidateScan
{
public:
    CSourceScan(IGraphBuilder* pGraph, const CMediaTypeText& mediaType, IFilterConfigurationCallback* pCallback,
                IStream* pStream, const SourceLocation& location)
        : CCandidateScan(pGraph, mediaType, pCallback), m_pStream(pStream), m_location(location)
    {
    }

private:
    // Refuses a row before its filter is created, judging by the location and the kind of input
    // alone.
    bool IsEligible(const FilterCandidate& candidate) const override
    {
        // The photo row has no format key and so would match any media type; this test keeps it to
        // images.
        if (*candidate.pClsid == CLSID_KyPhotoSource && !m_mediaType.IsImage())
            return false;
        // A URI decides alone, even when a stream is given too. A local file suits every row that
        // gets this far, while a remote URI, or a text that could not be parsed as one, is left to
        // rows whose localFileOnly is false.
        if (m_location.hasUri)
            return m_location.isLocalFile || !candidate.localFileOnly;
        // With a stream alone there is no path to load, so the filter must be able to take the
        // stream.
        return m_pStream && candidate.opensStream;
    }

    HRESULT AddToGraph(const FilterCandidate& candidate, IBaseFilter** ppFilter) override
    {
        QV_LOG_INFO(L"Trying source filter: %s", candidate.friendlyName);
        // A row with its own create function does not go through its class identifier.
        if (candidate.create)
            return candidate.create(m_pGraph, ppFilter);

        QV_PROFILE_SCOPE(L"Adding Source Filter");
        return AddFilterByCLSID(m_pGraph, *candidate.pClsid, candidate.friendlyName, ppFilter);
    }

    HRESULT AttachInput(const FilterCandidate& candidate, IBaseFilter* pFilter) override
    {
        // Without a media type the filter finds it out itself.
        AM_MEDIA_TYPE* pMediaType = nullptr;
        // The result is not checked: a text without a stream type leaves the pointer null, and the
        // filter is then opened without one.
        GetAMMediaTypeFromMediaType(m_mediaType.Normalized(), &pMediaType);
        const ScopeExit freeMediaType([&] { DeleteMediaType(pMediaType); });

        // The stream is preferred when there is one and the filter can take it. Given both a
        // stream and a URI, a row without opensStream still loads the path.
        RETURN_IF_FAILED(m_pStream && candidate.opensStream ? OpenStream(pFilter, m_pStream, pMediaType)
                                                            : OpenUri(pFilter, m_location.path, pMediaType));

        // Some readers load any file, and show that they cannot read it only by offering no stream.
        CComPtr<IPin> pFirstOutput;
        // Only the result counts; the pin is released on return.
        return QV_LOG_IF_FAILED(GetPinByNumber(pFilter, PINDIR_OUTPUT, 0, &pFirstOutput));
    }

    // Hands the stream to the filter through its own interface, which takes the place of
    // IFileSourceFilter here.
    HRESULT OpenStream(const CComPtr<IBaseFilter>& pSplitter, IStream* pStream, const AM_MEDIA_TYPE* pMediaType) const
    {
        QV_PROFILE_SCOPE(L"Opening Source Stream");
        CComPtr<IZoltIStreamFileSource> pZoltIStreamFileSource;
        QV_RETURN_IF_FAILED(pSplitter.QueryInterface(&pZoltIStreamFileSource));
        // The stream may stand anywhere by now: an earlier candidate or the search for Windows
        // Media timing may have read from it.
        pStream->Seek({}, STREAM_SEEK_SET, nullptr);

        // A stream given without a URI has an empty path, and nothing is known of where it comes
        // from, so the flag is left alone.
        if (!m_location.path.empty() && IsOnNetwork(m_location.path))
        {
            CComPtr<IZoltIStreamFileSourceFlag> pZoltIStreamFileSourceFlag;
            // For a network path this interface is required: a filter without it fails here,
            // before the stream is opened.
            QV_RETURN_IF_FAILED(pSplitter.QueryInterface(&pZoltIStreamFileSourceFlag));
            pZoltIStreamFileSourceFlag->SetFlag(1, 0);
        }
        return QV_LOG_IF_FAILED_AS("call", "pZoltIStreamFileSource->OpenStream(pStream,pMediaType)",
                                   pZoltIStreamFileSource->OpenStream(pStream, pMediaType));
    }

    // Loads by name through the standard IFileSourceFilter. An empty path fails at once and never
    // reaches Load.
    static HRESULT OpenUri(const CComPtr<IBaseFilter>& pSplitter, const std::wstring& sPath,
                           const AM_MEDIA_TYPE* pMediaType)
    {
        QV_PROFILE_SCOPE(L"Opening Source URI");
        if (sPath.empty())
            return E_FAIL;

        CComPtr<IFileSourceFilter> pFileSourceFilter;
        QV_RETURN_IF_FAILED(pSplitter.QueryInterface(&pFileSourceFilter));
        return QV_LOG_IF_FAILED_AS("call", "pFileSourceFilter->Load(sPath.c_str(),pMediaType)",
                                   pFileSourceFilter->Load(sPath.c_str(), pMediaType));
    }

    IStream* const m_pStream;
    // A reference, not a copy: the location must outlive the scan.
    const SourceLocation& m_location;
};
} // namespace

HRESULT AddSourceFilterToGraph(IGraphBuilder* pGraph, IStream* pStream, LPCWSTR pszUri, LPCWSTR pszMediaType,
                               IFilterConfigurationCallback* pCallback, IBaseFilter** ppFilter)
try
{
    // Clearing the out pointer stands first, so that it also happens when the graph or both inputs
    // are missing.
    if (!ClearOutParameter(ppFilter) || !pGraph || (!pStream && !pszUri))
        return E_POINTER;

    const CMediaTypeText mediaType(pszMediaType);
    std::wstring uri = CComUtils::NullToEmpty(pszUri);

    // Declared outside the block below because a private URI ends with this object, and the filter
    // loads that URI only during the scan.
    CWindowsMediaUri windowsMediaUri;
    HRESULT hrPreparation = S_OK;
    if (mediaType.IsWindowsMedia())
    {
        // The content must be read even when only a URI came in, so a stream is opened on it just
        // for that. If this fails, no candidate is tried.
        CComPtr<IStream> pInspectedStream = pStream;
        if (!pInspectedStream)
            RETURN_IF_FAILED(CreateStreamForUri(uri.c_str(), QVF_STREAM_SHARED_READ, &pInspectedStream));
        // The original pStream is passed as well, null or not, so that a stream opened only for
        // inspection is not taken for the caller's. A failure does not stop here: the text is then
        // empty, which leaves the scan with the caller's stream, if there is one.
        hrPreparation = windowsMediaUri.Prepare(pStream, pInspectedStream, uri);
        uri = windowsMediaUri.Text();
    }

    // Has to follow the preparation, which may have replaced the URI.
    const SourceLocation location = LocateSource(uri);
    QV_LOG_INFO(L"Path to File: %s", MaskUrlCredentials(location.path));

    CSourceScan scan(pGraph, mediaType, pCallback, pStream, location);
    RETURN_IF_FAILED(scan.Run(SourceCandidatesOfThisSystem(), ppFilter));
    // Reached only when a filter was found. A failed preparation is then returned with ppFilter
    // already set, so the caller has to release the filter even on this failure.
    return hrPreparation;
}
QV_CATCH_RETURN()

HRESULT AddMultipleAudioSource(IGraphBuilder* pGraph, IBaseFilter** ppFilter)
{
    // Uses the same name as the two PCM rows, which reach this function through their create
    // field.
    return AddCustomFilter(pGraph, &IQVPCCustomFilterFactory::CreateMultipleAudioSourceFilter, kMultipleAudioSource,
                           ppFilter);
}
} // namespace DirectShowHelper
