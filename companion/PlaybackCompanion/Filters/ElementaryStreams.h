// Parts of a file offered as files of their own, for the system's splitters that read them where they read the whole
// file not at all, or not to its end: the elementary streams of a transport or program stream, and the part of a
// damaged FLV or Matroska file before where it breaks off.
#pragma once

#include "Foundation/Bytes/FileKind.h"
#include "Platform/Filters/BaseFilter.h"

// One source for each stream of the first programme of the transport stream, or of the program stream, behind SOURCE,
// with one output pin that offers that stream's bytes, and beside each the time stamp of the stream's first frame
// (90 kHz), where it has one. S_FALSE and none when the file is neither, or has a stream that is read only within
// the whole file; VFW_E_UNSUPPORTED_STREAM when it offers no stream.
HRESULT OpenElementaryStreams(IPin* pSource, std::vector<CComPtr<IBaseFilter>>& sources,
                              std::vector<std::optional<uint64_t>>& firstTimes);

// A source whose one output pin offers, with TYPE, the part of the FLV or Matroska file behind SOURCE before where its
// structure breaks off. S_FALSE and none where the file is whole, or of another kind.
HRESULT OpenIntactPart(IPin* pSource, FileKind kind, const AM_MEDIA_TYPE& type, CComPtr<IBaseFilter>& part);
