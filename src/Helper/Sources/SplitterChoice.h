// Chooses the splitter or parser behind a source filter.
#pragma once

#include "Foundation/Bytes/FileKind.h"
#include "Helper/Graph/FilterConfigurationCallback.h"

#include <optional>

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

// The kind of the file behind an output pin that can be read at will (IAsyncReader), from its first bytes; nothing for
// any other pin, and where those bytes cannot be read yet (a read that fails, a download that has not brought them).
std::optional<FileKind> KindOfFileBehind(IPin* pPin);
} // namespace DirectShowHelper
