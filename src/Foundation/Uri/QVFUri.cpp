#include "Foundation/Uri/QVFUri.h"

#include "Foundation/Uri/UriText.h"
#include "Platform/Com/Win32.h"
#include "RuntimeLogger/StringManager.h"

#include <shlwapi.h>

#include <algorithm>

namespace
{

constexpr DWORD kUrlCapacity = 2084;
constexpr DWORD kPathCapacity = 1820;

struct DefaultPort
{
    std::wstring_view scheme;
    int32_t port;
};

constexpr DefaultPort kDefaultPorts[] = {
    {L"ftp", 21}, {L"http", 80}, {L"https", 443}, {L"mailto", 25}, {L"gopher", 70}, {L"news", 119}, {L"nntp", 119},
};

// Runs one of the shell's conversions between paths and URLs.
std::optional<std::wstring> Convert(decltype(&UrlCanonicalizeW) convert, const std::wstring& text, DWORD capacity)
{
    std::vector<wchar_t> buffer(capacity + 1);
    if (FAILED(convert(text.c_str(), buffer.data(), &capacity, 0)))
        return std::nullopt;
    return buffer.data();
}

// The shell escapes a path byte by byte, so it is given the path's UTF-8 bytes, one a character, and gives them back.
std::wstring ToUtf8Characters(const std::wstring& path)
{
    std::wstring characters;
    for (const unsigned char byte : ToNarrow(path, CP_UTF8))
        characters += byte;
    return characters;
}

std::wstring FromUtf8Characters(const std::wstring& characters)
{
    return ToWide(std::string(characters.begin(), characters.end()), CP_UTF8);
}

std::optional<std::wstring> Normalise(std::wstring text, bool bUserEscaped)
{
    if (!PathIsURLW(text.c_str()))
        text = Convert(&UrlCreateFromPathW, ToUtf8Characters(text), kUrlCapacity).value_or(text);
    text = TidyFileUrl(text);

    const CNestedUriGuard nested(text);
    text = Convert(&UrlCanonicalizeW, text, kUrlCapacity).value_or(text);
    if (!bUserEscaped)
        text = EscapeUrl(text.c_str(), true);
    return nested.Restore(text) ? std::optional(text) : std::nullopt;
}

} // namespace

bool CQVFUri::Parse(const wchar_t* text, bool bUserEscaped)
{
    if (IsEmptyString(text))
        return false;
    m_bUserEscaped = bUserEscaped;

    const std::optional<std::wstring> normalised = Normalise(text, bUserEscaped);
    std::optional<UriParts> parts = normalised ? ParseUri(*normalised) : std::nullopt;
    if (!parts)
        return false;

    m_strAbsoluteUri = *normalised;
    Adopt(std::move(*parts));
    ResolveLocalPath();
    return true;
}

void CQVFUri::Adopt(UriParts parts)
{
    m_strScheme = std::move(parts.scheme);
    m_strUserInfo = std::move(parts.userInfo);
    m_strHost = std::move(parts.host);
    m_HostNameType = parts.hostKind;
    m_strPathAndQuery = std::move(parts.pathAndQuery);
    m_strAbsolutePath = std::move(parts.path);
    m_strQuery = std::move(parts.query);
    m_strFragment = std::move(parts.fragment);
    m_segments = std::move(parts.segments);

    ResolvePort(parts.port);
    m_strAuthority = m_bIsDefaultPort ? m_strHost : m_strHost + L':' + std::to_wstring(m_nPort);
}

void CQVFUri::ResolvePort(int32_t writtenPort)
{
    const auto row = std::ranges::find_if(
        kDefaultPorts, [this](const DefaultPort& entry) { return EqualsIgnoringCase(entry.scheme, m_strScheme); });
    const int32_t defaultPort = row == std::end(kDefaultPorts) ? -1 : row->port;

    m_nPort = writtenPort < 0 ? defaultPort : writtenPort;
    m_bIsDefaultPort = m_nPort == defaultPort;
}

void CQVFUri::ResolveLocalPath()
{
    m_bIsFile = UrlIsW(m_strAbsoluteUri.c_str(), URLIS_FILEURL);
    const auto path = m_bIsFile ? Convert(&PathCreateFromUrlW, m_strAbsoluteUri, kPathCapacity) : std::nullopt;
    if (!path)
    {
        m_strLocalPath = m_strAbsolutePath;
        m_bIsLoopback = m_bIsFile || HostIsLoopback();
        return;
    }

    m_strLocalPath = FromUtf8Characters(*path);
    m_bIsUnc = PathIsUNCW(m_strLocalPath.c_str());
    m_bIsLoopback = m_strHost.empty() || HostIsLoopback();

    // On this machine a path starts with its drive: "/", "C:/" become "C:", "/".
    if (m_bIsLoopback && m_segments.size() >= 2 && m_segments[0] == L"/")
    {
        std::swap(m_segments[0], m_segments[1]);
        if (m_segments[0].ends_with(L'/'))
            m_segments[0].pop_back();
        m_strAbsolutePath.erase(0, 1);
    }
}

bool CQVFUri::HostIsLoopback() const
{
    return m_HostNameType == QVFURI_HOSTNAME_IPV4 ? CIPv4Address(m_strHost.c_str()).IsLoopback()
                                                  : EqualsIgnoringCase(m_strHost, L"localhost");
}

std::unique_ptr<CQVFUri> CreateUri(const wchar_t* text, bool bUserEscaped)
{
    auto pUri = std::make_unique<CQVFUri>();
    return pUri->Parse(text, bUserEscaped) ? std::move(pUri) : nullptr;
}

std::wstring LocalPathOfUri(const wchar_t* text)
{
    const auto pUri = CreateUri(text);
    return pUri && pUri->m_bIsFile ? pUri->m_strLocalPath : std::wstring();
}

std::wstring EscapeUrl(const wchar_t* text, bool bKeepEscapes)
{
    return EscapeUrlBytes(ToNarrow(CComUtils::NullToEmpty(text), CP_UTF8), bKeepEscapes);
}

CIPv4Address::CIPv4Address(const wchar_t* text)
{
    const uint32_t address = inet_addr(ToNarrow(CComUtils::NullToEmpty(text), CP_THREAD_ACP).c_str());
    if (address != INADDR_NONE)
        m_address = address;
}

bool CIPv4Address::IsLoopback() const
{
    return m_address == htonl(INADDR_LOOPBACK);
}
