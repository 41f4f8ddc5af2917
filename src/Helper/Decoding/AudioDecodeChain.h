// Turns the compressed audio pins of a splitter into one unconnected pin of decoded audio: decoders, the sound switcher
// when there are several, and the sound processor. After a failure the caller removes what was added.
#pragma once

#include "Helper/Decoding/DecoderFlags.h"
#include "Helper/Graph/PinList.h"

namespace DirectShowHelper
{
// The name under which the sound switcher can be found in the graph.
inline constexpr wchar_t kSoundSwitcherName[] = L"Zolt Sound Switcher";

HRESULT DecodeAudio(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags, IPin* pAudioPin, IPin** ppDecodedPin);

// Succeeds as long as one of the pins can be decoded.
HRESULT DecodeListOfAudioPins(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags,
                              const PinList& listUnconnectedAudioPins, IPin** ppDecodedPin);

// Appends; finding none is no failure.
HRESULT FindAllUnconnectedAudioOutputPins(IBaseFilter* pFilter, PinList& pins);

// The two stages of the chain: decoding one pin, and joining and processing the decoded ones.
HRESULT DecodeAudio_internal(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags, IPin* pPin, IPin** ppDecodedPin);
HRESULT ProcessAudioPinListAfterDecode(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags,
                                       const PinList& decodedPinList, IPin** ppPin);
} // namespace DirectShowHelper
