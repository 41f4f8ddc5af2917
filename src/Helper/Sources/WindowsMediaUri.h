// The Windows Media reader loads only by name. This is the name to give it: a local path, or a private URI behind which
// the runtime finds a stream of ours.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/StreamingSourceRegistry.h"

#include <string>

namespace DirectShowHelper
{
// A private URI ends with this object, which must therefore outlive the reader's Load.
class CWindowsMediaUri
{
public:
    // The given stream may be null; the inspected one is that stream, or one opened on the URI.
    HRESULT Prepare(IStream* pGivenStream, IStream* pInspectedStream, const std::wstring& givenUri);

    // Empty after a failure.
    const std::wstring& Text() const { return m_text; }

private:
    // Registers the stream or, without one, the URI.
    HRESULT Register(IStream* pStream, const std::wstring& uri);

    CComPtr<IQVPCWindowsMediaStreamingSourceRegistry> m_pRegistry;
    std::wstring m_text;
};
} // namespace DirectShowHelper
