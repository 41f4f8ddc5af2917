/*
 * Joins a decoder's output pins to a renderer, falling back from strict to permissive ways of
 * connecting. The video pin gets up to three tries, and a try that fails must leave it
 * unconnected, or the next would have nothing to work with. The alpha pin is optional: its
 * function starts from the video pin, finds the decoder that owns it and connects the extra output
 * only for known decoders. The video pin must be connected first, because both functions take the
 * first unconnected input of the renderer.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/RendererConnection.h"

#include "ContentHandlerBase/Engine/Video/Renderers/DeveloperQuestions.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/VideoDecoders.h"
#include "RuntimeLogger/Log.h"

namespace
{
HRESULT ConnectThroughColorspaceConverter(IGraphBuilder* pGraph, IPin* pVideoPin, IBaseFilter* pRenderer)
{
    CComPtr<IBaseFilter> pColorSpace;
    // The guard captures the pointer by reference, so it sees the filter that AddFilterByCLSID
    // stores later. If either link fails, it takes the converter out again, which frees the video
    // pin for the next try.
    ScopeExit removeConverter([&] { DirectShowHelper::DisconnectAndRemoveFilter(pGraph, pColorSpace); });
    QV_RETURN_IF_FAILED(
        DirectShowHelper::AddFilterByCLSID(pGraph, CLSID_KyColorspace, L"Zolt Colorspace Converter", &pColorSpace));
    QV_RETURN_IF_FAILED_AS("call",
                           "DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pVideoPin, "
                           "pColorSpace, MEDIATYPE_NULL)",
                           DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(
                               pGraph, pVideoPin, pColorSpace, MEDIATYPE_NULL));
    QV_RETURN_IF_FAILED_AS("call",
                           "DirectShowHelper::ConnectFirstUnconnectedPinsByMajorTypeDirect(pGraph, pColorSpace, "
                           "MEDIATYPE_NULL, pRenderer, MEDIATYPE_NULL)",
                           DirectShowHelper::ConnectFirstUnconnectedPinsByMajorTypeDirect(
                               pGraph, pColorSpace, MEDIATYPE_NULL, pRenderer, MEDIATYPE_NULL));
    // Both links stand; from here the graph's own reference keeps the converter.
    removeConverter.Dismiss();
    return S_OK;
}

bool HasAlphaPin(REFCLSID clsidDecoder)
{
    return clsidDecoder == CLSID_KyVideoDecoder || clsidDecoder == CLSID_KyVideoDecoderOld ||
           clsidDecoder == CLSID_CMPEG2VidDecoderDS;
}
} // namespace

HRESULT ConnectVideoPinToRenderer(IGraphBuilder* pGraph, IPin* pVideoPin, IBaseFilter* pRenderer)
{
    QV_RETURN_IF_NULL(pGraph);
    QV_RETURN_IF_NULL(pVideoPin);
    QV_RETURN_IF_NULL(pRenderer);

    if (SUCCEEDED(DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pVideoPin, pRenderer,
                                                                                     MEDIATYPE_NULL)))
    {
        return S_OK;
    }

    QV_LOG_INFO(L"Direct connection to renderer failed, trying connection via KyColorSpace");
    if (SUCCEEDED(ConnectThroughColorspaceConverter(pGraph, pVideoPin, pRenderer)))
        return S_OK;

    QV_LOG_INFO(L"Direct connection to renderer or connection via KyColorspace failed, trying intelligent connect");
    // Here the graph may put filters of its own choice in between. Of the failures, only this last
    // one reaches the caller.
    return QV_LOG_IF_FAILED(
        DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorType(pGraph, pVideoPin, pRenderer, MEDIATYPE_NULL));
}

HRESULT CheckAndConnectAlphaPin(IGraphBuilder* pGraph, IPin* pVideoPin, IBaseFilter* pRenderer)
{
    if (!pGraph || !pVideoPin || !pRenderer)
        return E_POINTER;
    // Answers count from 0 in the order listed, so 0 is the wish to disable.
    if (AskDeveloper(L"Do you want to disable the alpha pin?",
                     L"Yes, disable the alpha pin;No, try to use the alpha pin as usual", 1) == 0)
    {
        return S_OK;
    }

    CComPtr<IBaseFilter> pDecoder;
    QV_RETURN_IF_FAILED(DirectShowHelper::GetPinFilter(pVideoPin, &pDecoder));
    QV_RETURN_IF_NULL(pDecoder);
    CLSID clsidDecoder{};
    QV_RETURN_IF_FAILED(pDecoder->GetClassID(&clsidDecoder));
    if (!HasAlphaPin(clsidDecoder))
        return S_OK;

    CComPtr<IPin> pAlphaPin;
    // The second name is looked up only if the first is not found. A decoder with neither still
    // counts as success.
    if (FAILED(pDecoder->FindPin(L"Alpha Out", &pAlphaPin)) &&
        FAILED(pDecoder->FindPin(L"~Subpicture Output", &pAlphaPin)))
    {
        return S_OK;
    }
    if (SUCCEEDED(DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pAlphaPin, pRenderer,
                                                                                     MEDIATYPE_NULL)))
    {
        QV_LOG_INFO(L"Alpha pin found and sucessfully connected");
    }
    return S_OK;
}
