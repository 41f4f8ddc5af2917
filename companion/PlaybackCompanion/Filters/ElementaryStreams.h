// The elementary streams of a transport or program stream, each offered as a file of its own, for the system's
// splitters that read such streams where they read the whole file not at all, or not to its end.
#pragma once

#include "Platform/Filters/BaseFilter.h"

// One source for each stream of the first programme of the transport stream, or of the program stream, behind SOURCE,
// with one output pin that offers that stream's bytes, and beside each the time stamp of the stream's first frame
// (90 kHz), where it has one. S_FALSE and none when the file is neither, or has a stream that is read only within
// the whole file; VFW_E_UNSUPPORTED_STREAM when it offers no stream.
HRESULT OpenElementaryStreams(IPin* pSource, std::vector<CComPtr<IBaseFilter>>& sources,
                              std::vector<std::optional<uint64_t>>& firstTimes);
