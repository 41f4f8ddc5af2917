/*
 * Two ways to get from a compressed pin to a decoded one: through a decoder that the caller has
 * already added, or through whatever the graph connects in between.
 */
#include "Helper/Decoding/DirectDecoding.h"

#include "Helper/Graph/Connections.h"
#include "Helper/Graph/CustomFilters.h"
#include "Helper/Graph/GraphMaintenance.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/Graph/Pins.h"
#include "Helper/HelperCommon.h"

namespace DirectShowHelper
{
HRESULT ConnectDecoder(IGraphBuilder* pGraph, IPin* pPin, IBaseFilter* pDecoder, IPin** ppDecodedPin)
{
    HRESULT hr = ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pPin, pDecoder, MEDIATYPE_NULL);
    if (SUCCEEDED(hr))
        hr = GetPinByNumber(pDecoder, PINDIR_OUTPUT, 0, ppDecodedPin);
    // Also covers a decoder that connected but has no output pin. Removing it frees the source
    // pin, which DecodeDirectly needs for its next attempt.
    if (FAILED(hr))
        DisconnectAndRemoveFilter(pGraph, pDecoder);
    return hr;
}

HRESULT DecodeByMediaDetection(IGraphBuilder* pGraph, IPin* pPin, IPin** ppDecodedPin)
{
    CComPtr<IBaseFilter> pRenderer;
    CComPtr<IPin> pRendererPin;
    RETURN_IF_FAILED(
        AddCustomFilter(pGraph, &IQVPCCustomFilterFactory::CreateMediaDetectFilter, L"Zolt Media Detect", &pRenderer));
    // The renderer only shows where decoding ends, and leaves the graph whether or not the connection came about.
    const ScopeExit removeRenderer([&] { DisconnectAndRemoveFilter(pGraph, pRenderer); });
    RETURN_IF_FAILED(ConnectPinToFirstUnconnectedPinByMajorType(pGraph, pPin, pRenderer, MEDIATYPE_NULL));
    RETURN_IF_FAILED(GetPinByNumber(pRenderer, PINDIR_INPUT, 0, &pRendererPin));
    // The feeding pin must be read while the renderer is still connected. The scope exit runs
    // after this call and leaves the returned pin unconnected.
    return GetConnectedPin(pRendererPin, ppDecodedPin);
}
} // namespace DirectShowHelper
