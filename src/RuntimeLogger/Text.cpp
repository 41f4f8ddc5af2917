#include "RuntimeLogger/Text.h"

#include "RuntimeLogger/StringManager.h"

#include <objbase.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

std::wstring QVRuntimeLogger::FormatScalars(const wchar_t* format, ...)
{
    if (!format)
        return {};

    // The runtime's own functions, because the standard ones take %s for a narrow text.
    va_list arguments;
    va_start(arguments, format);
    const int length = _vscwprintf(format, arguments);
    va_end(arguments);

    std::wstring text(std::max(length, 0), L'\0');
    va_start(arguments, format);
    _vsnwprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    return text;
}

std::wstring HResultToText(HRESULT hr)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, hr,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const std::unique_ptr<void, decltype(&LocalFree)> owner(buffer, &LocalFree);
    if (length == 0)
        return FormatToWString(L"%08X <no error message>", hr);

    constexpr DWORD kLineBreak = 2;
    return {buffer, length > kLineBreak ? length - kLineBreak : length};
}

std::wstring GuidToString(const GUID& guid)
{
    wchar_t text[50] = {};
    StringFromGUID2(guid, text, std::size(text));
    return text;
}

std::wstring MaskUrlCredentials(std::wstring_view text)
{
    constexpr std::wstring_view kAuthorityMark = L"://";

    std::wstring masked;
    for (size_t mark; (mark = text.find(kAuthorityMark)) != text.npos;)
    {
        masked += text.substr(0, mark + kAuthorityMark.size());
        text.remove_prefix(mark + kAuthorityMark.size());

        // The last "@" of the authority, as a password may hold an unescaped one.
        const size_t at = text.substr(0, text.find(L'/')).rfind(L'@');
        if (at != text.npos)
        {
            masked += L"***";
            text.remove_prefix(at);
        }
    }
    return masked.append(text);
}

std::wstring MaskUrlCredentials(const wchar_t* text)
{
    return MaskUrlCredentials(std::wstring_view(CComUtils::NullToEmpty(text)));
}
