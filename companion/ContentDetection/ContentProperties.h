// What detection finds in a stream, under the data service's metadata keys.
#pragma once

#include "Foundation/Metadata/MediaTypeDescriptor.h"
#include "Platform/Com/Win32.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

using ContentValue = std::variant<long, std::wstring>;
using PropertyMap = std::map<std::wstring, ContentValue>;

struct ContentProperties
{
    PropertyMap general; // Empty for contents of an unknown kind.
    std::vector<PropertyMap> streams;

    CMediaTypeDescriptor MediaType() const;
};

// Looks at the whole stream and leaves its position as it was. Fails only when the stream does.
HRESULT ReadContentProperties(IStream* pStream, ContentProperties& properties);
