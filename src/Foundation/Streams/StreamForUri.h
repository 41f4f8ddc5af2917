// Opens a stream for a URI: a local file directly, anything else through the data service.
#pragma once

#include "Foundation/Streams/LocalFileStream.h"

// The mode is made of QVF_STREAM_ bits. A caller that opens many URIs can keep the data service's factory: it is
// handed out through ppFactory when one was needed, and used again when given as pFactory.
HRESULT CreateStreamForUri(const wchar_t* uri, DWORD mode, IStream** ppStream, IUnknown* pFactory = nullptr,
                           IUnknown** ppFactory = nullptr);
