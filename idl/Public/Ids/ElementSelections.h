// Names of the element selections and of the items they list. They are compared as whole strings.
#pragma once

// For IQVPCRTElementSelectionProvider.
namespace QVPC::ElementSelection
{
inline constexpr wchar_t Unknown[] = L"QVPC.ElementSelection.Unknown..{22DAC8F4-4430-4906-8D89-3FF9164A5BD3}";
inline constexpr wchar_t Titles[] = L"QVPC.ElementSelection.Titles..{58BB7BC0-C99B-4313-95AB-F21A6F92844D}";
inline constexpr wchar_t Chapters[] = L"QVPC.ElementSelection.Chapters..{C2D40D09-64C7-494D-8FD2-BDC96A127D74}";
inline constexpr wchar_t Playlists[] = L"QVPC.ElementSelection.Playlists..{198BEF19-5C6F-4FC6-83E5-FC08150BBCAC}";
inline constexpr wchar_t PlaylistMarks[] =
    L"QVPC.ElementSelection.PlaylistMarks..{EE2517D7-69E5-450F-A964-DD3DC30A31AF}";
inline constexpr wchar_t VirtualPlaylists[] =
    L"QVPC.ElementSelection.VirtualPlaylists..{390D610F-D6C6-47EB-8AFF-B57F983090E0}";
inline constexpr wchar_t CustomChapters[] =
    L"QVPC.ElementSelection.CustomChapters..{55037D80-B1F9-4720-B8AC-A3FC9B41A5C7}";
inline constexpr wchar_t AudioPrimary[] = L"QVPC.ElementSelection.AudioPrimary..{913C1397-C6FE-4C72-906B-75D4D706D646}";
inline constexpr wchar_t AudioTracks[] = L"QVPC.ElementSelection.AudioTracks..{1578A9B3-8FE6-43CE-8AB1-2ABCF4C1DF10}";
inline constexpr wchar_t SubpicturePrimary[] =
    L"QVPC.ElementSelection.SubpicturePrimary..{69AB40C7-FC13-488C-8121-A12FB96AE845}";
inline constexpr wchar_t Angles[] = L"QVPC.ElementSelection.Angles..{0022D56F-34AC-4ECA-B49E-DD593FA143F7}";
inline constexpr wchar_t SubtitlesPrimary[] =
    L"QVPC.ElementSelection.SubtitlesPrimary..{AC938A45-244A-4675-8BB7-99E97B593115}";
inline constexpr wchar_t Program[] = L"QVPC.ElementSelection.Program..{40B22EB5-66B4-4ECE-82A1-16B7039DBE7C}";
inline constexpr wchar_t VideoTracks[] = L"QVPC.ElementSelection.VideoTracks..{7F4E46FC-540D-4962-BAAA-A1CF4A24AE12}";
} // namespace QVPC::ElementSelection

// For IQVPCRTGetItemSelection.
namespace QVPC::ItemSelection
{
inline constexpr wchar_t Physical[] = L"QVPC.ItemSelection.Physical..{71907B2F-C409-4aa0-B3F8-E3B2D14FA30D}";
inline constexpr wchar_t Playlists[] = L"QVPC.ItemSelection.Playlists..{948AB917-CF8C-4776-96B2-047948CD3D02}";
inline constexpr wchar_t VirtualPlaylists[] =
    L"QVPC.ItemSelection.VirtualPlaylists..{F82C13C3-CBE7-418d-9FD8-2F57C1FF24DD}";
} // namespace QVPC::ItemSelection

// What IQVPCRTItemSelection::GetItemType answers.
namespace QVPC::Item
{
inline constexpr wchar_t Title[] = L"QVPC.Item.Title..{98EF00EB-B24F-4f06-8BC7-9EC2514500D0}";
inline constexpr wchar_t Chapter[] = L"QVPC.Item.Chapter..{A7197731-4C98-415d-A553-FC031455194A}";
inline constexpr wchar_t AudioTrack[] = L"QVPC.Item.AudioTrack..{3E8A4E82-D2C3-4a44-B584-8258D53FA154}";
inline constexpr wchar_t None[] = L"QVPC.Item.None..{7D17D6FE-5262-4532-9C9A-D039E9BB72EE}";
inline constexpr wchar_t Playlist[] = L"QVPC.Item.Playlist..{B02FA4E6-4935-41cd-A178-66B602D1CF0F}";
inline constexpr wchar_t VirtualPlaylist[] = L"QVPC.Item.VirtualPlaylist..{92EC2EA1-8107-47b8-8EEE-08FE399BEAE6}";
inline constexpr wchar_t PlaylistMark[] = L"QVPC.Item.Playlist.Mark..{F0EA2CC8-3D44-4e96-8CC7-00F4BD11D25F}";
} // namespace QVPC::Item
