// The graph of live TV: the transport-stream source, the demultiplexer, and a chain for each of its outputs.
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandler.h"

#include "ContentHandlerBase/ContentHandlerHelper.h"
#include "ContentHandlerBase/Engine/Video/DecodeVideoFlags.h"
#include "Helper/DirectShowHelper.h"
#include "Helper/Graph/CustomFilters.h"
#include "Platform/Filters/ReturnIfFailed.h"
#include "RuntimeLogger/Log.h"

using namespace DirectShowHelper;

namespace
{
// The highest 13-bit PID, which MPEG-2 transport streams reserve for stuffing packets. No video or
// audio travels under it, so it can stand in until the real PIDs are known.
constexpr long kNullPacketPid = 0x1FFF;
constexpr long kVideoFlags =
    DecodeVideo_NoAutomaticDecoding | DecodeVideo_RequireMixingRenderer | DecodeVideo_DecodeLine21;
constexpr DWORD kAudioFlags = DecodeAudio_AddNullRendererIfMissingDrivers | DecodeAudio_ForceZoltDecoderOnly;
} // namespace

// The order matters. The demultiplexer comes first because its output pins start the chains, and
// the video chain yields the renderer that teletext is connected to. A failure up to and including
// the audio chain fails the build, while the results of captions and teletext are ignored.
HRESULT CQVPCTVStreamContentHandler::BuildDirectShowGraph(IGraphBuilder* pGraphBuilder)
{
    QV_RETURN_IF_NULL(pGraphBuilder);
    CComPtr<IBaseFilter> pKyDemultiplexer;
    QV_RETURN_IF_FAILED(AddSourceAndDemultiplexer(pGraphBuilder, &pKyDemultiplexer));

    QV_LOG_INFO(L"render video pin");
    CComPtr<IPin> pVideoPin;
    CComPtr<IBaseFilter> pRenderer;
    // The deinterlacer is asked for only when rendering goes through the surface allocator; the
    // other flags apply in both cases.
    const long lVideoFlags = kVideoFlags | (IsSurfaceAllocatorRendering() ? DecodeVideo_AppendDeinterlacer : 0L);
    QV_RETURN_IF_FAILED(FindFirstUnconnectedVideoPin(pKyDemultiplexer, PINDIR_OUTPUT, &pVideoPin));
    QV_RETURN_IF_FAILED(DecodeAndRenderVideo(pGraphBuilder, pVideoPin, nullptr, lVideoFlags, &pRenderer));

    QV_LOG_INFO(L"render audio pin");
    CComPtr<IPin> pAudioPin;
    QV_RETURN_IF_FAILED(FindFirstUnconnectedAudioPin(pKyDemultiplexer, PINDIR_OUTPUT, &pAudioPin));
    QV_RETURN_IF_FAILED(DecodeAndRenderAudio(pGraphBuilder, pAudioPin, kAudioFlags));

    // The channel plays without these two.
    WatchCaptionAdvisories(pGraphBuilder);
    TryToRenderTeletext(pGraphBuilder, pKyDemultiplexer, pRenderer);
    return S_OK;
}

// ppDemultiplexer is written only by the last line, with a reference that the caller owns. After a
// failure it is untouched, but filters added before that may still be in the graph.
HRESULT CQVPCTVStreamContentHandler::AddSourceAndDemultiplexer(IGraphBuilder* pGraphBuilder,
                                                               IBaseFilter** ppDemultiplexer)
{
    QV_LOG_INFO(L"Adding transport stream source filter");
    CComPtr<IBaseFilter> pTSSource;
    QV_RETURN_IF_FAILED(AddCustomFilter(pGraphBuilder, &IQVPCCustomFilterFactory::CreateTVStreamSourceFilter,
                                        L"Zolt Transport Stream Source", &pTSSource));

    QV_LOG_INFO(L"Adding denultiplexer filter");
    CComPtr<IBaseFilter> pKyDemultiplexer;
    QV_RETURN_IF_FAILED(AddCustomFilter(pGraphBuilder, &IQVPCCustomFilterFactory::CreateDemultiplexerFilter,
                                        L"Zolt Demultiplexer", &pKyDemultiplexer));
    CComPtr<IKyDemultiplexer> pDemultiplexer;
    QV_RETURN_IF_FAILED(pKyDemultiplexer.QueryInterface(&pDemultiplexer));
    // The real PIDs come with the first restart. With PID 0 the outputs would end their streams at once.
    QV_RETURN_IF_FAILED(pDemultiplexer->put_VideoAudioTeletextPids(kNullPacketPid, kNullPacketPid, 0));

    QV_LOG_INFO(L"Connecting TS source to demultiplexer");
    QV_RETURN_IF_FAILED(ConnectFirstUnconnectedPinsByMajorTypeDirect(pGraphBuilder, pTSSource, MEDIATYPE_NULL,
                                                                     pKyDemultiplexer, MEDIATYPE_NULL));

    QV_LOG_INFO(L"Configuring demultiplexer callback for parental control");
    CComPtr<CContentAdvisoryCallback> pCallback;
    // The callback is created with this handler and stored before the demultiplexer gets it.
    // WatchCaptionAdvisories later fetches the same object, so the advisories of the stream and of
    // the captions arrive at one place.
    QV_RETURN_IF_FAILED(CreateComObject(&pCallback, this));
    ReplaceAdvisoryCallback(pCallback);
    QV_RETURN_IF_FAILED(pDemultiplexer->put_ContentAdvisoryCallback(pCallback));
    return pKyDemultiplexer.CopyTo(ppDemultiplexer);
}

// Has to run after AddSourceAndDemultiplexer, which stores the callback; without one it returns
// early. It also has to follow the video chain, because the caption interface is looked for among
// what the graph already holds. The failure it returns serves the log, since the build does not
// look at it.
HRESULT CQVPCTVStreamContentHandler::WatchCaptionAdvisories(IGraphBuilder* pGraphBuilder)
{
    QV_LOG_INFO(L"Configuring closed caption callback for parental control");
    const CComPtr<CContentAdvisoryCallback> pCallback = CurrentAdvisoryCallback();
    QV_RETURN_IF_NULL(pCallback);
    CComPtr<IKyClosedCaptionContentAdvisory> pClosedCaptionContentAdvisory;
    QV_RETURN_IF_FAILED(QueryGraphInterface(pGraphBuilder, &pClosedCaptionContentAdvisory));
    return QV_LOG_IF_FAILED(pClosedCaptionContentAdvisory->AddCallback(pCallback));
}

// A decoder that does not reach the renderer is taken out again.
void CQVPCTVStreamContentHandler::TryToRenderTeletext(IGraphBuilder* pGraphBuilder, IBaseFilter* pDemultiplexer,
                                                      IBaseFilter* pRenderer)
{
    CComPtr<IPin> pTeletextPin;
    // The second call is made only if the demultiplexer has a free stream pin. Success of both is
    // the one way to keep the decoder; every other outcome goes on to the removal below.
    if (SUCCEEDED(FindFirstUnconnectedPinByMajorType(pDemultiplexer, PINDIR_OUTPUT, MEDIATYPE_Stream, &pTeletextPin)) &&
        SUCCEEDED(DecodeAndRenderTeletext(pGraphBuilder, pTeletextPin, pRenderer)))
        return;

    // The decoder is looked up by its class because the attempt may have failed before or after
    // adding it. If the lookup fails there is nothing to take out.
    if (CComPtr<IBaseFilter> pDecoder; SUCCEEDED(IsFilterInGraph(pGraphBuilder, CLSID_KyFilterTeletext, &pDecoder)))
        DisconnectAndRemoveFilter(pGraphBuilder, pDecoder);
}

// On failure the decoder can stay behind in the graph, connected to the demultiplexer but not to
// the renderer. TryToRenderTeletext relies on that and clears it away.
HRESULT CQVPCTVStreamContentHandler::DecodeAndRenderTeletext(IGraphBuilder* pGraphBuilder, IPin* pTeletextPin,
                                                             IBaseFilter* pRenderer)
{
    QV_RETURN_IF_NULL(pGraphBuilder);
    QV_RETURN_IF_NULL(pTeletextPin);
    QV_RETURN_IF_NULL(pRenderer);

    CComPtr<IPin> pDecodedPin;
    CComPtr<IBaseFilter> pDecoder;
    QV_RETURN_IF_FAILED(CHH::AppendTransformFilter(pGraphBuilder, pTeletextPin, CLSID_KyFilterTeletext,
                                                   L"Zolt Txt Decoder", &pDecodedPin, &pDecoder));
    CComPtr<IKyTeletextDisplay> pTeletextDisplay;
    RETURN_IF_FAILED(pDecoder.QueryInterface(&pTeletextDisplay));
    // Display is switched off before the decoder is connected to the renderer, so teletext starts
    // hidden. The host turns it on through SetTeletextDisplayState.
    RETURN_IF_FAILED(pTeletextDisplay->SetDisplayState(VARIANT_FALSE));
    return QV_LOG_IF_FAILED(
        ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraphBuilder, pDecodedPin, pRenderer, MEDIATYPE_NULL));
}
