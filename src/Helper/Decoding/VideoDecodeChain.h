// Turns a compressed video pin into an unconnected pin of decoded video.
#pragma once

#include "Helper/Decoding/DecoderFlags.h"
#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
// The subpicture pin may be null. The line-21 pointer is written only when the decoder has such a pin. After a failure
// the caller removes what was added.
HRESULT DecodeVideo(IGraphBuilder* pGraph, LONG lZoltVideoDecoderFlags, IPin* pVideoPin, IPin* pSubpicturePin,
                    IPin** ppDecodedPin, IPin** ppLine21Pin);
} // namespace DirectShowHelper
