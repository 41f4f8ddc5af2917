/*
 * Turns one or more unconnected audio pins into a single pin with decoded audio. DecodeAudio
 * passes its pin as a list of one to DecodeListOfAudioPins, which decodes each pin through
 * DecodeAudio_internal and gives the successful ones to ProcessAudioPinListAfterDecode. That last
 * step joins several pins with a switch filter and may put a sound processor behind them. The
 * flags travel unchanged through all these steps and choose the decoders and whether the processor
 * is used. The filters are added to the caller's graph along the way.
 */
#include "Helper/Decoding/AudioDecodeChain.h"

#include "Helper/Decoding/DSSrcBuilderWrapper.h"
#include "Helper/Decoding/Decoders.h"
#include "Helper/Decoding/DirectDecoding.h"
#include "Helper/Graph/Connections.h"
#include "Helper/Graph/Enumerators.h"
#include "Helper/Graph/Filters.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/Graph/Pins.h"
#include "Helper/HelperCommon.h"
#include "Outside/AudioFilters.h"
#include "RuntimeLogger/ValueText.h"

namespace DirectShowHelper
{
namespace
{
std::wstring CountToText(size_t count)
{
    return QVRuntimeLogger::DefaultStringConverter::ToString(static_cast<ULONG>(count));
}

HRESULT DecodeWithBuilder(IGraphBuilder* pGraph, LONG lFlags, IPin* pPin, IPin** ppDecodedPin)
{
    PinList listDecodedAudioPins;
    QV_RETURN_IF_FAILED(CDSSrcBuilderWrapper(pGraph).Decode(pPin, 0, lFlags, listDecodedAudioPins));
    // The callers expect one decoded pin for each pin they pass in, so none or several count as a
    // failure.
    QV_RETURN_IF_FALSE(listDecodedAudioPins.size() == 1, E_UNEXPECTED);
    return listDecodedAudioPins.front().CopyTo(ppDecodedPin);
}

HRESULT DecodeWithKyAudio(IGraphBuilder* pGraph, LONG lFlags, IPin* pPin, IPin** ppDecodedPin)
{
    CComPtr<IBaseFilter> pDecoder;
    RETURN_IF_FAILED(AddZoltAudioDecoder(pGraph, lFlags, &pDecoder));
    return ConnectDecoder(pGraph, pPin, pDecoder, ppDecodedPin);
}

HRESULT DecodeWithQuickTime(IGraphBuilder* pGraph, IPin* pPin, IPin** ppDecodedPin)
{
    CComPtr<IBaseFilter> pDecoder;
    const HRESULT hr = AddFilterByCLSID(pGraph, CLSID_KyQTAudioDecoder, L"Zolt Quicktime Audio Decoder", &pDecoder);
    // Only a decoder that cannot be loaded is reported here; a failed connection is logged by
    // DecodeDirectly.
    if (SUCCEEDED(hr))
        return ConnectDecoder(pGraph, pPin, pDecoder, ppDecodedPin);

    QV_LOG_WARNING(L"Zolt Quicktime Audio Decoder could not be loaded, maybe Quicktime is not installed.");
    return hr;
}

// Tries the decoders in a fixed order and stops at the first success. The result of a failure is
// that of the last attempt made: with both EZAD_AllowQuickTimeDecoder and EZAD_ZoltDecoderOnly
// set, media detection is left out and the QuickTime result is returned.
HRESULT DecodeDirectly(IGraphBuilder* pGraph, LONG lFlags, IPin* pPin, IPin** ppDecodedPin)
{
    HRESULT hr = DecodeWithKyAudio(pGraph, lFlags, pPin, ppDecodedPin);
    if (SUCCEEDED(hr))
        return S_OK;
    QV_LOG_WARNING(L"Cannot decode audio pin using KyAudio");

    if (lFlags & EZAD_AllowQuickTimeDecoder)
    {
        hr = DecodeWithQuickTime(pGraph, pPin, ppDecodedPin);
        if (SUCCEEDED(hr))
            return S_OK;
        QV_LOG_WARNING(L"Cannot decode pin using KyQTAudioDecoder");
    }

    if (!(lFlags & EZAD_ZoltDecoderOnly))
    {
        QV_LOG_INFO(L"Trying media detection for audio pin");
        hr = DecodeByMediaDetection(pGraph, pPin, ppDecodedPin);
        QV_LOG_INFO(SUCCEEDED(hr) ? L"Media detection succeeded" : L"Media detection failed");
        if (SUCCEEDED(hr))
            return S_OK;
    }

    QV_LOG_ERROR(L"Could not decode audio pin");
    return hr;
}

// Connects the pins to the filter, in order, and hands out its output pin.
HRESULT PassThrough(IGraphBuilder* pGraph, const PinList& pins, IBaseFilter* pFilter, IPin** ppOutputPin)
{
    // The first pin that cannot be connected ends the function; connections made before it are not
    // undone here.
    for (const auto& pPin : pins)
        QV_RETURN_IF_FAILED(ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pPin, pFilter, MEDIATYPE_NULL));
    return QV_LOG_IF_FAILED(FindFirstUnconnectedPinByMajorType(pFilter, PINDIR_OUTPUT, MEDIATYPE_NULL, ppOutputPin));
}
} // namespace

HRESULT DecodeAudio(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags, IPin* pAudioPin, IPin** ppDecodedPin)
try
{
    // The out parameter comes first in the condition, so it is cleared even when another argument
    // is null.
    if (!ClearOutParameter(ppDecodedPin) || !pGraph || !pAudioPin)
        return E_POINTER;
    return DecodeListOfAudioPins(pGraph, lZoltAudioDecoderFlags, {pAudioPin}, ppDecodedPin);
}
QV_CATCH_RETURN()

HRESULT DecodeListOfAudioPins(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags,
                              const PinList& listUnconnectedAudioPins, IPin** ppDecodedPin)
try
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pGraph);
    QV_RETURN_IF_FALSE(listUnconnectedAudioPins.size() > 0, E_INVALIDARG);

    PinList decodedPins;
    for (const auto& pPin : listUnconnectedAudioPins)
    {
        // Declared inside the loop, so each round starts with an empty pointer.
        CComPtr<IPin> pDecodedPin;
        // A pin that fails is logged and left out, and the others keep their order. The call as a
        // whole fails only if no pin is left.
        if (SUCCEEDED(QV_LOG_IF_FAILED(DecodeAudio_internal(pGraph, lZoltAudioDecoderFlags, pPin, &pDecodedPin))))
            decodedPins.push_back(pDecodedPin);
    }

    if (decodedPins.empty())
    {
        QV_LOG_ERROR(L"None of the given audio pins could be decoded");
        // Assigned as well as returned, because hr is the variable that QV_LOG_FAILURE_ON_EXIT was
        // given.
        return hr = E_FAIL;
    }
    if (decodedPins.size() < listUnconnectedAudioPins.size())
    {
        QV_LOG_WARNING(L"Only %s of the given %s audio pins could be decoded", CountToText(decodedPins.size()),
                       CountToText(listUnconnectedAudioPins.size()));
    }

    QV_RETURN_IF_FAILED(ProcessAudioPinListAfterDecode(pGraph, lZoltAudioDecoderFlags, decodedPins, ppDecodedPin));
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT FindAllUnconnectedAudioOutputPins(IBaseFilter* pFilter, PinList& pins)
try
{
    if (!pFilter)
        return E_POINTER;

    CPinEnumerator enumerator(pFilter);
    // Ends at the first failing result of the enumerator. The pins found are appended to what the
    // list already holds, and S_OK is returned even when there are none.
    for (CComPtr<IPin> pPin; SUCCEEDED(enumerator.NextUnconnectedInDirection(PINDIR_OUTPUT, &pPin));)
    {
        // A pin whose type cannot be determined is passed over like one that is not audio.
        if (VARIANT_BOOL bAudio = VARIANT_FALSE; SUCCEEDED(IsAudioPin(pPin, &bAudio)) && bAudio)
            pins.push_back(pPin);
    }
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT DecodeAudio_internal(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags, IPin* pPin, IPin** ppDecodedPin)
{
    if (!ClearOutParameter(ppDecodedPin) || !pGraph || !pPin)
        return E_POINTER;

    // The two functions share one signature, so the flag only has to select which is called.
    const auto decode = lZoltAudioDecoderFlags & EZAD_NoSourceGraphBuilder ? DecodeDirectly : DecodeWithBuilder;
    return decode(pGraph, lZoltAudioDecoderFlags, pPin, ppDecodedPin);
}

// Builds the end of the chain. Two decoded pins with the processor loaded give pins, switch,
// processor, output pin. A single pin without the processor is handed out as it is, with no filter
// added.
HRESULT ProcessAudioPinListAfterDecode(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags,
                                       const PinList& decodedPinList, IPin** ppPin)
try
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pGraph);
    QV_RETURN_IF_FALSE(decodedPinList.size() > 0, E_INVALIDARG);

    // The chain also works without the processor.
    CComPtr<IBaseFilter> pProcessor;
    if (!(lZoltAudioDecoderFlags & EZAD_NoSoundProcessor))
        QV_LOG_IF_FAILED(AddFilterByCLSID(pGraph, CLSID_KySoundProc, L"Zolt Sound Processor", &pProcessor));

    // With one pin this is already the result of the joining step; with more, the switch's output
    // pin takes its place.
    CComPtr<IPin> pJoinedPin = decodedPinList.front();
    if (decodedPinList.size() > 1)
    {
        QV_LOG_INFO(L"Detected more than one audio pin, using KySoundSwitch");
        CComPtr<IBaseFilter> pSwitcher;
        // Several pins cannot be joined without the switch, so a failure to add it ends the
        // function, unlike one with the processor.
        QV_RETURN_IF_FAILED(AddFilterByCLSID(pGraph, CLSID_KySoundSwitch, kSoundSwitcherName, &pSwitcher));
        QV_RETURN_IF_FAILED(PassThrough(pGraph, decodedPinList, pSwitcher, &pJoinedPin));
    }

    // The processor is optional only until it has been added. After that, a failure to connect it
    // is the result of the whole function.
    if (pProcessor)
        return hr = PassThrough(pGraph, {pJoinedPin}, pProcessor, ppPin);
    return hr = QV_LOG_IF_FAILED(pJoinedPin.CopyTo(ppPin));
}
QV_CATCH_RETURN()
} // namespace DirectShowHelper
