/*
 * Decodes a video pin along one of two paths, chosen by a flag. The builder path hands over the
 * video and subpicture pins together and takes the decoded pins from the result. The direct path
 * tries KyVideo, then the allowed fallbacks in table order, then automatic graph building, and
 * stops at the first success. Both paths write straight to the caller's out pointers, which travel
 * in a Request.
 */
#include "Helper/Decoding/VideoDecodeChain.h"

#include "Helper/Decoding/DSSrcBuilderWrapper.h"
#include "Helper/Decoding/Decoders.h"
#include "Helper/Decoding/DirectDecoding.h"
#include "Helper/Graph/Filters.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/HelperCommon.h"
#include "Outside/VideoDecoders.h"

namespace DirectShowHelper
{
namespace
{
// The arguments of DecodeVideo.
struct Request
{
    // These are borrowed pointers without references, valid only during the DecodeVideo call.
    IGraphBuilder* pGraph;
    LONG lFlags;
    IPin* pVideoPin;
    IPin* pSubpicturePin;
    IPin** ppDecodedPin;
    IPin** ppLine21Pin;
};

struct FallbackDecoder
{
    // Serves both as the permission bit and, in DecodeWithFallback, to recognize the QuickTime
    // entry.
    ZoltVideoDecoderFlags allowedBy;
    const CLSID* pClsid;
    LPCWSTR pszName;
};

// The order is the order of the attempts.
constexpr FallbackDecoder kFallbackDecoders[] = {
    {EZVD_AllowQuickTimeDecoder, &CLSID_KyQTVideoDecoder, L"Zolt Quicktime Video Decoder"},
    {EZVD_AllowAviDecompressor, &CLSID_AVIDec, L"AVI Decompressor"},
    {EZVD_AllowColorspaceConverter, &CLSID_KyColorspace, L"Zolt Colorspace Converter"},
};

HRESULT DecodeWithBuilder(const Request& request)
{
    PinList sourcePins{request.pVideoPin};
    if (request.pSubpicturePin)
        sourcePins.push_back(request.pSubpicturePin);

    CComPtr<IEnumPins> pSourcePins;
    QV_RETURN_IF_FAILED(CDSSrcBuilderWrapper::PinListToEnumPins(sourcePins, &pSourcePins));

    const CDSSrcBuilderWrapper builder(request.pGraph);
    PinList listDecodedVideoPins;
    PinList listDecodedAudioPins;
    QV_RETURN_IF_FAILED(builder.Decode(pSourcePins, request.lFlags, 0, listDecodedVideoPins, listDecodedAudioPins));
    QV_RETURN_IF_FALSE((listDecodedVideoPins.size() == 1) || (listDecodedVideoPins.size() == 2), E_UNEXPECTED);

    listDecodedVideoPins.front().CopyTo(request.ppDecodedPin);
    if (listDecodedVideoPins.size() == 2)
        QV_RETURN_IF_FAILED(listDecodedVideoPins.back().CopyTo(request.ppLine21Pin));
    return S_OK;
}

HRESULT DecodeWithKyVideo(const Request& request)
{
    CComPtr<IBaseFilter> pDecoder;
    RETURN_IF_FAILED(AddZoltVideoDecoder(request.pGraph, request.lFlags, &pDecoder));
    // Must come before the subpicture connection: it occupies an input with the video pin and
    // removes the decoder if that fails.
    RETURN_IF_FAILED(ConnectDecoder(request.pGraph, request.pVideoPin, pDecoder, request.ppDecodedPin));

    // The picture plays without subpictures and captions too.
    CComPtr<IPin> pSubpictureInput;
    // Pin numbers start at 0, so this is the second input. The result of the connection is
    // deliberately not returned.
    if (request.pSubpicturePin && SUCCEEDED(GetPinByNumber(pDecoder, PINDIR_INPUT, 1, &pSubpictureInput)))
        request.pGraph->ConnectDirect(request.pSubpicturePin, pSubpictureInput, nullptr);
    if (request.ppLine21Pin)
        FindFirstPinByMajorType(pDecoder, PINDIR_OUTPUT, MEDIATYPE_AUXLine21Data, request.ppLine21Pin);
    return S_OK;
}

HRESULT DecodeWithFallback(const Request& request, const FallbackDecoder& fallback)
{
    CComPtr<IBaseFilter> pDecoder;
    const HRESULT hr = AddFilterByCLSID(request.pGraph, *fallback.pClsid, fallback.pszName, &pDecoder);
    if (SUCCEEDED(hr))
        return ConnectDecoder(request.pGraph, request.pVideoPin, pDecoder, request.ppDecodedPin);

    if (fallback.allowedBy == EZVD_AllowQuickTimeDecoder)
        QV_LOG_WARNING(L"%s could not be loaded, maybe Quicktime is not installed.", fallback.pszName);
    return hr;
}

HRESULT DecodeAutomatically(const Request& request)
{
    QV_LOG_INFO(L"None of the known decoder filter worked. Trying automatic video decoding.");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr, L"decoding video pin using automatic graphbuilding");
    // The assignment gives hr its final value before the logging on exit reads it.
    return hr = DecodeByMediaDetection(request.pGraph, request.pVideoPin, request.ppDecodedPin);
}

HRESULT DecodeDirectly(const Request& request)
{
    HRESULT hr = DecodeWithKyVideo(request);
    if (SUCCEEDED(hr))
        return S_OK;
    QV_LOG_ERROR(L"Cannot decode video pin with KyVideo");

    for (const FallbackDecoder& fallback : kFallbackDecoders)
    {
        // Flags of 0x24 choose the direct path and allow the QuickTime decoder alone; the other
        // two entries are skipped.
        if (!(request.lFlags & fallback.allowedBy))
            continue;
        hr = DecodeWithFallback(request, fallback);
        if (SUCCEEDED(hr))
            return S_OK;
    }
    // The Zolt-only flag bars just this last step. The caller then gets the error of the latest
    // attempt: with flags of 0x60 no fallback is allowed, so it is the one from KyVideo.
    return request.lFlags & EZVD_ZoltDecoderOnly ? hr : DecodeAutomatically(request);
}
} // namespace

HRESULT DecodeVideo(IGraphBuilder* pGraph, LONG lZoltVideoDecoderFlags, IPin* pVideoPin, IPin* pSubpicturePin,
                    IPin** ppDecodedPin, IPin** ppLine21Pin)
try
{
    // ppLine21Pin is not cleared here, so a caller that wants to know whether a pin was found must
    // set it to null beforehand.
    if (!ClearOutParameter(ppDecodedPin) || !pGraph || !pVideoPin)
        return E_POINTER;

    const Request request{pGraph, lZoltVideoDecoderFlags, pVideoPin, pSubpicturePin, ppDecodedPin, ppLine21Pin};
    return lZoltVideoDecoderFlags & EZVD_NoSourceGraphBuilder ? DecodeDirectly(request) : DecodeWithBuilder(request);
}
QV_CATCH_RETURN()
} // namespace DirectShowHelper
