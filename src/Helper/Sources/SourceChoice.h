// Chooses, adds and opens the first filter of a playback graph.
#pragma once

#include "Helper/Graph/FilterConfigurationCallback.h"

namespace DirectShowHelper
{
// At least one of stream and URI (or plain path) must be given. The media type is a MIME type or a media-type
// descriptor; it and the callback may be null. Hands out the filter from whose output pins decoding goes on: the
// splitter when the source needs one. When no candidate works the answer is E_FAIL and the graph is as it was. When
// Windows Media content could not be prepared, that failure is the answer even though a filter may be handed out.
HRESULT AddSourceFilterToGraph(IGraphBuilder* pGraph, IStream* pStream, LPCWSTR pszUri, LPCWSTR pszMediaType,
                               IFilterConfigurationCallback* pCallback, IBaseFilter** ppFilter);

// Adds our own source filter for raw PCM streams.
HRESULT AddMultipleAudioSource(IGraphBuilder* pGraph, IBaseFilter** ppFilter);
} // namespace DirectShowHelper
