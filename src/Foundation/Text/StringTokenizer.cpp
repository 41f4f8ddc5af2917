#include "Foundation/Text/StringTokenizer.h"

void CStringTokenizer::Tokenize(const wchar_t* text, std::wstring_view delimiters)
{
    m_tokens.clear();
    if (!text)
        return;

    m_tokens.emplace_back();
    for (const wchar_t character : std::wstring_view(text))
    {
        if (delimiters.find(character) == delimiters.npos)
            m_tokens.back() += character;
        else
            m_tokens.emplace_back();
    }
}
