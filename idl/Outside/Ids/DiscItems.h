// The metadata keys of the items of the disc-access libraries, and the values that the type key has.
#pragma once

namespace BdItem
{
inline constexpr wchar_t Type[] = L"BdItem.MetaData.Type";
inline constexpr wchar_t StreamPid[] = L"BdItem.MetaData.Stream.PID";

inline constexpr wchar_t Title[] = L"BdItem.MetaData.Type.Title";
inline constexpr wchar_t TitleMultiAngle[] = L"BdItem.MetaData.Type.TitleMultiAngle";
inline constexpr wchar_t StreamVideo[] = L"BdItem.MetaData.Type.StreamVideo";
inline constexpr wchar_t StreamAudio[] = L"BdItem.MetaData.Type.StreamAudio";
} // namespace BdItem

namespace DvdItem
{
inline constexpr wchar_t Type[] = L"DvdItem.MetaData.Type";
inline constexpr wchar_t Index[] = L"DvdItem.MetaData.Index"; // Of an audio or subtitle stream, within its kind.

inline constexpr wchar_t Title[] = L"DvdItem.MetaData.Type.Title";
inline constexpr wchar_t TitleMultiAngle[] = L"DvdItem.MetaData.Type.TitleMultiAngle";
inline constexpr wchar_t StreamVideo[] = L"DvdItem.MetaData.Type.StreamVideo";
inline constexpr wchar_t StreamAudio[] = L"DvdItem.MetaData.Type.StreamAudio";
inline constexpr wchar_t StreamSubtitle[] = L"DvdItem.MetaData.Type.StreamSubtitle";
} // namespace DvdItem
