// The names by which the TV server knows the options of a channel stream.
#pragma once

namespace QVTVServer::Option
{
inline constexpr wchar_t TimeShift[] = L"QVTVServer.Option.TimeShift";
inline constexpr wchar_t TrickPlay[] = L"QVTVServer.Option.TrickPlay";
inline constexpr wchar_t GetCurrentPids[] = L"QVTVServer.Option.GetCurrentPids";
} // namespace QVTVServer::Option
