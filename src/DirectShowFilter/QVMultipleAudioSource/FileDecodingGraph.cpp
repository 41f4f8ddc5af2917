#include "DirectShowFilter/QVMultipleAudioSource/FileDecodingGraph.h"

#include "DirectShowFilter/QVMultipleAudioSource/KyMultipleAudioInternalSinkFilter.h"
#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"
#include "Foundation/Metadata/MediaTypeBuilders.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/AudioFilters.h"
#include "Outside/AudioProcessing.h"
#include "RuntimeLogger/Log.h"

namespace FileDecoding
{

constexpr auto kLogCategory = LogCategory::Helper;

using namespace DirectShowHelper;

namespace
{

// The flag is set once the file has opened: a file that is missing or does not open fails before the system's filters
// are tried on it.
HRESULT AddSource(IGraphBuilder* pGraph, FileAccess::CDirEntryWrapper& entry, IBaseFilter** ppSource,
                  bool& bReachedGraph)
{
    CComPtr<IStream> pStream;
    QV_RETURN_IF_FAILED(entry.CreateStream(&pStream));
    bReachedGraph = true;
    const std::wstring mediaType = CreateMediaTypeFromStream(pStream).ToString();
    const auto uri = entry.GetUri();
    return QV_LOG_IF_FAILED(
        AddSourceFilterToGraph(pGraph, pStream, uri.GetWideString(), mediaType.c_str(), nullptr, ppSource));
}

// A filter that is in the graph already is tried first. Where this one is not installed, the graph finds another.
HRESULT OfferDecoder(IGraphBuilder* pGraph)
{
    CComPtr<IBaseFilter> pAudioDecoder;
    RETURN_IF_FAILED(AddFilterByCLSID(pGraph, CLSID_KyAudioDecoder2, L"Zolt Audio Decoder 2", &pAudioDecoder));
    CComPtr<IKyFallbackHandling> pFallbackHandling;
    QV_RETURN_IF_FAILED(pAudioDecoder.QueryInterface(&pFallbackHandling));
    return QV_LOG_IF_FAILED(pFallbackHandling->SetAbortOnMissingFallback(TRUE));
}

HRESULT FixOutputFormat(const CComPtr<IBaseFilter>& pSoundProcessor)
{
    CComPtr<IKySoundProcConfig> pConfig;
    QV_RETURN_IF_FAILED(pSoundProcessor.QueryInterface(&pConfig));
    const WAVEFORMATEX format = kDefaultSequenceFormat.ToWaveFormat();
    QV_RETURN_IF_FAILED(pConfig->SetOutputFormat(&format));
    return QV_LOG_IF_FAILED(pConfig->FixOutputFormat(TRUE));
}

HRESULT Connect(IGraphBuilder* pGraph, IBaseFilter* pUpstream, IBaseFilter* pDownstream)
{
    return ConnectFirstUnconnectedPinsByMajorType(pGraph, pUpstream, GUID_NULL, pDownstream, GUID_NULL);
}

} // namespace

HRESULT BuildGraph(FileAccess::CDirEntryWrapper& entry, IZoltAudioSampleGrabberCallback* pCallback,
                   IGraphBuilder** ppGraph, IZoltAudioSampleGrabber** ppGrabber, bool& bReachedGraph)
try
{
    RETURN_IF_FAILED(ReturnValue(ppGraph, nullptr));
    RETURN_IF_FAILED(ReturnValue(ppGrabber, nullptr));
    CComPtr<IGraphBuilder> pGraph;
    QV_RETURN_IF_FAILED(CreateFilterGraph(CLSID_FilterGraph, &pGraph));

    CComPtr<IBaseFilter> pSource;
    CComPtr<IBaseFilter> pSoundProcessor;
    CComPtr<IBaseFilter> pSink;
    RETURN_IF_FAILED(AddSource(pGraph, entry, &pSource, bReachedGraph));
    OfferDecoder(pGraph);
    QV_RETURN_IF_FAILED(AddFilterByCLSID(pGraph, CLSID_KySoundProc, L"Zolt Sound Processor", &pSoundProcessor));
    QV_RETURN_IF_FAILED(CKyMultipleAudioInternalSinkFilter::Create(&pSink));
    QV_RETURN_IF_FAILED(pGraph->AddFilter(pSink, L"Zolt Multiple Audio Internal Sink Filter"));

    QV_RETURN_IF_FAILED(Connect(pGraph, pSource, pSoundProcessor));
    RETURN_IF_FAILED(FixOutputFormat(pSoundProcessor));
    QV_RETURN_IF_FAILED(Connect(pGraph, pSoundProcessor, pSink));
    QV_RETURN_IF_FAILED(DeleteAllExceptSCCOfFilters(pGraph, 1, &pSource.p));

    CComPtr<IMediaFilter> pMediaFilter;
    QV_RETURN_IF_FAILED(pGraph.QueryInterface(&pMediaFilter));
    QV_RETURN_IF_FAILED(pMediaFilter->SetSyncSource(nullptr));

    // Last, once nothing can fail: the sink calls the callback without a reference, and only the owner of a graph that
    // was handed over can take it back.
    CComPtr<IZoltAudioSampleGrabber> pGrabber;
    QV_RETURN_IF_FAILED(pSink.QueryInterface(&pGrabber));
    QV_RETURN_IF_FAILED(pGrabber->RegisterCallback(pCallback, -1));
    *ppGrabber = pGrabber.Detach();
    *ppGraph = pGraph.Detach();
    return S_OK;
}
QV_CATCH_RETURN()

} // namespace FileDecoding
