// The stages of the video chain that change the format of the picture. A stage whose filter fails is left out; only
// the questions that decide about a stage can fail the chain.
#pragma once

#include "ContentHandlerBase/Engine/Video/Chain/AdapterQuestion.h"
#include "ContentHandlerBase/Engine/Video/Chain/ChainEnd.h"
#include "Settings/QVPCGraphSettings.h"

// Converts to a colour space that the resizer and the frame-rate converter take, if they are to come and the chain
// offers none.
HRESULT PrepareColorspace(const CQVPCGraphSettings& settings, CChainEnd& chain);

void AppendForcedResize(const CQVPCGraphSettings& settings, CChainEnd& chain);

// Whether the YUY2 stage of a chain with these flags asks the display adapter: they have the conversion depend on it,
// and do not force it.
bool AsksAdapterForYUY2(long lFlagsDecodeVideo);

// Converts to YUY2 when the flags force it, or have it depend on the display adapter and that needs it.
HRESULT AppendYUY2Conversion(long lFlagsDecodeVideo, CAdapterQuestion& adapter, CChainEnd& chain);
