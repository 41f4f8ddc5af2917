// The source types. A source itself only ever decides on File, Folder and Timeline; factories report the others.
#pragma once

namespace QVPC::SourceType
{
inline constexpr wchar_t File[] = L"QVPC.SourceType.File..{33E82F21-E596-4dce-B21E-9E6E38DCE7A9}";
inline constexpr wchar_t Folder[] = L"QVPC.SourceType.Folder..{9AF87FFF-3E9D-4463-ADB9-02D3D044CF8C}";
inline constexpr wchar_t TVStream[] = L"QVPC.SourceType.TV.Stream..{36B52C43-8192-4731-BDB1-A7CA2832EFFF}";
// Only TestCreateContentHandler with strings knows this spelling.
inline constexpr wchar_t TVStreamAlias[] = L"QVPC.sourceType.TV.Stream..{7DEA18D3-5807-4def-B858-F478515453D3}";
inline constexpr wchar_t Timeline[] = L"QVPC.SourceType.Timeline..{319C2CF0-284E-4efb-9647-87C6DB610A5C}";
inline constexpr wchar_t AudioCD[] = L"QVPC.SourceType.AudioCD..{99021726-827E-4980-94F7-C56AE66231DE}";
inline constexpr wchar_t DVD[] = L"QVPC.SourceType.DVD..{4B4113EC-4603-4b89-BE65-F2DD971D15ED}";
inline constexpr wchar_t BDAV[] = L"QVPC.SourceType.BDAV..{A79A4831-AD4B-4974-98B0-36F6A248B85C}";
inline constexpr wchar_t AVCREC[] = L"QVPC.SourceType.AVCREC..{4F7FD014-A687-447a-8A2C-65532FB8BFDD}";
inline constexpr wchar_t VCD[] = L"QVPC.SourceType.VCD..{1194CE59-31C8-499c-98BB-981081C29220}";
inline constexpr wchar_t SVCD[] = L"QVPC.SourceType.SVCD..{C999A4AA-59EF-4f68-80D8-29CBA9A13C49}";
inline constexpr wchar_t AVCHD[] = L"QVPC.SourceType.AVCHD..{C4BA76C5-7163-4c4c-A6AA-230744380654}";
} // namespace QVPC::SourceType
