// The identifiers of IQVPCRTDebugInfo and IQVPCRTPerformanceData.
#pragma once

namespace QVPC::DebugInfo
{
// These are arrays, so == between one of them and another string compares addresses. Compare the
// characters instead.
inline constexpr wchar_t VideoCodecName[] = L"Info.Video.Codec.Name";
inline constexpr wchar_t VideoCodecFourCC[] = L"Info.Video.Codec.FourCC";
inline constexpr wchar_t VideoCodecBitsPerSecond[] = L"Info.Video.Codec.BitsPerSecond";
// Width and height are separate identifiers, as are the two halves of the aspect ratio below, so a
// full value takes two queries.
inline constexpr wchar_t VideoCodecResolutionX[] = L"Info.Video.Codec.ResolutionX";
inline constexpr wchar_t VideoCodecResolutionY[] = L"Info.Video.Codec.ResolutionY";
inline constexpr wchar_t VideoCodecAspectRatioX[] = L"Info.Video.Codec.ApectRatioX"; // Hosts know it so.
inline constexpr wchar_t VideoCodecAspectRatioY[] = L"Info.Video.Codec.ApectRatioY"; // Hosts know it so.
inline constexpr wchar_t VideoCodecFramerate[] = L"Info.Video.Codec.Framerate";
inline constexpr wchar_t VideoCodecHWAEnabled[] = L"Info.Video.Codec.HWAEnabled";
// Resolution and frame rate exist for both the codec and the renderer. The strings differ only in
// that one part, so take care which group a name comes from.
inline constexpr wchar_t VideoRendererResolutionX[] = L"Info.Video.Renderer.ResolutionX";
inline constexpr wchar_t VideoRendererResolutionY[] = L"Info.Video.Renderer.ResolutionY";
inline constexpr wchar_t VideoRendererFramerate[] = L"Info.Video.Renderer.Framerate";
// Three separate identifiers cover the total, displayed and dropped frames.
inline constexpr wchar_t VideoRendererTotalFrames[] = L"Info.Video.Renderer.TotalFrames";
inline constexpr wchar_t VideoRendererTotalFramesDisplayed[] = L"Info.Video.Renderer.TotalFramesDisplayed";
inline constexpr wchar_t VideoRendererTotalFramesDropped[] = L"Info.Video.Renderer.TotalFramesDropped";
inline constexpr wchar_t AudioCodecName[] = L"Info.Audio.Codec.Name";
inline constexpr wchar_t AudioCodecFourCC[] = L"Info.Audio.Codec.FourCC";
inline constexpr wchar_t AudioCodecBitsPerSecond[] = L"Info.Audio.Codec.BitsPerSecond";
inline constexpr wchar_t AudioCodecSamplesPerSecond[] = L"Info.Audio.Codec.SamplesPerSecond";
inline constexpr wchar_t AudioCodecNumberOfChannels[] = L"Info.Audio.Codec.NumberOfChannels";
} // namespace QVPC::DebugInfo

namespace QVPC::PerformanceData
{
// Each string here is a readable name, two dots and a GUID in braces, all of it part of the
// identifier. The GUIDs mix upper and lower case, so changing the case of a digit would break an
// exact comparison.
inline constexpr wchar_t VideoCompressorName[] =
    L"Performance.Data.Video.Compressor.Name..{5584101A-911D-4516-A869-C49969819F1F}";
inline constexpr wchar_t VideoBitrate[] = L"Performance.Data.Video.Bitrate..{E6D5A28F-595B-4675-A8CB-42CCE6B2871C}";
inline constexpr wchar_t AudioStereoMode[] =
    L"Performance.Data.Audio.Stereo.Mode..{D029232A-7C7D-4f79-9564-9BAD8E846C79}";
// One identifier for the whole ratio, unlike the X and Y pair in DebugInfo.
inline constexpr wchar_t VideoForcedAspectRatio[] =
    L"Performance.Data.Video.Forced.AspectRatio..{0290B226-BDD6-4718-8E57-881DD3E5E808}";
inline constexpr wchar_t AudioNumberOfChannels[] =
    L"Performance.Data.Audio.NumberOfChannels..{C8ED5B35-F38F-48bf-BBC0-C04E619F4770}";
// Spelled "Fourcc" here but "FourCC" in DebugInfo; the strings of the two namespaces are not
// interchangeable.
inline constexpr wchar_t VideoFourcc[] = L"Performance.Data.Video.Fourcc..{32B7DF7F-5E2A-41fc-A7B0-4F71FB765777}";
inline constexpr wchar_t VideoAverageFrameRate[] =
    L"Performance.Data.Video.AverageFrameRate..{00766A61-2A1C-4e22-99CA-1C2DA0033859}";
inline constexpr wchar_t VideoDroppedFrames[] =
    L"Performance.Data.Video.DroppedFrames..{47FC8652-3955-45e5-A2FA-8B9BA4543B42}";
inline constexpr wchar_t AudioBitrate[] = L"Performance.Data.Audio.Bitrate..{A83F8097-49BF-43c3-B3BC-6103D891CC6D}";
} // namespace QVPC::PerformanceData
