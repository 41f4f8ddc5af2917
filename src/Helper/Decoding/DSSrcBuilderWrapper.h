// Decodes pins through the outside source-graph builder, which chooses and inserts the decoders.
#pragma once

#include "Helper/Graph/FilterConfigurationCallback.h"
#include "Helper/Graph/PinList.h"
#include "Outside/SourceGraphBuilder.h"

namespace DirectShowHelper
{
// Every Decode makes a builder of its own. The filters that it adds stay in the graph.
class CDSSrcBuilderWrapper
{
public:
    explicit CDSSrcBuilderWrapper(IGraphBuilder* pGraph, IFilterConfigurationCallback* pCallback = nullptr)
        : m_pGraph(pGraph), m_pCallback(pCallback)
    {
    }

    static HRESULT PinListToEnumPins(const PinList& pins, IEnumPins** ppEnumPins);

    HRESULT InitSourceBuilder(LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags,
                              IKyDSSrcGraphBuilder** ppBuilder) const;

    HRESULT Decode(IEnumPins* pInputPins, LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags,
                   IEnumPins** ppDecodedPins) const;

    // Appends to the two lists.
    HRESULT Decode(IEnumPins* pInputPins, LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags, PinList& videoPins,
                   PinList& audioPins) const;

    // Replaces the list by the decoded video pins or, when there are none, by the decoded audio pins.
    HRESULT Decode(IPin* pPin, LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags, PinList& decodedPins) const;

private:
    CComPtr<IGraphBuilder> m_pGraph;
    IFilterConfigurationCallback* m_pCallback;
};
} // namespace DirectShowHelper
