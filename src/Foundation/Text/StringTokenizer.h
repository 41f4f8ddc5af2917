// Cuts a text at every delimiter character. Empty pieces count, so an empty text is one token; a null one is none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CStringTokenizer
{
public:
    CStringTokenizer() = default;
    CStringTokenizer(const wchar_t* text, wchar_t delimiter) { Tokenize(text, {&delimiter, 1}); }

    void Tokenize(const wchar_t* text, std::wstring_view delimiters);
    const std::vector<std::wstring>& Tokens() const { return m_tokens; }

private:
    std::vector<std::wstring> m_tokens;
};
