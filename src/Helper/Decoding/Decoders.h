// Adding the Zolt decoders by class identifier, and setting up every decoder that we know once it is in a graph.
#pragma once

#include "Helper/Decoding/DecoderFlags.h"
#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
HRESULT AddZoltAudioDecoder(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags, IBaseFilter** ppFilter);

// Tries both versions of the decoder; the host decides through an atom which comes first.
HRESULT AddZoltVideoDecoder(IGraphBuilder* pGraph, LONG lZoltVideoDecoderFlags, IBaseFilter** ppFilter);

// These fail only for a null filter: what a decoder refuses is logged, and the decoder is still used.
HRESULT ConfigZoltAudioDecoder(IBaseFilter* pFilter, LONG lZoltAudioDecoderFlags);
HRESULT ConfigZoltVideoDecoder(IBaseFilter* pFilter, LONG lZoltVideoDecoderFlags);
HRESULT ConfigZoltVideoDecoderHD(IBaseFilter* pFilter, LONG lZoltVideoDecoderFlags);
HRESULT ConfigSystemVideoDecoder(IBaseFilter* pFilter, LONG lZoltVideoDecoderFlags);
} // namespace DirectShowHelper
