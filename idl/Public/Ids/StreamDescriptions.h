// The values of the element properties that describe an audio or subpicture stream.
#pragma once

// QVPCElementProperty_AudioFormat. HDA stands for DTS.
namespace QVPC::AudioFormat
{
// Each value is a single text: a dotted name, two dots and a GUID in braces. The hex digits mix
// upper and lower case, so an exact comparison needs the text just as it stands. Using == on two
// wide strings compares addresses, so a value that arrives from elsewhere has to be compared by
// its characters.
inline constexpr wchar_t AC3[] = L"QVPC.Audio.Format.AC3..{3CEA60F9-7153-4a73-AA63-493AAEC5DD3D}";
// Unknown and Other are two separate values, so a test for one does not catch the other.
inline constexpr wchar_t Unknown[] = L"QVPC.Audio.Format.Unknown..{CA8A70CB-C5A5-4e20-82F9-AC853D671EDA}";
// The text says HDA as well, so searching the values for DTS finds nothing.
inline constexpr wchar_t HDA[] = L"QVPC.Audio.Format.HDA..{482B8CD0-34AD-4845-8661-9743EA3CC93A}";
inline constexpr wchar_t LPCM[] = L"QVPC.Audio.Format.LPCM..{462500D0-A495-4985-9ABA-980EF0C56B14}";
inline constexpr wchar_t MPEG1[] = L"QVPC.Audio.Format.MPEG1..{D65D4A6C-4F58-41ab-8962-C1E58428C93D}";
// The text has a dot before DRC that the identifier lacks. A match on the prefix
// "QVPC.Audio.Format.MPEG1." takes in both this value and plain MPEG1.
inline constexpr wchar_t MPEG1DRC[] = L"QVPC.Audio.Format.MPEG1.DRC..{0532FDBA-DAD0-45e3-B28C-5FBDAB9E3780}";
inline constexpr wchar_t MPEG2[] = L"QVPC.Audio.Format.MPEG2..{A58ED8A2-3775-4c90-A249-39D9B75EBEE9}";
inline constexpr wchar_t MPEG2DRC[] = L"QVPC.Audio.Format.MPEG2.DRC..{0D6712AE-2188-45f3-A256-1FBE7C37510F}";
inline constexpr wchar_t SDDS[] = L"QVPC.Audio.Format.SDDS..{D8978C56-C128-45b3-9A04-8AE86BB8C1D5}";
inline constexpr wchar_t Other[] = L"QVPC.Audio.Format.Other..{762B008F-CC9E-479f-8067-9456D73F7BF1}";
} // namespace QVPC::AudioFormat

// QVPCElementProperty_LanguageExtension.
namespace QVPC::LanguageExtension
{
// This value, VisuallyImpaired and the two numbered DirectorsComments correspond to the audio
// language extensions of DirectShow's DVD interfaces.
inline constexpr wchar_t Captions[] = L"QVPC.LanguageExtension.Captions..{C4850228-62C0-408b-8D57-BC0F0933F032}";
inline constexpr wchar_t VisuallyImpaired[] =
    L"QVPC.LanguageExtension.VisuallyImpaired..{A7BDF744-9686-4c7d-9E27-1AF0A718F356}";
inline constexpr wchar_t DirectorsComments1[] =
    L"QVPC.LanguageExtension.DirectorsComments.1..{808FFBC2-1A83-4866-BDC8-8AB100317D71}";
inline constexpr wchar_t DirectorsComments2[] =
    L"QVPC.LanguageExtension.DirectorsComments.2..{96B5F613-32B6-4f3f-BEF3-CD83BCAEED22}";
// Distinct from NotSpecified at the end of the list.
inline constexpr wchar_t Invalid[] = L"QVPC.LanguageExtension.Invalid..{D1A7A787-2C1C-4a86-A005-1A65D40B9A9D}";
// The Normal, Big and Children triples and Forced correspond to DirectShow's subpicture
// extensions. CaptionNormal is therefore not another spelling of Captions, which describes audio.
inline constexpr wchar_t CaptionNormal[] =
    L"QVPC.LanguageExtension.Caption.Normal..{42E5FF2D-DCE4-4ac4-8F12-FE6E2CD09EE4}";
inline constexpr wchar_t CaptionBig[] = L"QVPC.LanguageExtension.Caption.Big..{E1E4B100-A3AD-4bbd-B023-BCC9B21A3C7F}";
inline constexpr wchar_t CaptionChildren[] =
    L"QVPC.LanguageExtension.Caption.Children..{4235CB3A-A231-449f-9B84-18138FCB8C1A}";
inline constexpr wchar_t CCNormal[] = L"QVPC.LanguageExtension.CC.Normal..{AF243364-6D10-4a63-BFE5-F268C7A67464}";
inline constexpr wchar_t CCBig[] = L"QVPC.LanguageExtension.CC.Big..{AE226B7D-747A-4887-BC62-2330D64B39A4}";
inline constexpr wchar_t CCChildren[] = L"QVPC.LanguageExtension.CC.Children..{452DBEFF-CCA0-485f-8F92-3A8AE4B0C7E8}";
inline constexpr wchar_t Forced[] = L"QVPC.LanguageExtension.Forced..{66900929-9172-41b3-8675-2D2A8F534572}";
inline constexpr wchar_t DirectorsCommentsNormal[] =
    L"QVPC.LanguageExtension.DirectorsComments.Normal..{A60662A1-1EE3-4b40-9E89-D6E11EEE6CA3}";
inline constexpr wchar_t DirectorsCommentsBig[] =
    L"QVPC.LanguageExtension.DirectorsComments.Big..{25ABB16A-47E2-4cac-A94A-F5E6D635B80B}";
inline constexpr wchar_t DirectorsCommentsChildren[] =
    L"QVPC.LanguageExtension.DirectorsComments.Children..{BC7577B7-2AF5-406c-977F-9AD7B49835B8}";
// DirectShow has a "not specified" member for audio and for subpictures alike, so this value alone
// does not tell which kind of stream it describes.
inline constexpr wchar_t NotSpecified[] =
    L"QVPC.LanguageExtension.NotSpecified..{982A86E2-9C32-44da-A1E8-0D93D1F55D18}";
} // namespace QVPC::LanguageExtension
