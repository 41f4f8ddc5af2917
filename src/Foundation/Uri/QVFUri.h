// A parsed and normalised URI. A plain file path counts as the file URL that names it.
#pragma once

#include "Foundation/Uri/UriGrammar.h"

#include <memory>

// Filled once by Parse; its users read the fields.
class CQVFUri
{
public:
    virtual ~CQVFUri() = default;

    // With bUserEscaped the text is not percent-escaped first.
    bool Parse(const wchar_t* text, bool bUserEscaped);
    const wchar_t* GetUriString() const { return m_strLocalPath.c_str(); }

    bool m_bIsDefaultPort = false; // None was written, or the scheme's own.
    bool m_bIsFile = false;
    bool m_bIsLoopback = false;
    bool m_bIsUnc = false;
    int32_t m_nPort = -1;
    bool m_bUserEscaped = false;
    QVFURI_HOSTNAME_TYPE m_HostNameType = QVFURI_HOSTNAME_UNPARSED;
    std::wstring m_strAbsolutePath;
    std::wstring m_strAbsoluteUri; // The whole normalised text.
    std::wstring m_strAuthority;   // The host, and the port unless it is the default one.
    std::wstring m_strFragment;
    std::wstring m_strHost;
    std::wstring m_strLocalPath; // The file-system path of a file URL; otherwise the absolute path.
    std::wstring m_strPathAndQuery;
    std::wstring m_strQuery;
    std::wstring m_strScheme;
    std::wstring m_strUserInfo;
    std::vector<std::wstring> m_segments;

private:
    void Adopt(UriParts parts);
    void ResolvePort(int32_t writtenPort);
    void ResolveLocalPath();
    bool HostIsLoopback() const;
};

// Null for a text that is no URI.
std::unique_ptr<CQVFUri> CreateUri(const wchar_t* text, bool bUserEscaped = false);

// The file-system path that a file URL or a plain path names; empty for anything else.
std::wstring LocalPathOfUri(const wchar_t* text);

// Percent-escapes the text's UTF-8 form.
std::wstring EscapeUrl(const wchar_t* text, bool bKeepEscapes);

class CIPv4Address
{
public:
    explicit CIPv4Address(const wchar_t* text);
    // Only 127.0.0.1.
    bool IsLoopback() const;

private:
    uint32_t m_address = 0; // In network byte order; 0 for a text that is no address.
};
