// Learns about a file from its contents, through the metadata library. The library is loaded at the first call; when it
// is missing, the call fails.
#pragma once

#include "Platform/Com/Win32.h"

#include <map>
#include <string>

namespace KyMetaData
{
class IMetaDataContainer;
}

namespace MetaData
{

// The media-type text, with the streams in the library's order.
HRESULT CreateMediaTypeFromUri(const wchar_t* uri, std::wstring& mediaType);

inline constexpr long kNoValue = -1;

// The caller puts in the names that it wants, each with kNoValue. A property of the file as a whole wins over a
// stream's, and an earlier stream's over a later one's.
HRESULT GetMetaDataPropertyList(const wchar_t* uri, std::map<std::wstring, long>& properties);

// The two readings of a container that the library has filled. A stream that cannot be had ends the reading with its
// failure, and what was read before it stays.
HRESULT ReadMediaType(KyMetaData::IMetaDataContainer& container, std::wstring& mediaType);
HRESULT ReadProperties(KyMetaData::IMetaDataContainer& container, std::map<std::wstring, long>& properties);

} // namespace MetaData
