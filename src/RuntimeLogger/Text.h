// Builds the texts of log records, and any other formatted wide text.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <type_traits>

namespace QVRuntimeLogger
{

std::wstring FormatScalars(const wchar_t* format, ...);

// What printf is given for an argument: objects cannot pass through an ellipsis.
template <class T>
auto ToPrintfArgument(const T& value)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<std::underlying_type_t<T>>(value);
    else if constexpr (std::is_scalar_v<T> || std::is_array_v<T>)
        return value;
    else if constexpr (requires { value.c_str(); })
        return value.c_str();
    else if constexpr (requires { value.load(); })
        return ToPrintfArgument(value.load());
    else
        return static_cast<const void*>(value); // A BSTR or interface holder.
}

} // namespace QVRuntimeLogger

// printf into a wide string: %s is a wide text and %hs a narrow one. String objects may be passed as they are.
template <class... Arguments>
std::wstring FormatToWString(const wchar_t* format, const Arguments&... arguments)
{
    return QVRuntimeLogger::FormatScalars(format, QVRuntimeLogger::ToPrintfArgument(arguments)...);
}

// The system's message for the code, without its line break.
std::wstring HResultToText(HRESULT hr);

// Registry format: in braces, upper case.
std::wstring GuidToString(const GUID& guid);

// The text with the user name and password of every URL in it replaced by "***".
std::wstring MaskUrlCredentials(std::wstring_view text);
std::wstring MaskUrlCredentials(const wchar_t* text);
