// The names of the signals that content handlers push into the host's event queue. Compare them as whole strings.
#pragma once

namespace QVPC::Signal
{

// Transport.
inline constexpr wchar_t Play[] = L"QVPC.Signal.Playback.Play..{8B571065-6334-4c1d-82AF-46F1C5588053}";
inline constexpr wchar_t Pause[] = L"QVPC.Signal.Playback.Pause..{563F8DB4-3873-4af1-9C2E-C26E358B65E4}";
inline constexpr wchar_t Stop[] = L"QVPC.Signal.Playback.Stop..{968ECE70-8982-4a08-97A3-959C32654F0A}";
inline constexpr wchar_t SpeedChanged[] = L"QVPC.Signal.Playback.SpeedChanged..{9EFA2512-5EB4-47bc-A0E6-0E73646B8256}";
inline constexpr wchar_t Complete[] = L"QVPC.Signal.Complete..{CBE3E365-61C5-45d0-A224-240D357C5136}";

// What there is to see, hear and select.
inline constexpr wchar_t NoAudioRenderer[] = L"QVPC.Signal.NoAudioRenderer..{B8B6F54A-561E-4264-BC31-A771E00DD8F7}";
inline constexpr wchar_t ClosedCaption[] = L"QVPC.Signal.ClosedCaption..{21B48D79-88F9-4463-96B3-4890F24D571D}";
inline constexpr wchar_t Update[] = L"QVPC.Signal.Update..{4AE69135-1451-4073-8810-B5BD446A7F7F}";
inline constexpr wchar_t UpdateAvailableAngles[] =
    L"QVPC.Signal.Update.Available.Angles..{217D8239-528E-4f5d-9C42-1CBC0EC3DE02}";
inline constexpr wchar_t UpdateAvailableAudioStreams[] =
    L"QVPC.Signal.Update.Available.AudioStreams..{3EF4D51C-35CC-4727-B3C6-1127C6441C5B}";
inline constexpr wchar_t UpdateAvailableSubpictureStreams[] =
    L"QVPC.Signal.Update.Available.SubpictureStreams..{78B6F4C9-0E11-49AE-944F-C6D41E73CF87}";
inline constexpr wchar_t UpdateMetaData[] = L"QVPC.Signal.Update.MetaData..{556840DF-04B3-487b-AB4C-79607AF436B1}";
inline constexpr wchar_t VideoEnabled[] = L"QVPC.Signal.Video.Enabled..{7C5BDE5F-459C-46c0-A5B5-DD1C06961ED0}";
inline constexpr wchar_t VideoDisabled[] = L"QVPC.Signal.Video.Disabled..{9B71DED9-C1C4-482f-98AF-0BAECC899E69}";
inline constexpr wchar_t ParentalLevelUpdate[] =
    L"QVPC.Signal.ParentalLevel.Update..{47FAF44B-A43E-446b-8A46-45A402AFBB00}";

// Progress through a disc.
inline constexpr wchar_t TrackStart[] = L"QVPC.Signal.TrackStart..{821B7DD6-A1E3-4fb4-9C8A-3C8A42909FB3}";
inline constexpr wchar_t TrackEnd[] = L"QVPC.Signal.TrackEnd..{0E6FD4B8-A114-45a3-AA38-3BB9B154201F}";
inline constexpr wchar_t TrackComplete[] = L"QVPC.Signal.TrackComplete..{520388C7-A020-4e67-80C6-1D1CA5F8E735}";
inline constexpr wchar_t TrackCancelled[] = L"QVPC.Signal.TrackCancelled..{2B2DE343-D2EB-4202-A2B6-D2B2E587AE24}";
inline constexpr wchar_t TitleChanged[] = L"QVPC.Signal.TitleChanged..{D6DE2D81-9A35-4575-B157-E60B389858BE}";
inline constexpr wchar_t ChapterStart[] = L"QVPC.Signal.ChapterStart..{F87781F7-F15E-4a77-9586-AF39652FC424}";
inline constexpr wchar_t DomainChanged[] = L"QVPC.Signal.DomainChanged..{712E8759-B303-4ce3-A9D6-7E3E09559FA5}";

// Errors. The generic signal comes first, with the error code as its first value; a specific one follows.
inline constexpr wchar_t ErrorGeneric[] = L"QVPC.Signal.Error.Generic..{CA318BD2-615D-4af7-9277-C000C1CEE04A}";
inline constexpr wchar_t ErrorUnknown[] = L"QVPC.Signal.Error.Unknown..{16156207-12D0-472a-922E-0B319ECD67EB}";
inline constexpr wchar_t ErrorUserAbort[] = L"QVPC.Signal.Error.UserAbort..{0B7C3DE9-807C-4bcf-82A2-5DBCA0A244B5}";
inline constexpr wchar_t ErrorRead[] = L"QVPC.Signal.Error.Read..{5D6A9DB9-FA42-454f-A97B-BF68E2BCFD11}";
inline constexpr wchar_t ErrorDiskEjected[] = L"QVPC.Signal.Error.DiskEjected..{36A11A1C-75A0-4a15-B16D-DE98AE35AD00}";
inline constexpr wchar_t ErrorParentalLevel[] =
    L"QVPC.Signal.Error.ParentalLevel..{D25B15E4-4D9A-4bc6-B739-CD698C0FC2C0}";
inline constexpr wchar_t ErrorInvalidRegion[] =
    L"QVPC.Signal.Error.InvalidRegion..{A3B4E3A4-138B-4074-BAC2-D7379D67B8AB}";
inline constexpr wchar_t ErrorCopyProtection[] =
    L"QVPC.Signal.Error.CopyProtection..{62093C9A-433D-4388-B203-6D7A1D9A4985}";
inline constexpr wchar_t ErrorOutOfVideoMemory[] =
    L"QVPC.Signal.Error.OutOfVideoMemory..{67A3DAE7-CBF0-4d53-AD3B-40796C3E26E3}";

} // namespace QVPC::Signal
