// Reads any object that implements the media-source interfaces.
#pragma once

#include "Public/MediaSource.h"

namespace MediaSource
{
// A local path is opened directly, anything else through the data service.
HRESULT GetFileStream(const std::wstring& path, bool bLocal, IStream** ppStream);

// Of a file source, else the URI of a disc source.
HRESULT GetLocalPath(IQVPCMediaSource* pSource, BSTR* pbstrPath);
HRESULT GetUri(IQVPCMediaSource* pSource, BSTR* pbstrUri);
bool HasLocalPath(IQVPCMediaSource* pSource);

// 1 for a directory or drive root, 0 for a source without a path, -1 for any other.
long IsDirectorySource(IQVPCMediaSource* pSource);
} // namespace MediaSource

bool IsDirectoryOrDriveRoot(const wchar_t* path);
