// What every log record carries besides its text: how grave it is, and where it comes from.
#pragma once

#include <string>
#include <string_view>

namespace LogCategory
{
inline constexpr const wchar_t* Main = L"DEDuzidudiVerudezaz.Main";
inline constexpr const wchar_t* Helper = L"ZEZOVodido";
inline constexpr const wchar_t* Presenter = L"QVPC_EVR";
inline constexpr const wchar_t* Profile = L"PROFILE";
inline constexpr const wchar_t* Descriptions = L"LOGGER_DESCRIPTIONS";
} // namespace LogCategory

namespace QVRuntimeLogger
{

enum class Severity : long
{
    Trace = 0,
    Info = 1,
    Warning = 2,
    Error = 3,
    Severe = 4, // An internal rule is broken.
};

// The place of a log statement. It points at literals only, so that it costs nothing to make or to keep.
struct CallSite
{
    const wchar_t* category;
    const char* file;
    long line;
    const char* signature; // As the compiler spells it, with result and parameters.

    std::wstring File() const;
    // The qualified name alone, "CClass::Method".
    std::wstring Function() const;
};

} // namespace QVRuntimeLogger
