// The elementary streams of a transport stream, each offered as a file of its own, for the system's splitters that
// read such streams but not the transport stream itself.
#pragma once

#include "Platform/Filters/BaseFilter.h"

// One source for each stream of the first programme that the transport stream behind SOURCE carries, with one output
// pin that offers that stream's bytes, and beside each the time stamp of the stream's first frame (90 kHz), where it has
// one. VFW_E_UNSUPPORTED_STREAM when the file describes no programme.
HRESULT OpenElementaryStreams(IPin* pSource, std::vector<CComPtr<IBaseFilter>>& sources,
                              std::vector<std::optional<uint64_t>>& firstTimes);
