#include "RuntimeLogger/ValueText.h"

#include <span>

std::wstring QVRuntimeLogger::BytesToString(const void* bytes, size_t count)
{
    std::wstring text;
    for (const unsigned char byte : std::span(static_cast<const unsigned char*>(bytes), count))
        text += FormatToWString(text.empty() ? L"%02X" : L" %02X", byte);
    return text;
}
