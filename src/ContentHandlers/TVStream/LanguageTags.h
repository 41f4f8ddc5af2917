// From the three-letter language codes of broadcasts (ISO 639-2) to language tags.
#pragma once

#include <string_view>

// The two-letter code of the language, or the given code when it has none. Empty for a code that is not in the list;
// letter case counts.
std::wstring_view LanguageTagOf(std::wstring_view code);
