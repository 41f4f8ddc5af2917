/*
 * Connects an output pin to an input pin that is chosen by major type or by pin id. The public
 * functions only pick a mode and pass it down: JoinFilters finds the output pin, JoinPinToFilter
 * or JoinPinToNamedPin finds the input pin, and Join makes the one call on the graph. Each step
 * returns its first failure, so the graph is not asked to connect until both pins are known.
 */
#include "Helper/Graph/Connections.h"

#include "Helper/Graph/Filters.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/HelperCommon.h"

namespace DirectShowHelper
{
namespace
{
// Passed down unchanged to Join, so that the pin search is written once for both ways of
// connecting.
enum class Connection
{
    Intelligent,
    Direct,
};

HRESULT Join(IGraphBuilder* pGraph, IPin* pOutputPin, IPin* pInputPin, Connection connection)
{
    // The null media type leaves the choice of format to the two pins.
    return connection == Connection::Direct ? pGraph->ConnectDirect(pOutputPin, pInputPin, nullptr)
                                            : pGraph->Connect(pOutputPin, pInputPin);
}

HRESULT JoinPinToFilter(IGraphBuilder* pGraph, IPin* pOutputPin, IBaseFilter* pDownstream, REFGUID majorType,
                        Connection connection)
{
    if (!pGraph || !pOutputPin || !pDownstream)
        return E_POINTER;

    CComPtr<IPin> pInputPin;
    // Only the first free pin that fits is tried. If the connection to it fails, that failure is
    // the answer, even when the filter has other free pins of the type.
    RETURN_IF_FAILED(FindFirstUnconnectedPinByMajorType(pDownstream, PINDIR_INPUT, majorType, &pInputPin));
    return Join(pGraph, pOutputPin, pInputPin, connection);
}

HRESULT JoinFilters(IGraphBuilder* pGraph, IBaseFilter* pUpstream, REFGUID upstreamType, IBaseFilter* pDownstream,
                    REFGUID downstreamType, Connection connection)
{
    if (!pGraph || !pUpstream || !pDownstream)
        return E_POINTER;

    CComPtr<IPin> pOutputPin;
    // The output pin is sought first, so when neither filter has a fitting pin the caller sees the
    // upstream filter's failure.
    RETURN_IF_FAILED(FindFirstUnconnectedPinByMajorType(pUpstream, PINDIR_OUTPUT, upstreamType, &pOutputPin));
    return JoinPinToFilter(pGraph, pOutputPin, pDownstream, downstreamType, connection);
}

HRESULT JoinPinToNamedPin(IGraphBuilder* pGraph, IPin* pOutputPin, IBaseFilter* pDownstream, LPCWSTR pszPinId,
                          Connection connection)
{
    if (!pGraph || !pOutputPin || !pDownstream || !pszPinId)
        return E_POINTER;

    CComPtr<IPin> pInputPin;
    // FindPin goes by the pin's id, which may differ from the name shown for it. Unlike the search
    // by type, this does not check that the pin is free; a pin already in use is left for the
    // graph to refuse.
    RETURN_IF_FAILED(pDownstream->FindPin(pszPinId, &pInputPin));
    return Join(pGraph, pOutputPin, pInputPin, connection);
}
} // namespace

HRESULT ConnectFirstUnconnectedPinsByMajorType(IGraphBuilder* pGraph, IBaseFilter* pUpstream, REFGUID upstreamType,
                                               IBaseFilter* pDownstream, REFGUID downstreamType)
{
    return JoinFilters(pGraph, pUpstream, upstreamType, pDownstream, downstreamType, Connection::Intelligent);
}

HRESULT ConnectFirstUnconnectedPinsByMajorTypeDirect(IGraphBuilder* pGraph, IBaseFilter* pUpstream,
                                                     REFGUID upstreamType, IBaseFilter* pDownstream,
                                                     REFGUID downstreamType)
{
    return JoinFilters(pGraph, pUpstream, upstreamType, pDownstream, downstreamType, Connection::Direct);
}

HRESULT ConnectPinToFirstUnconnectedPinByMajorType(IGraphBuilder* pGraph, IPin* pOutputPin, IBaseFilter* pDownstream,
                                                   REFGUID majorType)
{
    return JoinPinToFilter(pGraph, pOutputPin, pDownstream, majorType, Connection::Intelligent);
}

HRESULT ConnectPinToFirstUnconnectedPinByMajorTypeDirect(IGraphBuilder* pGraph, IPin* pOutputPin,
                                                         IBaseFilter* pDownstream, REFGUID majorType)
{
    return JoinPinToFilter(pGraph, pOutputPin, pDownstream, majorType, Connection::Direct);
}

HRESULT ConnectPinToPinByName(IGraphBuilder* pGraph, IPin* pOutputPin, IBaseFilter* pDownstream, LPCWSTR pszPinId)
{
    return JoinPinToNamedPin(pGraph, pOutputPin, pDownstream, pszPinId, Connection::Intelligent);
}

HRESULT ConnectPinToPinByNameDirect(IGraphBuilder* pGraph, IPin* pOutputPin, IBaseFilter* pDownstream, LPCWSTR pszPinId)
{
    return JoinPinToNamedPin(pGraph, pOutputPin, pDownstream, pszPinId, Connection::Direct);
}

HRESULT AppendNullRenderer(IGraphBuilder* pGraph, IPin* pPin)
{
    if (!pGraph || !pPin)
        return E_POINTER;

    CComPtr<IBaseFilter> pRenderer;
    // The name is just a label in the graph and does not limit the renderer to audio.
    RETURN_IF_FAILED(AddFilterByCLSID(pGraph, CLSID_NullRenderer, L"Null Renderer (Audio)", &pRenderer));
    // Connects intelligently, so the graph may put filters between the pin and the renderer.
    return ConnectPinToPinByName(pGraph, pPin, pRenderer, L"In");
}
} // namespace DirectShowHelper
