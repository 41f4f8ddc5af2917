// From an audio pin to audible sound: the decoder chain, the choice of the renderer and the ways to connect to it.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/ContentHandlerHelper.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/AudioRenderer.h"
#include "RuntimeLogger/Log.h"

namespace
{

// RenderAudio returns this in place of the last attempt's error. Its top bit is set, so FAILED
// holds for it.
constexpr HRESULT kCannotRenderAudio = 0x80040003;

// Both options can be set together. The remaining DecodeAudio flags are dropped here because
// RenderAudio evaluates them itself.
LONG ToDecoderFlags(DWORD dwFlags)
{
    LONG lDecoderFlags = 0;
    if (dwFlags & DecodeAudio_AllowQuickTimeAudioDecoder)
        lDecoderFlags |= DirectShowHelper::EZAD_AllowQuickTimeDecoder;
    if (dwFlags & DecodeAudio_ForceZoltDecoderOnly)
        lDecoderFlags |= DirectShowHelper::EZAD_ZoltDecoderOnly;
    return lDecoderFlags;
}

// The normal choice is returned unasked when overriding is off, and is otherwise passed along as
// the default answer.
bool AskWhetherToUseSystemRenderer(bool bNormalChoice)
{
    constexpr long kYes = 0;
    constexpr long kNo = 1;
    if (!CHH::LogCanOverrideSettingsByQuery())
        return bNormalChoice;
    return kYes == QVRuntimeLogger::AskDebugQuestion(QVRuntimeLogger::Severity::Info, QV_CALL_SITE,
                                                     L"Use Default Audio Renderer instead of the Zolt Audio Renderer?",
                                                     L"Yes;No (default)", bNormalChoice ? kYes : kNo, false);
}

// Null when the renderer is not installed.
CComPtr<IBaseFilter> AddRenderer(IGraphBuilder* pGraphBuilder, bool bSystemRenderer)
{
    // The HRESULT of adding the filter is not kept; a null pointer tells the caller that it
    // failed.
    CComPtr<IBaseFilter> pRenderer;
    if (bSystemRenderer)
    {
        QV_LOG_INFO(L"Using Default Audio Renderer");
        DirectShowHelper::AddFilterByCLSID(pGraphBuilder, CLSID_DSoundRender, L"Default Audio Renderer", &pRenderer);
    }
    else
    {
        DirectShowHelper::AddFilterByCLSID(pGraphBuilder, CLSID_KyAudioRenderer, L"Zolt Audio Renderer", &pRenderer);
    }
    return pRenderer;
}

// As a last resort the graph finds a renderer by itself.
HRESULT ConnectToRenderer(IGraphBuilder* pGraphBuilder, IPin* pAPin, IBaseFilter* pRenderer)
{
    using namespace DirectShowHelper;
    if (pRenderer)
    {
        // The direct connection comes first, as it brings no extra filters into the graph. Only if
        // that fails may the graph put others in between.
        if (SUCCEEDED(ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraphBuilder, pAPin, pRenderer, GUID_NULL)))
            return S_OK;
        QV_LOG_ERROR(L"Direct connection to audio renderer not possible");
        if (SUCCEEDED(ConnectPinToFirstUnconnectedPinByMajorType(pGraphBuilder, pAPin, pRenderer, GUID_NULL)))
            return S_OK;
        QV_LOG_ERROR(L"Indirect connection to audio renderer not possible");
        // Left in the graph, it would be the one that the engine asks for IBasicAudio and the graph for its clock.
        DisconnectAndRemoveFilter(pGraphBuilder, pRenderer);
    }
    return QV_LOG_IF_FAILED(pGraphBuilder->Render(pAPin));
}

} // namespace

HRESULT CQVPCContentHandlerDirectShowBase::DecodeAndRenderAudio(IGraphBuilder* pGraphBuilder, IPin* pAudioPin,
                                                                DWORD dwFlags)
{
    QV_LOG_INFO(L"DecodeAndRenderAudio ( pGraphBuilder, pAudioPin, 0x%08X / %d)", dwFlags, dwFlags);
    // Held through decoding, rendering and cleanup. RenderAudio does not take this lock itself.
    const std::scoped_lock lock(m_setupLock);
    QV_RETURN_IF_NULL(pGraphBuilder);
    QV_RETURN_IF_NULL(pAudioPin);

    CComPtr<IPin> pDecodedPin;
    HRESULT hr = DirectShowHelper::DecodeAudio(pGraphBuilder, ToDecoderFlags(dwFlags), pAudioPin, &pDecodedPin);
    // Decoding can succeed without handing back a pin; the original pin is then rendered as it is.
    if (SUCCEEDED(hr))
        hr = RenderAudio(pGraphBuilder, pDecodedPin ? pDecodedPin.Get() : pAudioPin, dwFlags);
    if (FAILED(hr))
    {
        QV_LOG_WARNING(L"Rendering of audio stream did not work, deleting subgraph");
        // Starts at the original pin, so the decoder chain goes too, which RenderAudio's own
        // cleanup behind the decoded pin does not reach. A failure here is only logged, and the
        // caller still gets the error that led to it.
        QV_LOG_IF_FAILED_EXPR(DirectShowHelper::DeleteSubgraphFromOutputPin(pGraphBuilder, pAudioPin));
    }
    return hr;
}

HRESULT CQVPCContentHandlerDirectShowBase::RenderAudio(IGraphBuilder* pGraphBuilder, IPin* pAudioPin, DWORD dwFlags)
{
    QV_RETURN_IF_NULL(pGraphBuilder);
    QV_RETURN_IF_NULL(pAudioPin);

    CComPtr<IPin> pAPin;
    // The result is ignored on purpose of the fallback below: if the grabber fails, pAPin stays
    // null and the sound is rendered without it.
    if (dwFlags & DecodeAudio_AddAudioSampleGrabber)
        CHH::AddAudioSampleGrabber(pGraphBuilder, pAudioPin, &pAPin);
    if (!pAPin)
        pAPin = pAudioPin;

    // Either the flag of this call or the handler's setting is enough to choose the system
    // renderer.
    const bool bSystemRenderer = AskWhetherToUseSystemRenderer((dwFlags & DecodeAudio_UseDefaultAudioRenderer) ||
                                                               m_eAudioRenderer.value == EAudioRenderer::DirectSound);
    // The temporary pointer from AddRenderer holds its reference until the whole statement ends,
    // so the renderer outlives the connection attempts. A null one leads straight to the graph's
    // own search.
    HRESULT hr = ConnectToRenderer(pGraphBuilder, pAPin, AddRenderer(pGraphBuilder, bSystemRenderer));
    if (SUCCEEDED(hr))
        return hr;

    // Sent before the null renderer is tried. When that succeeds, the method reports success
    // although nothing will be heard, and this signal is what tells the difference.
    FireSimpleSignal(QVPC::Signal::NoAudioRenderer);
    if ((dwFlags & DecodeAudio_AddNullRendererIfMissingDrivers) &&
        SUCCEEDED(hr = DirectShowHelper::AppendNullRenderer(pGraphBuilder, pAPin)))
        return hr;

    QV_LOG_ERROR(L"Cannot render audio.");
    // Starts at pAudioPin and not at pAPin, so that a sample grabber added above is removed as
    // well.
    QV_LOG_IF_FAILED_EXPR(DirectShowHelper::DeleteSubgraphFromOutputPin(pGraphBuilder, pAudioPin));
    return kCannotRenderAudio;
}
