/*
 * Holds the text steps of URI normalisation: escaping bytes, tidying file URLs and hiding a nested
 * URI. Letters and digits are judged by their ASCII ranges, so no locale affects the result. The
 * guard works in two halves: its constructor swaps the bracketed part for a harmless text, and
 * Restore puts it back after the caller's other steps.
 */
#include "Foundation/Uri/UriText.h"

#include <algorithm>

namespace
{

constexpr wchar_t ToLower(wchar_t character)
{
    return character >= L'A' && character <= L'Z' ? character - L'A' + L'a' : character;
}

constexpr bool IsDigit(wchar_t character)
{
    return character >= L'0' && character <= L'9';
}

bool NeedsNoEscape(unsigned char byte)
{
    // "%" is missing from the list, so EscapeUrlBytes decides whether one is kept or becomes
    // "%25".
    constexpr std::string_view kPunctuation = "$-_.+!*'(),/:@;?&=|#";
    return IsDigit(byte) || (ToLower(byte) >= L'a' && ToLower(byte) <= L'z') ||
           kPunctuation.find(static_cast<char>(byte)) != kPunctuation.npos;
}

} // namespace

bool IsHexDigit(wchar_t character)
{
    return IsDigit(character) || (ToLower(character) >= L'a' && ToLower(character) <= L'f');
}

bool IsEscapeAt(std::string_view text, size_t index)
{
    // The index is checked first, so the subtraction cannot wrap.
    return index < text.size() && text.size() - index >= 3 && text[index] == '%' && IsHexDigit(text[index + 1]) &&
           IsHexDigit(text[index + 2]);
}

std::wstring MakeEscape(unsigned char byte)
{
    constexpr std::wstring_view kDigits = L"0123456789ABCDEF";
    return {L'%', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

std::wstring EscapeUrlBytes(std::string_view bytes, bool bKeepEscapes)
{
    std::wstring escaped;
    escaped.reserve(3 * bytes.size());
    for (size_t index = 0; index < bytes.size(); ++index)
    {
        const auto byte = static_cast<unsigned char>(bytes[index]);
        // Only the "%" of a kept escape needs the test, as its two digits pass unescaped in the
        // next rounds. "a%20b c" becomes "a%20b%20c" with bKeepEscapes and "a%2520b%20c" without.
        if (NeedsNoEscape(byte) || (bKeepEscapes && IsEscapeAt(bytes, index)))
            escaped += static_cast<wchar_t>(byte);
        else
            escaped += MakeEscape(byte);
    }
    return escaped;
}

bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b)
{
    return std::ranges::equal(a, b, {}, ToLower, ToLower);
}

std::wstring TidyFileUrl(std::wstring_view text)
{
    constexpr std::wstring_view kPrefix = L"file://";
    constexpr size_t kDriveLetter = 8;
    constexpr size_t kDriveColon = 9;

    std::wstring url(text);
    if (url.size() <= kDriveColon || !EqualsIgnoringCase(text.substr(0, kPrefix.size()), kPrefix))
        return url;

    if (url[kDriveColon] == L'|')
        url[kDriveColon] = L':';
    const auto bothSlashes = [](wchar_t a, wchar_t b) { return a == L'/' && b == L'/'; };
    url.erase(std::unique(url.begin() + kDriveLetter, url.end(), bothSlashes), url.end());
    return url;
}

CNestedUriGuard::CNestedUriGuard(std::wstring& text)
{
    // Without a colon, npos + 1 wraps to 0. A colon at the very end is fine too, as the string's
    // terminator is then read.
    const size_t start = text.find(L':') + 1;
    if (start == 0 || text[start] != L'[')
        return;

    size_t depth = 0;
    for (size_t index = start; index < text.size(); ++index)
    {
        depth += text[index] == L'[';
        if (text[index] == L']' && --depth == 0)
        {
            m_hidden = text.substr(start, index + 1 - start);
            text.replace(start, m_hidden.size(), StandIn());
            return;
        }
    }
}

bool CNestedUriGuard::Restore(std::wstring& text) const
{
    if (m_hidden.empty())
        return true;

    // Looked for anew, as the text before it may have changed its length.
    const size_t start = text.find(L':') + 1;
    if (text.compare(start, m_hidden.size(), StandIn()) != 0)
        return false;
    text.replace(start, m_hidden.size(), m_hidden);
    return true;
}

std::wstring CNestedUriGuard::StandIn() const
{
    // Exactly as long as the hidden text, so Restore can use one length for both. The brackets
    // make that at least 2.
    return L"//" + std::wstring(m_hidden.size() - 2, L'x');
}
