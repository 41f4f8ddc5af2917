// How the file handlers build their graph, on the graph thread.
#include "ContentHandlers/File/QVFileContentHandler.h"

#include "ContentHandlers/File/FileVideoFlags.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/AudioFilters.h"
#include "Outside/SourceConfiguration.h"
#include "RuntimeLogger/Log.h"

namespace
{
constexpr LONG kRemoteStreamBufferSize = 1024 * 1024;
constexpr GUID kOtherSubpictureSubtype = {0xf7239e31, 0x9599, 0x4e43, {0x8d, 0xd5, 0xfb, 0xaf, 0x75, 0xcf, 0x37, 0xf1}};

// Credentials in a URI are masked before the text reaches the log. A null string, such as a
// missing local path, becomes a readable word, since a null pointer must not be formatted as text.
std::wstring ForLog(const wchar_t* pszText)
{
    return pszText ? MaskUrlCredentials(pszText) : L"<null>";
}

void ConfigureRemoteStream(IStream* pStream)
{
    QV_LOG_INFO(L"Uri is not local, configuring buffer");
    if (const CComQIPtr<IKyStreamBufferConfig> pConfig{pStream})
        pConfig->SetBufferSize(kRemoteStreamBufferSize);
}

// Selects every input once, the first one last.
void PrimeSoundSwitcher(IGraphBuilder* pGraph)
{
    CComPtr<IBaseFilter> pSwitcher;
    pGraph->FindFilterByName(DirectShowHelper::kSoundSwitcherName, &pSwitcher);
    const CComQIPtr<IKyStreamSwitch> pSwitch(pSwitcher);
    if (!pSwitch)
        return;

    LONG lInputs = 0;
    pSwitch->GetInputCount(&lInputs);
    // With three inputs the order is 2, 1, 0, which leaves input 0 selected. If the count stays 0,
    // nothing is selected.
    for (LONG lInput = lInputs - 1; lInput >= 0; --lInput)
        pSwitch->SelectInput(lInput);
}

CComPtr<IPin> FindSubpicturePin(IBaseFilter* pSplitter)
{
    CComPtr<IPin> pPin;
    // The first subtype that yields a pin wins. If neither does, the returned pointer is null and
    // BuildVideo passes that on as having no subpictures.
    for (const GUID& subtype : {MEDIASUBTYPE_DVD_SUBPICTURE, kOtherSubpictureSubtype})
    {
        if (SUCCEEDED(DirectShowHelper::FindFirstUnconnectedPinBySubType(pSplitter, PINDIR_OUTPUT, subtype, &pPin)))
            break;
    }
    return pPin;
}
} // namespace

// The switches are taken under the setup lock, under which a host thread may read the settings again meanwhile. The
// video's flags, whatever the file, have the renderer depend on the display adapter. The answer takes a good part of a
// second, so it is asked for before the graph and the system's device lists are made, and comes while the source opens.
void CQVFileContentHandler::StartAheadOfBuilding()
{
    {
        const std::scoped_lock lock(m_setupLock);
        m_building = {.bNoAudio = m_bDisableAudioRendering, .bNoVideo = m_bDisableVideoRendering};
    }
    // The media type is not known yet, so an empty descriptor stands in for it. The audio
    // handler's HasVideo returns false, so it never asks.
    if (HasVideo() && !m_building.bNoVideo)
        AskAdapterAhead(FileVideoFlags(CMediaTypeDescriptor(), false));
}

// AddSource supplies the splitter and the media type that the later steps depend on. Audio is
// built first and may fail without ending the build, as long as there is a video pin; a failure to
// build the video ends it. The cleanup comes last, when the filters in use are connected to the
// splitter and can be told from the leftovers.
HRESULT CQVFileContentHandler::BuildDirectShowGraph(IGraphBuilder* pGraph)
{
    QV_TRACE_METHOD();
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pGraph);

    CMediaTypeDescriptor mediaType;
    CComPtr<IBaseFilter> pSplitter;
    if (FAILED(hr = AddSource(pGraph, mediaType, &pSplitter)))
        return hr;

    const bool bAudioHandled = BuildAudio(pGraph, pSplitter, mediaType);
    // Has to follow BuildAudio: the switcher is looked up by name, and nothing happens if it is
    // not in the graph yet.
    PrimeSoundSwitcher(pGraph);

    CComPtr<IPin> pVideoPin;
    if (FAILED(DirectShowHelper::FindFirstUnconnectedVideoPin(pSplitter, PINDIR_OUTPUT, &pVideoPin)))
    {
        QV_LOG_INFO(L"No video pin found");
        // Without a video pin, the audio result decides. An audio-only file with audio rendering
        // switched off still succeeds, because BuildAudio then reports true.
        if (!bAudioHandled)
            return hr = E_FAIL;
    }
    else if (FAILED(hr = BuildVideo(pGraph, pSplitter, pVideoPin, mediaType)))
    {
        return hr;
    }

    // What failed attempts at decoding have left behind.
    QV_RETURN_IF_FAILED(DirectShowHelper::DeleteAllExceptSCCOfFilters(pGraph, 1, &pSplitter.p));
    return S_OK;
}

HRESULT CQVFileContentHandler::AddSource(IGraphBuilder* pGraph, CMediaTypeDescriptor& mediaType,
                                         IBaseFilter** ppSplitter)
{
    CComPtr<IQVPCFileSource> pFileSource;
    QV_RETURN_IF_FAILED(m_pMediaSource.QueryInterface(&pFileSource));

    CComPtr<IStream> pSourceStream;
    CComBSTR bstrUri;
    CComBSTR bstrLocalPath;
    CComBSTR bstrMediaType;
    // None of these four results is checked. A source may lack a stream or a local path, and
    // whether the rest is enough shows when the source filter is added.
    pFileSource->GetFileStream(&pSourceStream);
    pFileSource->GetFileUri(&bstrUri);
    pFileSource->GetFileLocalPath(&bstrLocalPath);
    pFileSource->GetFileMediaType(&bstrMediaType);
    QV_LOG_INFO(L"URI: %s", ForLog(bstrUri));
    QV_LOG_INFO(L"Local Path: %s", ForLog(bstrLocalPath));
    QV_LOG_INFO(L"MediaType: %s", ForLog(bstrMediaType));
    mediaType.Parse(bstrMediaType);

    CComPtr<IBaseFilter> pSplitter;
    // Failure on the protected route is not fatal: the flag is cleared and the file is opened in
    // the ordinary way below.
    if (m_bIsContentProtectedASF && FAILED(QV_LOG_IF_FAILED(OpenProtectedASF(pGraph, bstrLocalPath, &pSplitter))))
        m_bIsContentProtectedASF = false;

    const bool bLocal = bstrLocalPath.Length() != 0;
    // The local path is preferred; the URI is used only when that path is empty. Both operands are
    // lvalues of one type, so the reference binds to one of them without a copy.
    const CComBSTR& bstrPath = bLocal ? bstrLocalPath : bstrUri;
    // Done before the stream is handed to the source filter, so that the filter gets it with the
    // buffer size already set.
    if (!bLocal && pSourceStream)
        ConfigureRemoteStream(pSourceStream);

    // Passing this as the callback brings each candidate filter to OnFilterAdded and so to
    // ConfigureFilter, which is why the duration must be known by now.
    const HRESULT hr = QV_LOG_IF_FAILED(
        DirectShowHelper::AddSourceFilterToGraph(pGraph, pSourceStream, bstrPath, bstrMediaType, this, &pSplitter));
    if (FAILED(hr))
    {
        QV_LOG_ERROR(L"Could not add a source filter for the file");
        return hr;
    }
    // CopyTo adds a reference for the caller, who has to release it.
    return pSplitter.CopyTo(ppSplitter);
}

HRESULT CQVFileContentHandler::OpenProtectedASF(IGraphBuilder* pGraph, BSTR bstrLocalPath, IBaseFilter** ppSplitter)
{
    QV_TRACE_METHOD();
    if (!pGraph || !bstrLocalPath)
        return E_POINTER;
    QV_PASS_FAILURE(PresetOut(ppSplitter));

    QV_LOG_WARNING(L"Protected ASF Files are unsupported currently");
    return E_FAIL;
}

// False when there is no audio that could be played, which does not stop the video.
bool CQVFileContentHandler::BuildAudio(IGraphBuilder* pGraph, IBaseFilter* pSplitter,
                                       const CMediaTypeDescriptor& mediaType)
{
    DirectShowHelper::PinList audioPins;
    if (FAILED(DirectShowHelper::FindAllUnconnectedAudioOutputPins(pSplitter, audioPins)) || audioPins.empty())
    {
        // MIDI is looked for by its own major type, and only when the search for audio pins has
        // found none.
        if (SUCCEEDED(RenderMidi(pGraph, pSplitter)))
            return true;
        QV_LOG_INFO(L"No audio pin found");
        return false;
    }

    if (!m_building.bNoAudio && SUCCEEDED(RenderAudioPins(pGraph, audioPins, mediaType)))
        return true;

    QV_LOG_INFO(L"There will be no audio!");
    // A decoder whose output leads nowhere would stop the splitter, and the video with it.
    for (IPin* pPin : audioPins)
        DirectShowHelper::DeleteSubgraphFromOutputPin(pGraph, pPin);
    // Silence counts as handled only if it was asked for. With audio switched on, a failed
    // rendering gives false, and a file without a video pin then fails to build.
    return m_building.bNoAudio;
}

HRESULT CQVFileContentHandler::RenderMidi(IGraphBuilder* pGraph, IBaseFilter* pSplitter)
{
    CComPtr<IPin> pAudioPin;
    QV_PASS_FAILURE(
        DirectShowHelper::FindFirstUnconnectedPinByMajorType(pSplitter, PINDIR_OUTPUT, MEDIATYPE_Midi, &pAudioPin));
    return QV_LOG_IF_FAILED_AS("call", "__super::RenderAudio(pGraph, pAudioPin, 0)", RenderAudio(pGraph, pAudioPin, 0));
}

// Decodes the whole list of pins into the single output pAudioPin, then renders that one pin.
HRESULT CQVFileContentHandler::RenderAudioPins(IGraphBuilder* pGraph,
                                               const DirectShowHelper::PinList& listUnconnectedAudioOutputPins,
                                               const CMediaTypeDescriptor& mediaType)
{
    CComPtr<IPin> pAudioPin;
    long nFlags = MediaType::IsContainerMovOrMpeg4(mediaType) ? DirectShowHelper::EZAD_AllowQuickTimeDecoder : 0L;
    QV_RETURN_IF_FAILED(
        DirectShowHelper::DecodeListOfAudioPins(pGraph, nFlags, listUnconnectedAudioOutputPins, &pAudioPin));

    CComPtr<IQVPCVisualizer> pVisualizer;
    GetVisualizer(&pVisualizer);
    // nFlags now starts afresh with the flags of RenderAudio; the decoder flags above are a
    // different set. The sample grabber is added only if a visualizer is present at this moment,
    // while the graph is being built.
    nFlags = pVisualizer ? DecodeAudio_AddAudioSampleGrabber : 0UL;
    return QV_LOG_IF_FAILED(RenderAudio(pGraph, pAudioPin, nFlags));
}

HRESULT CQVFileContentHandler::BuildVideo(IGraphBuilder* pGraph, IBaseFilter* pSplitter, IPin* pVideoPin,
                                          const CMediaTypeDescriptor& mediaType)
{
    const CComPtr<IPin> pSubpicturePin = FindSubpicturePin(pSplitter);
    const long nFlags = FileVideoFlags(mediaType, IsSurfaceAllocatorRendering());

    if (m_building.bNoVideo)
        QV_LOG_INFO(L"There will be no video!");
    // With video switched off, the pin is still connected, to a null renderer, so its samples have
    // somewhere to go.
    const HRESULT hr = m_building.bNoVideo
                           ? QV_LOG_IF_FAILED(DirectShowHelper::AppendNullRenderer(pGraph, pVideoPin))
                           : QV_LOG_IF_FAILED(DecodeAndRenderVideo(pGraph, pVideoPin, pSubpicturePin, nFlags, NULL));
    // Only a failed ASF file whose video is wanted gets a second attempt; in the other cases the
    // first result is final.
    if (SUCCEEDED(hr) || m_building.bNoVideo || !MediaType::IsContainerASF(mediaType))
        return hr;

    QV_LOG_WARNING(L"Could not decode WMV with default decoding algorithm. Trying again with forced software decoding");
    // An output pin can have only one connection, so what the first attempt attached must go
    // before the pin can be used again.
    DirectShowHelper::DeleteSubgraphFromOutputPin(pGraph, pVideoPin);
    // The second attempt keeps the other flags but passes no subpicture pin.
    return QV_LOG_IF_FAILED(
        DecodeAndRenderVideo(pGraph, pVideoPin, NULL, nFlags | DecodeVideo_DisableHardwareAcceleration, NULL));
}
