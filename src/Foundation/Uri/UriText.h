// The steps of URI normalisation that need nothing of the platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

bool IsHexDigit(wchar_t character);
// Whether "%" and two hexadecimal digits stand at the index.
bool IsEscapeAt(std::string_view text, size_t index);
std::wstring MakeEscape(unsigned char byte);
// Percent-escapes every byte that may not stand in a URL. Escapes that are there already stay on request.
std::wstring EscapeUrlBytes(std::string_view bytes, bool bKeepEscapes);

// Compares ASCII letters without their case.
bool EqualsIgnoringCase(std::wstring_view a, std::wstring_view b);

// In a file URL, "C|" becomes "C:" and runs of slashes after "file:///" become one. Other texts stay as they are.
std::wstring TidyFileUrl(std::wstring_view text);

// Hides the brackets of a nested URI from canonicalisation and escaping, behind what looks like a host name.
class CNestedUriGuard
{
public:
    explicit CNestedUriGuard(std::wstring& text);
    // False when the stand-in did not survive.
    bool Restore(std::wstring& text) const;

private:
    std::wstring StandIn() const;

    std::wstring m_hidden; // Empty when the text is not nested.
};
