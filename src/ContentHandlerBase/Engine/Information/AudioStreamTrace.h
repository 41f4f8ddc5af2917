// Finds the audio stream that is playing, by walking the graph from its source or splitter, and describes it.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Outside/Collections.h"

#include <span>

// The system's decrypter of TV recordings, which the trace passes through.
inline constexpr GUID CLSID_DTFilter = {0xC4C4C4F2, 0x0049, 0x4E2B, {0x98, 0xFB, 0x95, 0x37, 0xF6, 0xCE, 0x51, 0x6D}};

// Fails, and stores nothing, for a graph without a known source filter or without a connected audio pin. The graph is
// given by its filters.
HRESULT DescribePlayingAudio(std::span<const CComPtr<IBaseFilter>> graphFilters, CFilterInterfaceCache& filters,
                             IQVCFStringVariantDictionary* pDictionary);
