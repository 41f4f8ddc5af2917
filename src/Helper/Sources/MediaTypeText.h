// The text by which source filters and splitters are chosen: a MIME type or a media-type descriptor.
#pragma once

#include "Foundation/Metadata/MediaTypeDescriptor.h"
#include "Platform/Com/DirectShow.h"

#include <string>

namespace DirectShowHelper
{
// Leaves a descriptor as it is and drops the parameters of a MIME type. A null text counts as empty.
std::wstring NormalizeMediaType(LPCWSTR pszMediaType);

// Knows the aliases of a MIME type only where the metadata library is installed.
bool MimeTypesMatch(LPCWSTR pszFirst, LPCWSTR pszSecond);

// The stream type with which a source filter is opened; E_FAIL for a text that has none. The out pointer must hold
// null, and the caller frees the result with DeleteMediaType.
HRESULT GetAMMediaTypeFromMediaType(LPCWSTR pszMediaType, AM_MEDIA_TYPE** ppMediaType);

class CMediaTypeText
{
public:
    explicit CMediaTypeText(LPCWSTR pszMediaType);

    LPCWSTR Normalized() const { return m_normalized.c_str(); }

    // The container text of a descriptor, or the MIME type.
    std::wstring Format() const;

    // An empty key matches every media type.
    bool MatchesFormatKey(LPCWSTR pszKey) const;

    bool IsWindowsMedia() const;

    // Only a descriptor can say so.
    bool IsImage() const;

private:
    std::wstring m_normalized;
    CMediaTypeDescriptor m_descriptor;
    bool m_bIsDescriptor;
};
} // namespace DirectShowHelper
