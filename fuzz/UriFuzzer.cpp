#include "Foundation/Uri/UriGrammar.h"
#include "Foundation/Uri/UriText.h"
#include "Fuzzer.h"

namespace
{

void CheckGrammar(const std::wstring& text)
{
    const auto parts = ParseUri(text);
    if (!parts)
        return;

    Require(text.starts_with(parts->scheme));
    for (const std::wstring& part : {parts->userInfo, parts->host, parts->query, parts->fragment})
        Require(text.find(part) != text.npos);
}

// What escaping leaves is printable ASCII, and each "%" in it begins an escape.
void CheckEscaping(std::string_view bytes, bool bKeepEscapes)
{
    const std::wstring escaped = EscapeUrlBytes(bytes, bKeepEscapes);
    const std::string narrow(escaped.begin(), escaped.end());
    for (size_t index = 0; index < escaped.size(); ++index)
    {
        Require(escaped[index] > L' ' && escaped[index] < 0x7F);
        Require(narrow[index] != '%' || IsEscapeAt(narrow, index));
    }
}

// The guard gives back exactly what it hid, and tidying only shortens a file URL and leaves other texts alone.
void CheckNormalisation(const std::wstring& text)
{
    std::wstring guarded = text;
    const CNestedUriGuard guard(guarded);
    Require(guard.Restore(guarded) && guarded == text);

    const std::wstring tidy = TidyFileUrl(text);
    Require(tidy.size() <= text.size());
    Require(EqualsIgnoringCase(std::wstring_view(text).substr(0, 7), L"file://") || tidy == text);
}

} // namespace

void Fuzz(ByteSpan input)
{
    const std::wstring text = AsText(input);
    CheckGrammar(text);
    CheckNormalisation(text);
    const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
    CheckEscaping(bytes, !bytes.empty() && (bytes.front() & 1));
}
