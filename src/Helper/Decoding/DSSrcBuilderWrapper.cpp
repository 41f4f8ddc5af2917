/*
 * Hands pins to an IKyDSSrcGraphBuilder and sorts what comes back. The Decode overloads build on
 * one another: the one for a single pin wraps it in an enumerator and calls the one that fills two
 * lists, which calls the one that returns an enumerator. That last one gets its builder from
 * InitSourceBuilder, so the flags and callbacks of one call do not reach the next.
 */
#include "Helper/Decoding/DSSrcBuilderWrapper.h"

#include "Helper/Decoding/DSSrchBuilderCallbacks.h"
#include "Helper/HelperCommon.h"

namespace DirectShowHelper
{
// The out pointer is cleared first, so a failure part way through does not hand out a half-filled
// enumerator. The final QueryInterface takes a reference that outlives the local one.
HRESULT CDSSrcBuilderWrapper::PinListToEnumPins(const PinList& pins, IEnumPins** ppEnumPins)
{
    if (!ClearOutParameter(ppEnumPins))
        return E_POINTER;

    CComPtr<IChangeableEnumPins> pChangeableEnumPins;
    QV_RETURN_IF_FAILED(pChangeableEnumPins.CoCreateInstance(CLSID_ChangeableEnumPins));
    for (const auto& pPin : pins)
        QV_RETURN_IF_FAILED(pChangeableEnumPins->Add(pPin));
    return QV_LOG_IF_FAILED(pChangeableEnumPins.QueryInterface(ppEnumPins));
}

HRESULT CDSSrcBuilderWrapper::InitSourceBuilder(LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags,
                                                IKyDSSrcGraphBuilder** ppBuilder) const
{
    // The constructor accepts a null graph, so it is caught here, when a pin is first decoded.
    QV_RETURN_IF_NULL(m_pGraph);

    CComPtr<IKyDSSrcGraphBuilder> pBuilder;
    QV_RETURN_IF_FAILED(pBuilder.CoCreateInstance(CLSID_KyDSSrcGraphBuilder));
    QV_RETURN_IF_FAILED(pBuilder->SetFiltergraph(m_pGraph));

    CComPtr<IKyConfigurationCallbacks> pCallbacks;
    // m_pCallback is passed on as a raw pointer and must stay valid while the builder can still
    // call it.
    QV_RETURN_IF_FAILED(CDSSrchBuilderCallbacks::CreateDSSrchBuilderCallbacks(m_pCallback, lZoltVideoDecoderFlags,
                                                                              lZoltAudioDecoderFlags, &pCallbacks));
    QV_RETURN_IF_FAILED(pBuilder->AddCallbacks(pCallbacks));
    return QV_LOG_IF_FAILED(pBuilder.CopyTo(ppBuilder));
}

HRESULT CDSSrcBuilderWrapper::Decode(IEnumPins* pInputPins, LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags,
                                     IEnumPins** ppDecodedPins) const
{
    if (!ClearOutParameter(ppDecodedPins) || !pInputPins)
        return E_POINTER;

    CComPtr<IKyDSSrcGraphBuilder> pBuilder;
    QV_RETURN_IF_FAILED(InitSourceBuilder(lZoltVideoDecoderFlags, lZoltAudioDecoderFlags, &pBuilder));
    return QV_LOG_IF_FAILED(pBuilder->Decode(pInputPins, ppDecodedPins));
}

HRESULT CDSSrcBuilderWrapper::Decode(IEnumPins* pInputPins, LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags,
                                     PinList& videoPins, PinList& audioPins) const
{
    if (!pInputPins)
        return E_POINTER;

    CComPtr<IEnumPins> pDecodedPins;
    PinList decodedPins;
    QV_RETURN_IF_FAILED(Decode(pInputPins, lZoltVideoDecoderFlags, lZoltAudioDecoderFlags, &pDecodedPins));
    QV_RETURN_IF_FAILED(EnumPinsToPinList(pDecodedPins, decodedPins));
    return QV_LOG_IF_FAILED(GetVideoAndAudioPins(decodedPins, videoPins, audioPins));
}

HRESULT CDSSrcBuilderWrapper::Decode(IPin* pPin, LONG lZoltVideoDecoderFlags, LONG lZoltAudioDecoderFlags,
                                     PinList& decodedPins) const
try
{
    if (!pPin)
        return E_POINTER;

    CComPtr<IEnumPins> pInputPins;
    PinList videoPins;
    PinList audioPins;
    QV_RETURN_IF_FAILED(PinListToEnumPins({pPin}, &pInputPins));
    QV_RETURN_IF_FAILED(Decode(pInputPins, lZoltVideoDecoderFlags, lZoltAudioDecoderFlags, videoPins, audioPins));

    // Video wins: two video pins and one audio pin give a list of the two video pins. When both
    // lists are empty the result is still S_OK and decodedPins keeps what it held, so callers must
    // look at the list too.
    if (!videoPins.empty())
        decodedPins = std::move(videoPins);
    else if (!audioPins.empty())
        decodedPins = std::move(audioPins);
    return S_OK;
}
QV_CATCH_RETURN()
} // namespace DirectShowHelper
