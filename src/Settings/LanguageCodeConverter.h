// Turns an LCID into its RFC 1766 tag, for the log.
#pragma once

#include <string>

struct SLanguageCodeToRFCConverter
{
    static std::wstring ToString(long lLanguage);
};
