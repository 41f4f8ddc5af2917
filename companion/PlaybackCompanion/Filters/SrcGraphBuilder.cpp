/*
 * Searches depth first for filters that turn a pin's stream into decoded audio or video. Decode
 * takes the input pins one by one; DecodePin tries the registered filters that accept a pin,
 * DecodeThrough puts one into the graph and connects it, and DecodeOutputs leads from its outputs
 * back into DecodePin. Callbacks can refuse a filter and hear of those added and connected. An
 * attempt that yields no decoded pin takes its filter out again before the next candidate is
 * tried. SetFiltergraph has to come before Decode.
 */
#include "Filters/SrcGraphBuilder.h"

#include "Platform/Filters/Enumerators.h"
#include "Platform/Filters/PinQueries.h"
#include "RuntimeLogger/Log.h"

namespace
{

// Enough for a parser, a decoder and a converter. Filters that take anything would otherwise be chained for ever.
constexpr int kLongestChain = 3;

bool IsSubpicturePin(IPin* pPin)
{
    return std::ranges::any_of(OfferedTypes(pPin),
                               [](const CMediaType& type) { return type.subtype == MEDIASUBTYPE_DVD_SUBPICTURE; });
}

bool IsLine21Pin(IPin* pPin)
{
    return std::ranges::any_of(OfferedTypes(pPin),
                               [](const CMediaType& type) { return type.majortype == MEDIATYPE_AUXLine21Data; });
}

} // namespace

STDMETHODIMP CKyDSSrcGraphBuilder::SetFiltergraph(IGraphBuilder* pGraph)
{
    m_pGraph = pGraph;
    return S_OK;
}

STDMETHODIMP CKyDSSrcGraphBuilder::AddCallbacks(IKyConfigurationCallbacks* pCallbacks)
try
{
    QV_RETURN_IF_NULL(pCallbacks);
    m_callbacks.push_back(pCallbacks);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CKyDSSrcGraphBuilder::Decode(IEnumPins* pInputPins, IEnumPins** ppDecodedPins)
try
{
    QV_RETURN_IF_NULL_OUT(ppDecodedPins);
    *ppDecodedPins = nullptr;
    QV_RETURN_IF_NULL(pInputPins);
    QV_RETURN_IF_FALSE(m_pGraph, E_UNEXPECTED);
    QV_RETURN_IF_FAILED(pInputPins->Reset());

    PinVector decoded;
    m_decoders.clear();
    for (const CComPtr<IPin>& pPin : RemainingPins(pInputPins))
    {
        // Subpictures have no output of their own: a video decoder blends them in, if it can.
        if (IsSubpicturePin(pPin))
            std::ranges::any_of(m_decoders, [&](IBaseFilter* pDecoder) { return ConnectToFreeInput(pPin, pDecoder); });
        else
            std::ranges::copy(DecodePin(pPin, kLongestChain), std::back_inserter(decoded));
    }

    QV_RETURN_IF_FALSE(!decoded.empty(), VFW_E_CANNOT_CONNECT);
    // The enumerator holds its own copy of the list, so the pins stay referenced after this call
    // returns.
    return CreateUnknown<CEnumPins>(ppDecodedPins, [decoded] { return decoded; });
}
QV_CATCH_RETURN()

CKyDSSrcGraphBuilder::PinVector CKyDSSrcGraphBuilder::DecodePin(IPin* pPin, int filtersLeft)
{
    // The type is tested before the budget, so the outputs of the third filter in a chain still
    // count if they are decoded: the budget goes 3, 2, 1, 0, and at 0 no further filter is tried.
    if (OffersDecodedType(pPin))
        return {pPin};
    if (filtersLeft == 0)
        return {};

    for (const RegisteredFilter& candidate : FindFiltersAccepting(OfferedTypes(pPin)))
    {
        if (PinVector decoded = DecodeThrough(candidate, pPin, filtersLeft - 1); !decoded.empty())
            return decoded;
    }
    return {};
}

CKyDSSrcGraphBuilder::PinVector CKyDSSrcGraphBuilder::DecodeThrough(const RegisteredFilter& candidate, IPin* pPin,
                                                                    int filtersLeft)
{
    CComPtr<IBaseFilter> pFilter;
    // The callbacks are asked first, so a refused filter is not even created.
    if (!IsAllowed(candidate.classId) || FAILED(candidate.Create(&pFilter)) ||
        FAILED(m_pGraph->AddFilter(pFilter, candidate.name.c_str())))
        return {};
    for (IKyConfigurationCallbacks* pCallbacks : m_callbacks)
        pCallbacks->AfterFilterAdded(&candidate.classId, pFilter);

    PinVector decoded;
    if (ConnectToFreeInput(pPin, pFilter))
    {
        for (IKyConfigurationCallbacks* pCallbacks : m_callbacks)
            pCallbacks->AfterFilterConnected(&candidate.classId, pFilter, nullptr);
        decoded = DecodeOutputs(pFilter, filtersLeft);
    }

    // Filters further down that led nowhere have been removed by now. One that stays is listed
    // after those behind it, since their calls end first.
    if (decoded.empty())
        m_pGraph->RemoveFilter(pFilter);
    else
        m_decoders.push_back(pFilter);
    return decoded;
}

CKyDSSrcGraphBuilder::PinVector CKyDSSrcGraphBuilder::DecodeOutputs(IBaseFilter* pFilter, int filtersLeft)
{
    PinVector decoded;
    PinVector captions;
    for (const CComPtr<IPin>& pOutput : PinsOf(pFilter, PINDIR_OUTPUT))
    {
        if (IsLine21Pin(pOutput))
            captions.push_back(pOutput);
        else
            std::ranges::copy(DecodePin(pOutput, filtersLeft), std::back_inserter(decoded));
    }

    // Captions alone do not make a filter worth keeping: without other decoded output the list
    // stays empty and DecodeThrough removes the filter.
    if (!decoded.empty())
        decoded.insert(decoded.end(), captions.begin(), captions.end());
    return decoded;
}

bool CKyDSSrcGraphBuilder::IsAllowed(const CLSID& classId) const
{
    return std::ranges::all_of(m_callbacks, [&](IKyConfigurationCallbacks* pCallbacks) {
        return SUCCEEDED(pCallbacks->BeforeFilterAdded(&classId));
    });
}

bool CKyDSSrcGraphBuilder::ConnectToFreeInput(IPin* pPin, IBaseFilter* pFilter) const
{
    // ConnectDirect puts no filters in between, and the null type leaves the choice of format to
    // the two pins. The first input that connects ends the search.
    return std::ranges::any_of(PinsOf(pFilter, PINDIR_INPUT), [&](IPin* pInput) {
        return !PeerOf(pInput) && SUCCEEDED(m_pGraph->ConnectDirect(pPin, pInput, nullptr));
    });
}
