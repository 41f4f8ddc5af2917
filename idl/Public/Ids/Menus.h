// The menus that IQVPCRTMenuSelection lists and opens.
#pragma once

namespace QVPC::Menu
{
// DVD
inline constexpr wchar_t Title[] = L"QVPC.Menu.Title..{3BDAB908-FE51-418b-BBAE-4DBB0C3372B4}";
inline constexpr wchar_t Root[] = L"QVPC.Menu.Root..{503EF12F-E217-473d-B539-826753F21355}";
inline constexpr wchar_t Subpicture[] = L"QVPC.Menu.Subpicture..{6A8285A5-9AB3-4fe3-B70A-DE06C844F5D3}";
inline constexpr wchar_t Audio[] = L"QVPC.Menu.Audio..{05B52D04-739F-43de-AEF3-5B19B534C44C}";
inline constexpr wchar_t Angle[] = L"QVPC.Menu.Angle..{E210DBB7-88AD-4880-99F6-7B1A41A4D5D9}";
inline constexpr wchar_t Chapter[] = L"QVPC.Menu.Chapter..{FBEB0EF1-DDF6-484d-9E43-11E84199458F}";

// Video CD
inline constexpr wchar_t Default[] = L"QVPC.Menu.Default..{F29A0305-69F4-4284-97EA-4FF07F99753D}";
inline constexpr wchar_t Return[] = L"QVPC.Menu.Return..{C8E31A06-7833-43db-819C-6715E26585C2}";
} // namespace QVPC::Menu
