/*
 * Sets up the audio handler on top of the file handler and adjusts filters for it.
 * InitializeContentHandler registers the interfaces a host can ask for, then creates the selection
 * provider. While the graph is built, ConfigureFilter prepares each candidate source filter, and
 * PostBuildDirectShowGraph makes the one setting that waits for the finished graph. Play connects
 * the visualizer before the base starts playback.
 */
#include "ContentHandlers/File/QVAudioContentHandler.h"

#include "ContentHandlerBase/Engine/VisualizerConnection.h"
#include "ContentHandlers/File/Selection/QVPCElementSelectionAudio.h"
#include "Media/MediaSourceHelpers.h"
#include "Outside/SourceConfiguration.h"
#include "Outside/SourceFilterClasses.h"
#include "Public/AudioSampleFormat.h"
#include "RuntimeLogger/Log.h"

STDMETHODIMP CQVAudioContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_PASS_FAILURE(CQVFileContentHandler::InitializeContentHandler(pSource, pTarget));

    AddPlaybackInterfaces();
    AddSetupInterface(__uuidof(IQVPCSetupVisualizer));
    AddRuntimeControlInterface(__uuidof(IQVPCRTVolumeRamping));
    AddRuntimeControlInterface(__uuidof(IQVPCRTTimeEventNotify));
    AddElementSelectionInterfaces({__uuidof(IQVPCRTElementSelectionProvider), __uuidof(IQVPCRTItemStep),
                                   __uuidof(IQVPCRTGetItemSelection), __uuidof(IQVPCRTItemSelection),
                                   __uuidof(IQVPCRTGetCurrentItemAccessor), __uuidof(IQVPCRTAudioStreamSelect)});
    return CreateElementSelections();
}
// Anything thrown above, such as std::bad_alloc from the string copy, ends here, since an
// exception must not cross a COM method.
QV_CATCH_RETURN()

HRESULT CQVAudioContentHandler::CreateElementSelections()
{
    CComBSTR bstrUri;
    MediaSource::GetUri(m_pMediaSource, &bstrUri);

    CComPtr<CQVPCElementSelectionProviderAudio> pProvider;
    QV_PASS_FAILURE(CreateComObject(&pProvider));
    QV_PASS_FAILURE(pProvider->AddElementSelections(std::wstring(bstrUri.View()), MakeSelectionCallbacks()));
    // Stored last, so a failure above leaves the handler with no provider rather than a
    // half-filled one.
    m_pElementSelectionProvider = pProvider;
    return S_OK;
}

// The base's OnEndOfStream also calls Play, so a restart after reverse playback comes through here
// too.
STDMETHODIMP CQVAudioContentHandler::Play()
{
    ConnectVisualizer(*this); // The file plays without it too.
    return CQVFileContentHandler::Play();
}

HRESULT CQVAudioContentHandler::PostBuildDirectShowGraph()
{
    QV_TRACE_METHOD();

    HRESULT hr = CQVFileContentHandler::PostBuildDirectShowGraph();
    if (CComPtr<IGraphBuilder> pGraph; SUCCEEDED(hr))
        hr = GetGraph(&pGraph);

    CComPtr<IKyESParserConfig> pParserConfig;
    // A remote source was already marked FALSE in ConfigureFilter, before it was opened; a local
    // one is marked TRUE here. A graph without this parser leaves hr unchanged.
    if (SUCCEEDED(FindFilterInterface(&pParserConfig)) && MediaSource::HasLocalPath(m_pMediaSource))
        pParserConfig->SetLocalSource(TRUE);
    return hr;
}

void CQVAudioContentHandler::ConfigureFilter(REFCLSID clsid, IBaseFilter* pFilter)
{
    CQVFileContentHandler::ConfigureFilter(clsid, pFilter);

    if (clsid == CLSID_KyEsParser && !MediaSource::HasLocalPath(m_pMediaSource))
    {
        if (const CComQIPtr<IKyESParserConfig> pParserConfig{pFilter})
            pParserConfig->SetLocalSource(FALSE);
    }
    // A filter without the sample format interface makes this fail, which is normal, so the result
    // is dropped.
    ConfigureSampleFormat(pFilter);
}

// Raw PCM has no header, so the source filter learns the format from the media source.
HRESULT CQVAudioContentHandler::ConfigureSampleFormat(IBaseFilter* pFilter)
{
    CComPtr<IQVMAAudioSampleFormat> pFormat;
    QV_PASS_FAILURE(pFilter->QueryInterface(IID_PPV_ARGS(&pFormat)));
    CComPtr<IQVPCMediaSourceMetadata> pMetadata;
    QV_PASS_FAILURE(m_pMediaSource.QueryInterface(&pMetadata));

    LONG lSamplingRate = 0;
    LONG lChannels = 0;
    LONG lBitsPerSample = 0;
    // All three values are read before the first is set, so an unreadable one leaves the filter's
    // format untouched.
    QV_PASS_FAILURE(pMetadata->GetAudioSamplingRate(&lSamplingRate));
    QV_PASS_FAILURE(pMetadata->GetAudioNumberOfChannels(&lChannels));
    QV_PASS_FAILURE(pMetadata->GetAudioBitsPerSample(&lBitsPerSample));

    QV_PASS_FAILURE(pFormat->SetSampleRate(lSamplingRate));
    QV_PASS_FAILURE(pFormat->SetChannels(lChannels));
    return pFormat->SetBitsPerSample(lBitsPerSample);
}
