/*
 * Turns a video pin into a rendered stream: it decodes, threads the picture through optional
 * filters and connects a renderer to whatever pin ends the chain. DecodeAndRenderVideo does the
 * decoding and passes its pins to RenderVideo, which can also be called directly with a decoded
 * pin. CChainEnd carries the current last pin from stage to stage, so the order of the Append
 * calls is the order of the filters in the graph. DecodeAndRenderVideo holds the setup lock for
 * the whole build, while RenderVideo takes none itself.
 */
#include "ContentHandlerBase/Engine/Video/Chain/VideoChain.h"

#include "ContentHandlerBase/ContentHandlerHelper.h"
#include "ContentHandlerBase/Engine/Video/Chain/FormatConversion.h"
#include "ContentHandlerBase/Engine/Video/Chain/FramerateConversion.h"
#include "ContentHandlerBase/Engine/Video/Renderers/RendererChoice.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/ClosedCaptionDecoder.h"
#include "Outside/VideoPostProcessing.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Pairs whose two bits mean the same thing on both sides. DecodeVideo_DisableHardwareAcceleration
// is absent because it suppresses a decoder flag instead of setting one, which ToDecoderFlags
// handles by itself.
constexpr std::pair<long, long> kDecoderFlagOf[] = {
    {DecodeVideo_AllowQuickTimeDecoder, DirectShowHelper::EZVD_AllowQuickTimeDecoder},
    {DecodeVideo_AllowAviDecompressor, DirectShowHelper::EZVD_AllowAviDecompressor},
    {DecodeVideo_AllowColorspaceFallback, DirectShowHelper::EZVD_AllowColorspaceConverter},
    {DecodeVideo_NoAutomaticDecoding, DirectShowHelper::EZVD_ZoltDecoderOnly},
    {DecodeVideo_HevcVideo, DirectShowHelper::EZVD_HevcMode},
};

bool IsDVDecoderInGraph(IGraphBuilder* pGraphBuilder)
{
    CComPtr<IBaseFilter> pDecoder;
    // Success alone does not count as found; the pointer must be filled as well.
    return SUCCEEDED(DirectShowHelper::IsFilterInGraph(pGraphBuilder, CLSID_DVVideoCodec, &pDecoder)) && pDecoder;
}

// One transform filter behind the chain's end; a failed append is logged under the call text given.
void AppendTransformStage(CChainEnd& chain, const wchar_t* pszFailure, const char* pszCall, const CLSID& clsid,
                          const wchar_t* pszName)
{
    // The lambda gets the chain's present end and fills pOutputPin with the new filter's output.
    // Its result tells Extend whether the append worked.
    chain.Extend(pszFailure, [&](IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin, CComPtr<IPin>& pOutputPin) {
        return QV_LOG_IF_FAILED_AS("call", pszCall,
                                   CHH::AppendTransformFilter(pGraphBuilder, pVideoOutPin, clsid, pszName, &pOutputPin));
    });
}

HRESULT AppendPostProcessing(const CQVPCGraphSettings& settings, long lFlagsDecodeVideo, CAdapterQuestion& adapter,
                             CChainEnd& chain)
{
    if (settings.m_bUseImageProcessing.value)
        QV_LOG_WARNING(L"Image processing via software processing is not supported anymore.");

    // However many of the three reasons hold, one deinterlacer is added. The search for the DV
    // decoder needs the decoder in the graph already, which is why this runs after decoding.
    if ((lFlagsDecodeVideo & DecodeVideo_AppendDeinterlacer) || IsDVDecoderInGraph(chain.Graph()) ||
        settings.m_bForceSoftwareDeinterlacing.value)
    {
        QV_LOG_INFO(L"Appending Zolt Deinterlacer");
        AppendTransformStage(chain, L"Failed appending Zolt Deinterlacer",
                             "CHH::AppendTransformFilter(pGraphBuilder, pVideoOutPin, CLSID_KyDeinterlace, "
                             "L\"Zolt Deinterlacer\", &pOutputPin)",
                             CLSID_KyDeinterlace, L"Zolt Deinterlacer");
    }
    // Behind the deinterlacer, so that subtitles are drawn onto whole frames and are not
    // deinterlaced with the picture.
    if (lFlagsDecodeVideo & DecodeVideo_AppendDirectVobSub)
    {
        QV_LOG_INFO(L"Appending DirectVobSub filter");
        AppendTransformStage(chain, L"Failed appending DirectVobSub filter",
                             "CHH::AppendTransformFilter(pGraphBuilder, pVideoOutPin, guidDirectVobSub, "
                             "L\"DirectVobSub\", &pOutputPin)",
                             CLSID_DirectVobSub, L"DirectVobSub");
    }

    // A failure is kept rather than returned at once, so the later stages still run. In the end it
    // takes precedence over the result of the YUY2 stage.
    const HRESULT hrScan = PrepareColorspace(settings, chain);
    AppendForcedResize(settings, chain);
    AppendForcedFramerate(settings, chain);
    const HRESULT hrAdapter = AppendYUY2Conversion(lFlagsDecodeVideo, adapter, chain);
    return FAILED(hrScan) ? hrScan : hrAdapter;
}

// The decoder starts with its display off; a failure to switch it off still leaves the pin.
HRESULT AppendCaptionDecoder(IGraphBuilder* pGraphBuilder, IPin* pLine21Pin, IPin** ppDecodedLine21Pin)
{
    CComPtr<IBaseFilter> pFilter;
    QV_RETURN_IF_FAILED_AS("call",
                           "CHH::AppendTransformFilter(pGraphBuilder, pLine21Pin, CLSID_KyFilterClosedCaption, "
                           "L\"Zolt CC Decoder\", &pDecodedLine21Pin, &pFilter)",
                           CHH::AppendTransformFilter(pGraphBuilder, pLine21Pin, CLSID_KyFilterClosedCaption,
                                                      L"Zolt CC Decoder", ppDecodedLine21Pin, &pFilter));
    // By now the caller's pin is already filled in, so the returns below lose only the display
    // state, not the connection.
    CComPtr<IKyClosedCaptionDisplay> pDisplay;
    QV_RETURN_IF_FAILED(pFilter.QueryInterface(&pDisplay));
    return QV_LOG_IF_FAILED(pDisplay->SetDisplayState(VARIANT_FALSE));
}
} // namespace

// With both settings on and flags 0x2010, bit 0x10 keeps EZVD_UseDXVA out and bit 0x2000 adds
// EZVD_HevcMode, so the result is EZVD_VideoPadding | EZVD_HevcMode.
long ToDecoderFlags(long lFlagsDecodeVideo, bool bUseHardwareAcceleration, bool bUseVideoPadding)
{
    long lDecoderFlags = 0;
    // Both sides must agree: a handler's flag can turn acceleration off for its stream, but cannot
    // turn it on against the setting.
    if (bUseHardwareAcceleration && !(lFlagsDecodeVideo & DecodeVideo_DisableHardwareAcceleration))
        lDecoderFlags |= DirectShowHelper::EZVD_UseDXVA;
    if (bUseVideoPadding)
        lDecoderFlags |= DirectShowHelper::EZVD_VideoPadding;
    for (const auto& [lFlag, lDecoderFlag] : kDecoderFlagOf)
    {
        if (lFlagsDecodeVideo & lFlag)
            lDecoderFlags |= lDecoderFlag;
    }
    return lDecoderFlags;
}

void CVideoChain::AskAdapterAhead(long lFlagsDecodeVideo) const
{
    // The answer ends up in m_adapter, the same object that RenderVideo hands to the YUY2 stage.
    if (AsksAdapterForYUY2(lFlagsDecodeVideo))
        m_adapter.AskAhead();
}

HRESULT CVideoChain::DecodeAndRenderVideo(IGraphBuilder* pGraphBuilder, IPin* pVideoPin, IPin* pSubpicturePin,
                                          long nFlags, IBaseFilter** ppCreatedRenderer) const
{
    QV_LOG_INFO(L"DecodeAndRenderVideo ( pGraphBuilder, pVideoPin, pSubpicturePin, 0x%08X / %d, ppCreatedRenderer)",
                nFlags, nFlags);
    // Held until the renderer is connected. The mutex is recursive, so a caller on this thread may
    // already own it.
    const std::scoped_lock lock(m_host.setupLock);
    QV_RETURN_IF_NULL(pGraphBuilder);
    QV_RETURN_IF_NULL(pVideoPin);

    const long lDecoderFlags = ToDecoderFlags(nFlags, m_host.settings.m_bUseHardwareAcceleration.value,
                                              m_host.settings.m_bUseVideoPadding.value);
    // Both pins are owned here and released on return; the graph's filters live on without them.
    CComPtr<IPin> pDecodedPin;
    CComPtr<IPin> pLine21Pin;
    QV_RETURN_IF_FAILED(DirectShowHelper::DecodeVideo(pGraphBuilder, lDecoderFlags, pVideoPin, pSubpicturePin,
                                                      &pDecodedPin, &pLine21Pin));

    if (nFlags & DecodeVideo_SlideshowFramerate)
    {
        // A converter that fails after it was connected would keep the renderer from the decoder's pin.
        if (CComPtr<IPin> pPin; SUCCEEDED(CHH::InsertFramerateConverter(pGraphBuilder, pDecodedPin, &pPin)))
            pDecodedPin = pPin;
        else
            DirectShowHelper::DeleteSubgraphFromOutputPin(pGraphBuilder, pDecodedPin);
    }
    // The pin is the converter's output if one was inserted, else still the decoder's own.
    return RenderVideo(pGraphBuilder, pDecodedPin, pLine21Pin, nFlags, ppCreatedRenderer);
}

HRESULT CVideoChain::RenderVideo(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin, IPin* pLine21Pin,
                                 long lFlagsDecodeVideo, IBaseFilter** ppRenderer) const
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL(pGraphBuilder);
    QV_RETURN_IF_NULL(pVideoOutPin);

    CChainEnd chain(pGraphBuilder, pVideoOutPin);
    // A failure does not return here; it only keeps the renderer from being added further down.
    HRESULT hr = AppendPostProcessing(m_host.settings, lFlagsDecodeVideo, m_adapter, chain);

    CComPtr<IPin> pDecodedLine21Pin;
    // The result is dropped on purpose of the flow: captions that cannot be decoded do not stop
    // the picture from being rendered.
    if (pLine21Pin && (lFlagsDecodeVideo & DecodeVideo_DecodeLine21))
        AppendCaptionDecoder(pGraphBuilder, pLine21Pin, &pDecodedLine21Pin);

    CComPtr<IBaseFilter> pRenderer;
    if (SUCCEEDED(hr))
    {
        // chain.Pin() is read only now, after the stages have moved it; pVideoOutPin may already
        // be connected to the first of them.
        hr = QV_LOG_IF_FAILED(AppendRendererFilter(m_host, m_resources, pGraphBuilder, chain.Pin(), pDecodedLine21Pin,
                                                   lFlagsDecodeVideo, &pRenderer));
    }
    if (FAILED(hr))
    {
        QV_LOG_ERROR(L"Cannot render video stream");
        return hr;
    }
    // Detach passes the reference on, so the caller must release it. Without an out pointer the
    // local reference goes at the end of the scope and the graph keeps the filter.
    if (ppRenderer)
        *ppRenderer = pRenderer.Detach();
    return S_OK;
}
