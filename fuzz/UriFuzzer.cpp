#include "Foundation/Uri/UriGrammar.h"
#include "Fuzzer.h"

void Fuzz(ByteSpan input)
{
    const std::wstring text = AsText(input);
    const auto parts = ParseUri(text);
    if (!parts)
        return;

    Require(text.starts_with(parts->scheme));
    for (const std::wstring& part : {parts->userInfo, parts->host, parts->query, parts->fragment})
        Require(text.find(part) != text.npos);
}
