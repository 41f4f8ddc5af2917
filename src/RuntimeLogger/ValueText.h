// How the values of out parameters and logged members read in the log. A converter is a type with a static ToString.
#pragma once

#include "RuntimeLogger/Text.h"

namespace QVRuntimeLogger
{

// The bytes in memory order, as "0A FF".
std::wstring BytesToString(const void* bytes, size_t count);

struct DefaultStringConverter
{
    template <class T>
    static std::wstring ToString(const T& value)
    {
        if constexpr (std::is_same_v<T, bool>)
            return value ? L"true" : L"false";
        else if constexpr (std::is_same_v<T, std::wstring>)
            return value;
        else if constexpr (std::is_same_v<T, double>)
            return FormatToWString(L"%A / %f", value, value);
        else if constexpr (std::is_pointer_v<T>)
            return value ? FormatToWString(L"0x%p", value) : L"<null>";
        else if constexpr (std::is_integral_v<T> && sizeof(T) == 4)
            return FormatToWString(std::is_signed_v<T> ? L"0x%08X / %d" : L"0x%08X / %u", value, value);
        else if constexpr (std::is_same_v<T, long long>)
            return FormatToWString(L"0x%016I64X / %I64d", value, value);
        else
            return BytesToString(&value, sizeof(value));
    }
};

} // namespace QVRuntimeLogger
