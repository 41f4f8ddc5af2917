// Learns about a file from its contents, through the metadata library. The library is loaded at the first call; when it
// is missing, the call fails.
#pragma once

#include "Platform/Com/Win32.h"

#include <map>
#include <string>

namespace MetaData
{

// The media-type text, with the streams in the library's order.
HRESULT CreateMediaTypeFromUri(const wchar_t* uri, std::wstring& mediaType);

inline constexpr long kNoValue = -1;

// The caller puts in the names that it wants, each with kNoValue. A property of the file as a whole wins over a
// stream's, and an earlier stream's over a later one's.
HRESULT GetMetaDataPropertyList(const wchar_t* uri, std::map<std::wstring, long>& properties);

} // namespace MetaData
