// Chooses the splitter or parser behind a source filter.
#pragma once

#include "Helper/Graph/FilterConfigurationCallback.h"

namespace DirectShowHelper
{
// Connects the first splitter that takes the source's first free output pin; E_FAIL when none does. The out filter is
// written only on success.
HRESULT AddSplitter(IGraphBuilder* pGraph, IBaseFilter* pSource, LPCWSTR pszMediaType,
                    IFilterConfigurationCallback* pCallback, IBaseFilter** ppSplitter);

HRESULT ConfigureMp4Splitter(IBaseFilter* pFilter, LPCWSTR pszMediaType);

// Splits the filter's interleaved DV output; fails when it has none.
HRESULT AppendDvSplitter(IGraphBuilder* pGraph, IBaseFilter* pFilter, LPCWSTR pszMediaType,
                         IFilterConfigurationCallback* pCallback, IBaseFilter** ppDvSplitter);
} // namespace DirectShowHelper
