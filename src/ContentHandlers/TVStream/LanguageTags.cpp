#include "ContentHandlers/TVStream/LanguageTags.h"

namespace
{
struct Language
{
    const wchar_t* bibliographic;
    const wchar_t* terminologic; // Empty when it is the same.
    const wchar_t* twoLetters;   // ISO 639-1; empty for most languages.
};

constexpr Language kLanguages[] = {
#include "Iso639Codes.inc"
};
} // namespace

std::wstring_view LanguageTagOf(std::wstring_view code)
{
    if (code.empty())
        return {};

    for (const Language& language : kLanguages)
    {
        for (const wchar_t* pszCode : {language.bibliographic, language.terminologic})
        {
            if (code == pszCode)
                return *language.twoLetters ? language.twoLetters : pszCode;
        }
    }
    return {};
}
