// The source-graph builder: puts registered decoders behind output pins until they offer uncompressed audio or video.
#pragma once

#include "Filters/RegisteredFilters.h"
#include "Outside/SourceGraphBuilder.h"
#include "Platform/Filters/Unknown.h"

// Used by one thread, the one that builds the graph.
class CKyDSSrcGraphBuilder : public WithInterfaces<CUnknown, IKyDSSrcGraphBuilder>
{
public:
    CKyDSSrcGraphBuilder() = default;

    STDMETHODIMP SetFiltergraph(IGraphBuilder* pGraph) override;
    STDMETHODIMP AddCallbacks(IKyConfigurationCallbacks* pCallbacks) override;

    // Succeeds when at least one pin could be decoded. A pin that is decoded already comes back as it is.
    STDMETHODIMP Decode(IEnumPins* pInputPins, IEnumPins** ppDecodedPins) override;

    STDMETHODIMP Reserved1() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved6() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() override { return E_NOTIMPL; }

private:
    using PinVector = std::vector<CComPtr<IPin>>;

    // Each gives the decoded pins, or none with the graph as it was.
    PinVector DecodePin(IPin* pPin, int filtersLeft);
    PinVector DecodeThrough(const RegisteredFilter& candidate, IPin* pPin, int filtersLeft);
    PinVector DecodeOutputs(IBaseFilter* pFilter, int filtersLeft);

    bool IsAllowed(const CLSID& classId) const;
    bool ConnectToFreeInput(IPin* pPin, IBaseFilter* pFilter) const;

    CComPtr<IGraphBuilder> m_pGraph;
    std::vector<CComPtr<IKyConfigurationCallbacks>> m_callbacks;
    std::vector<CComPtr<IBaseFilter>> m_decoders; // Those that the current Decode has left in the graph.
};
