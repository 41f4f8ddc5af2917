// Shows numbers in log records together with their names.
#pragma once

#include <windows.h>

#include <string>

namespace QVRuntimeLogger
{

// The value's plain text, followed by its name in parentheses. A missing name is logged, except for a GUID.
std::wstring DescribeGuid(const GUID& guid);
std::wstring DescribeDirectShowEvent(long eventCode);
std::wstring DescribeHResult(HRESULT hr);

} // namespace QVRuntimeLogger

std::wstring ContentProtectionFlagsToString(unsigned long flags);
std::wstring DiscTypeToString(long discType);
std::wstring MediaSourceFlagsToString(unsigned long flags);
std::wstring PlaybackResultToString(long result);
std::wstring NavigationDirectionToString(long direction);
// The identifier string of an event of the editing engine.
std::wstring EffectsEngineEventToString(long event);
std::wstring WindowStyleToString(unsigned long style);

// Converters for logged members and out parameters.
struct MediaSourceFlagsConverter
{
    static std::wstring ToString(unsigned long flags) { return MediaSourceFlagsToString(flags); }
};

namespace CHEnums
{

struct DefaultEnumConverter
{
    static std::wstring ToString(long playbackResult) { return PlaybackResultToString(playbackResult); }
};

} // namespace CHEnums
