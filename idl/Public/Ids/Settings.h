// The identifiers of the playback settings and of the values that the enumerated settings take. They are compared as
// whole strings, letter case included.
#pragma once

namespace QVPC::SettingId
{
inline constexpr wchar_t Volume[] = L"QVPC.Settings.Id.Volume..{6817BD71-F848-4529-9F1C-2F709FF8A399}";
inline constexpr wchar_t Balance[] = L"QVPC.Settings.Id.Balance..{705AA6CD-99A4-49B1-A722-0592887A7FF3}";
inline constexpr wchar_t Mute[] = L"QVPC.Settings.Id.Mute..{DC27A779-7912-4551-AAF9-92953E1B8C5C}";
inline constexpr wchar_t UseHardwareAcceleration[] =
    L"QVPC.Settings.Id.Use.Hardware.Acceleration..{7C2E09C7-2713-4628-B9D5-16B774E5D299}";
inline constexpr wchar_t UseImageProcessing[] =
    L"QVPC.Settings.Id.Use.Image.Processing..{739F3170-673B-4618-B357-503DEE8D2358}";
inline constexpr wchar_t UseVideoPadding[] =
    L"QVPC.Settings.Id.UseVideoPadding..{AB6103E2-55C4-40F4-A28B-FB1462BDD123}";
inline constexpr wchar_t PreferredDisplayMode[] =
    L"QVPC.Settings.Id.Preferred.Display.Mode..{ECEA0D63-E5E4-4093-BA1B-CF640C5B11F7}";
inline constexpr wchar_t AllowAllRegionsDiscsInVirginDrives[] =
    L"QVPC.Settings.Id.Allow.All.Regions.Discs.In.Virgin.Drives..{D49A0C52-1705-47F5-A88A-FCCE86AF420F}";
inline constexpr wchar_t DeinterlacingMode[] =
    L"QVPC.Settings.Id.Deinterlacing.Mode..{8A1D3CCC-60DD-458F-AE63-AB60F36F9DC1}";
inline constexpr wchar_t ForceSoftwareDeinterlacing[] =
    L"QVPC.Settings.Id.Force.Software.Deinterlacing..{AF7B21F3-7078-4FF6-A86B-3ADA498DF65E}";
inline constexpr wchar_t Brightness[] = L"QVPC.Settings.Id.Brightness..{CB6DF72C-967C-4160-BFA0-5AC2A931F5D4}";
inline constexpr wchar_t Contrast[] = L"QVPC.Settings.Id.Contrast..{86F165F0-5D04-43E2-A0BB-2F7AC999624D}";
inline constexpr wchar_t Hue[] = L"QVPC.Settings.Id.Hue..{11001A13-E05C-4FE5-99A4-431C4CA5116D}";
inline constexpr wchar_t Saturation[] = L"QVPC.Settings.Id.Saturation..{1C14296F-92FB-4F8E-8BA9-45B9A7EE7560}";
inline constexpr wchar_t Luma[] = L"QVPC.Settings.Id.Luma..{31A14E3B-3E2E-4063-A6DB-67B9426D99ED}";
inline constexpr wchar_t Chroma[] = L"QVPC.Settings.Id.Chroma..{5CBE531D-61F4-4212-93E6-78519C2F4535}";
inline constexpr wchar_t PostProcessingMode[] =
    L"QVPC.Settings.Id.Post.Processing.Mode..{27040ED2-9332-4F36-8C3B-7E757BB45EBC}";
inline constexpr wchar_t PostProcessingLevel[] =
    L"QVPC.Settings.Id.Post.Processing.Level..{1C8F4895-A5E3-4E1A-BFDD-F9082D69193C}";
inline constexpr wchar_t SelectedRenderer[] =
    L"QVPC.Settings.Id.Selected.Renderer..{8F559906-5FAF-4815-BA71-8EAB3451C55A}";
inline constexpr wchar_t UseWindowlessMode[] =
    L"QVPC.Settings.Id.Use.Windowless.Mode..{11AADFBA-F549-4D8A-9BEE-F63F35F92A80}";
inline constexpr wchar_t UseSafeRenderingMode[] =
    L"QVPC.Settings.Id.Use.Safe.Rendering.Mode..{A364420F-5306-4CCE-8C5E-911FF6915CBF}";
inline constexpr wchar_t AllowOverlayRendering[] =
    L"QVPC.Settings.Id.Allow.Overlay.Rendering..{C9E4979C-C935-46BA-8229-2F6163FFF266}";
inline constexpr wchar_t UseCustomEvrPresenter[] =
    L"QVPC.Settings.Id.Use.Custom.Evr.Presenter..{DB9D904C-5EDF-449F-AB08-8916D2DD942A}";
inline constexpr wchar_t DefaultSinglePhotoDurationInMs[] =
    L"QVPC.Settings.Id.Default.Single.Photo.Duration.In.Ms..{F8E3784F-CCF4-4308-B87E-40FA4E6B3990}";
inline constexpr wchar_t Mode[] = L"QVPC.Settings.Id.Mode..{3B494C73-F322-4220-AB22-3B050B25BA88}";
inline constexpr wchar_t ScaleHigh[] = L"QVPC.Settings.Id.ScaleHigh..{92F589D1-DFDE-4F76-B347-1236BC8D34ED}";
inline constexpr wchar_t ScaleLow[] = L"QVPC.Settings.Id.ScaleLow..{1ACDFB9F-FCC3-4AD2-BC07-03FEFB3CCFF6}";
inline constexpr wchar_t DialogNormMode[] = L"QVPC.Settings.Id.DialogNormMode..{8C6739CF-D514-4CCC-8F3B-3B14EF3294D6}";
inline constexpr wchar_t DialogLevel[] = L"QVPC.Settings.Id.DialogLevel..{A22BBCDE-92CA-4F68-8A2A-B19E6596799D}";
inline constexpr wchar_t Width[] = L"QVPC.Settings.Id.Width..{BC710D02-25F1-4EAC-AB7E-E0A14BA8A1FA}";
inline constexpr wchar_t Height[] = L"QVPC.Settings.Id.Height..{FCACF762-6EDA-44D4-A78F-9954F0F3EDE5}";
inline constexpr wchar_t FramePlacement[] = L"QVPC.Settings.Id.Frame.Placement..{9B21B546-157B-498A-B709-4FAFA7F209C9}";
inline constexpr wchar_t ResizeMethod[] = L"QVPC.Settings.Id.Resize.Method..{954C2B04-6755-4F37-96E2-D9310ED0B8BD}";
inline constexpr wchar_t FramerateConversionMethod[] =
    L"QVPC.Settings.Id.Framerate.Conversion.Method..{27A07B7A-86BB-4440-8E0E-5382D36C30AA}";
inline constexpr wchar_t Framerate[] = L"QVPC.Settings.Id.Framerate..{F7B872DE-18CF-4FC4-8138-0AF2CD7A5F4C}";
inline constexpr wchar_t MatchFramerateToRefreshrate[] =
    L"QVPC.Settings.Id.Match.Framerate.To.Refreshrate..{1B852E18-0CF0-4EAF-BB05-35E4D1BB012B}";
inline constexpr wchar_t InterpolateSplitScreen[] =
    L"QVPC.Settings.Id.Interpolate.Split.Screen..{B7494095-6333-41E4-AC77-F78484474A86}";
inline constexpr wchar_t AmpFactor[] = L"QVPC.Settings.Id.AmpFactor..{958461CA-D991-4D21-B9AB-D0D025C85713}";
inline constexpr wchar_t EnableSmartColorPlugin[] =
    L"QVPC.Settings.Id.Enable.Smart.Color.Plugin..{B60BE0AC-1DEC-48D1-B692-C0097FD4887A}";
inline constexpr wchar_t UseAutoEnhancement[] =
    L"QVPC.Settings.Id.Use.Auto.Enhancement..{8A24CDA0-01D5-45FF-BA2B-7B638A428698}";
inline constexpr wchar_t GammaValue[] = L"QVPC.Settings.Id.Gamma.Value..{2DCFFA30-8B0F-4024-BE97-F2D87A3D3A09}";
inline constexpr wchar_t SmartColorSplitScreen[] =
    L"QVPC.Settings.Id.Smart.Color.Split.Screen..{EBCAB1CE-D800-4AF1-8FF4-B4D4C1DFFE95}";
inline constexpr wchar_t EnableSmartResizePlugin[] =
    L"QVPC.Settings.Id.Enable.Smart.Resize.Plugin..{B186A87B-4C83-437E-89F3-7C59A831690C}";
inline constexpr wchar_t UseEnhancedResize[] =
    L"QVPC.Settings.Id.Use.Enhanced.Resize..{12CADE38-0F40-4A89-9E64-F748AF30AAB8}";
inline constexpr wchar_t EnhancedResizeSharpness[] =
    L"QVPC.Settings.Id.Enhanced.Resize.Sharpness..{B85F2AE5-04C5-418C-B67B-D321A3BDC153}";
inline constexpr wchar_t UseNonLinearStretching[] =
    L"QVPC.Settings.Id.Use.Non.Linear.Stretching..{01CE01B5-27E8-4676-A7F9-AF1E5FBA4C31}";
inline constexpr wchar_t SmartResizeSplitScreen[] =
    L"QVPC.Settings.Id.Smart.Resize.Split.Screen..{5B5962B7-8E3D-4D59-93EC-35D994CBCC0F}";
inline constexpr wchar_t EnableSmartSharpenPlugin[] =
    L"QVPC.Settings.Id.Enable.Smart.Sharpen.Plugin..{2C30F729-C90F-47E6-9A15-C4C50FA078B9}";
inline constexpr wchar_t SmartSharpenStrength[] =
    L"QVPC.Settings.Id.Smart.Sharpen.Strength..{4D22AB41-195C-4536-BCAE-41238CF06F0D}";
inline constexpr wchar_t SmartSharpenSplitScreen[] =
    L"QVPC.Settings.Id.Smart.Sharpen.Split.Screen..{857D0C28-BED7-401A-A270-293DA0B6A714}";
inline constexpr wchar_t SmartSharpenWidthLimit[] =
    L"QVPC.Settings.Id.Smart.Sharpen.Width.Limit..{C2AAF0BE-E25B-4C1E-85AE-950ABC4BF4FF}";
inline constexpr wchar_t SmartSharpenHeightLimit[] =
    L"QVPC.Settings.Id.Smart.Sharpen.Height.Limit..{4C355426-23E7-42B8-8D6B-A41376E1AC26}";
inline constexpr wchar_t EnableSmartSubtitlePlugin[] =
    L"QVPC.Settings.Id.Enable.Smart.Subtitle.Plugin..{B17EB197-DF1A-497F-9650-DCA9EA982DCD}";
inline constexpr wchar_t SmartSubtitleDisplaySubtitles[] =
    L"QVPC.Settings.Id.Smart.Subtitle.Display.Subtitles..{22FCCE55-37D8-4DB0-A0D9-42347D5E0A27}";
inline constexpr wchar_t SmartSubtitleSplitScreen[] =
    L"QVPC.Settings.Id.Smart.Subtitle.Split.Screen..{302A4B56-CF67-40FE-9FA5-FE058F1C7764}";
inline constexpr wchar_t AllowNonStandardDiscs[] =
    L"QVPC.Settings.Id.AllowNonStandardDiscs..{A0B04B0F-740F-4AFC-8764-6B4C632D11FE}";
inline constexpr wchar_t DisableAudioRendering[] =
    L"QVPC.Settings.Id.DisableAudioRendering..{8E773DC0-F45D-4C20-B2E4-32431E5CB5CF}";
inline constexpr wchar_t DisableVideoRendering[] =
    L"QVPC.Settings.Id.DisableVideoRendering..{5EB24029-1A2F-49B0-96F5-635F923F531D}";
inline constexpr wchar_t SelectedAudioRenderer[] =
    L"QVPC.Settings.Id.Selected.Audio.Renderer..{F0732F7D-60C3-43F0-BA2A-9A4AED19D5D9}";
inline constexpr wchar_t PreferredOutputHardware[] =
    L"QVPC.Settings.Id.Preferred.Output.Hardware..{A137487C-6261-4996-82B3-05F0AC86354B}";
inline constexpr wchar_t DownmixMode[] = L"QVPC.Settings.Id.Downmix.Mode..{108F2D99-7D96-4dc8-8700-921FC9462164}";
inline constexpr wchar_t UpmixMode[] = L"QVPC.Settings.Id.Upmix.Mode..{DDCD428A-BC7E-427d-92F3-908AAC1818EF}";
inline constexpr wchar_t DefaultDVDMenuLanguage[] =
    L"QVPC.Settings.Id.Default.DVD.Menu.Language..{F60E7911-98F5-4dff-BFE1-0737120A621A}";
inline constexpr wchar_t DefaultDVDAudioLanguage[] =
    L"QVPC.Settings.Id.Default.DVD.Audio.Language..{5EC8848A-6EC6-404b-8618-89477BA32D31}";
inline constexpr wchar_t DefaultDVDSubpictureLanguage[] =
    L"QVPC.Settings.Id.Default.DVD.Subpicture.Language..{7B824D81-263C-426c-A4A0-1DFB4F595B42}";
} // namespace QVPC::SettingId

namespace QVPC::SettingValues::DisplayMode
{
inline constexpr wchar_t Default[] =
    L"QVPC.Settings.Value.Preferred.Display.Mode.default..{61974837-6A5F-4491-9B22-05A8A57C0839}";
inline constexpr wchar_t Wide16x9[] =
    L"QVPC.Settings.Value.Preferred.Display.Mode.16x9..{82F62A4C-EA6F-4EFE-80F4-7A94968E8A9E}";
inline constexpr wchar_t PanAndScan4x3[] =
    L"QVPC.Settings.Value.Preferred.Display.Mode.4x3.pan.and.scan..{68F10BBE-5492-43FE-AD38-36CD9CCFEA60}";
inline constexpr wchar_t Letterbox4x3[] =
    L"QVPC.Settings.Value.Preferred.Display.Mode.4x3.letterbox..{2802933A-FC9C-4BEC-B8DF-DE5C19B5FE1F}";
} // namespace QVPC::SettingValues::DisplayMode

namespace QVPC::SettingValues::DeinterlacingMode
{
inline constexpr wchar_t Disabled[] =
    L"QVPC.Settings.Value.Deinterlacing.Mode.Disabled..{1A6BB061-A299-4C72-8B8B-BF78FD58354F}";
inline constexpr wchar_t Bob[] = L"QVPC.Settings.Value.Deinterlacing.Mode.Bob..{A3C85D0C-5290-484A-B931-54152ACC7346}";
inline constexpr wchar_t Weave[] =
    L"QVPC.Settings.Value.Deinterlacing.Mode.Weave..{E85BDD78-E5ED-4351-967D-D791FEA1BC23}";
inline constexpr wchar_t Blend[] =
    L"QVPC.Settings.Value.Deinterlacing.Mode.Blend..{E123D33D-B136-41DE-A471-3BCD8E54A8CA}";
inline constexpr wchar_t Adaptive[] =
    L"QVPC.Settings.Value.Deinterlacing.Mode.Adaptive..{64ACEC0E-2C2A-4870-920B-1A973BC731BA}";
} // namespace QVPC::SettingValues::DeinterlacingMode

namespace QVPC::SettingValues::PostProcessingMode
{
inline constexpr wchar_t Off[] =
    L"QVPC.Settings.Value.Post.Processing.Mode.Off..{A2D8211F-A381-447E-8626-8982C4921F33}";
inline constexpr wchar_t Manual[] =
    L"QVPC.Settings.Value.Post.Processing.Mode.Manual..{44C8F458-07F4-4A63-8BF8-CE1CC9C84B82}";
inline constexpr wchar_t AutoAdjust[] =
    L"QVPC.Settings.Value.Post.Processing.Mode.Auto.Adjust..{6097E9C1-4B84-4786-B488-B507A466CC52}";
} // namespace QVPC::SettingValues::PostProcessingMode

namespace QVPC::SettingValues::VideoRenderer
{
inline constexpr wchar_t EnhancedVideoRenderer[] =
    L"QVPC.Settings.Value.Selected.Renderer.Enhanced.Video.Renderer..{84C50BA1-E121-4688-8F54-B0EDCF6893D0}";
inline constexpr wchar_t VideoMixingRenderer7[] =
    L"QVPC.Settings.Value.Selected.Renderer.Video.Mixing.Renderer.7..{C4BD9401-FF75-4592-AEF4-2EC3818FF5EC}";
inline constexpr wchar_t VideoMixingRenderer9[] =
    L"QVPC.Settings.Value.Selected.Renderer.Video.Mixing.Renderer.9..{5498CF23-2B1A-4399-A3EF-BA3DE0F112EE}";
inline constexpr wchar_t Default[] =
    L"QVPC.Settings.Value.Selected.Renderer.Default..{F19081A0-9AE0-482F-ADB3-D2243EE64A66}";
} // namespace QVPC::SettingValues::VideoRenderer

namespace QVPC::SettingValues::DrcMode
{
inline constexpr wchar_t Off[] =
    L"QVPC.Settings.Value.Mode.Audio.Dynamic.Range.Control.Off..{8F369D30-E7A3-4F3A-AE9C-931D13351A4B}";
inline constexpr wchar_t Auto[] =
    L"QVPC.Settings.Value.Mode.Audio.Dynamic.Range.Control.Auto..{DA3862F3-4F3C-4452-A4E4-6EA71B56F9D4}";
inline constexpr wchar_t On[] =
    L"QVPC.Settings.Value.Mode.Audio.Dynamic.Range.Control.On..{BABD6357-5B5D-49C0-8C54-019F08620A3A}";
} // namespace QVPC::SettingValues::DrcMode

namespace QVPC::SettingValues::DialogNormMode
{
inline constexpr wchar_t Off[] =
    L"QVPC.Settings.Value.DialogNormMode.Audio.DRC.Dialog.Off..{9B421161-C580-48FB-80AE-2EEC1237F785}";
inline constexpr wchar_t Auto[] =
    L"QVPC.Settings.Value.DialogNormMode.Audio.DRC.Dialog.Auto..{4BBF96CC-F4C5-4B9B-A81C-A7CC63B8C7C9}";
inline constexpr wchar_t On[] =
    L"QVPC.Settings.Value.DialogNormMode.Audio.DRC.Dialog.On..{3478C5E8-20A8-42E8-8E63-7A6D8D143637}";
} // namespace QVPC::SettingValues::DialogNormMode

namespace QVPC::SettingValues::FramePlacement
{
inline constexpr wchar_t Letterbox[] =
    L"QVPC.Settings.Value.Frame.Placement.Letterbox..{1377DAC5-AA28-4F81-A461-C261EE378E9B}";
inline constexpr wchar_t Stretch[] =
    L"QVPC.Settings.Value.Frame.Placement.Stretch..{75DF171D-DF0E-46B9-A7EC-7F1C81399B64}";
inline constexpr wchar_t PanAndScan[] =
    L"QVPC.Settings.Value.Frame.Placement.PanAndScan..{5A9CE626-B81A-4715-8499-6BA4DB3079F7}";
} // namespace QVPC::SettingValues::FramePlacement

namespace QVPC::SettingValues::ResizeMethod
{
inline constexpr wchar_t Bilinear[] =
    L"QVPC.Settings.Value.Resize.Method.Bilinear..{CA9D05A2-2800-4517-B405-5662AE8772ED}";
inline constexpr wchar_t Bicubic[] =
    L"QVPC.Settings.Value.Resize.Method.Bicubic..{73DE20F9-9DA3-45DE-9323-75C67397CC22}";
inline constexpr wchar_t Lanczos[] =
    L"QVPC.Settings.Value.Resize.Method.Lanczos..{98A12551-03B9-4A38-A169-C020F8375C5F}";
inline constexpr wchar_t SimpleBilinear[] =
    L"QVPC.Settings.Value.Resize.Method.SimpleBilinear..{D7515E36-D458-4EF1-8988-5D2163962D4B}";
inline constexpr wchar_t SimpleBicubic[] =
    L"QVPC.Settings.Value.Resize.Method.SimpleBicubic..{FBBCD30D-7243-4740-8CEC-952FF2472948}";
inline constexpr wchar_t SimpleLanczos[] =
    L"QVPC.Settings.Value.Resize.Method.SimpleLanczos..{78D2543F-2360-4308-9952-C1E2CD7AB433}";
inline constexpr wchar_t Superresolution[] =
    L"QVPC.Settings.Value.Resize.Method.Superresolution..{AE9E9DBF-F3F6-4290-899D-144961DF4EEF}";
} // namespace QVPC::SettingValues::ResizeMethod

namespace QVPC::SettingValues::FramerateConversionMethod
{
inline constexpr wchar_t None[] =
    L"QVPC.Settings.Value.Framerate.Conversion.Method.None..{4AFD8896-F5EC-4006-9661-6F63FC5EBF3B}";
inline constexpr wchar_t Standard[] =
    L"QVPC.Settings.Value.Framerate.Conversion.Method.Standard..{3E912678-1B78-4ECC-9EFD-D4A9C937AFDD}";
inline constexpr wchar_t Interpolate[] =
    L"QVPC.Settings.Value.Framerate.Conversion.Method.Interpolate..{E9ABC976-E982-4064-ABBA-6ACC838F1362}";
} // namespace QVPC::SettingValues::FramerateConversionMethod

namespace QVPC::SettingValues::AudioRenderer
{
inline constexpr wchar_t ZoltAudioRenderer[] =
    L"QVPC.Settings.Value.Selected.Audio.Renderer.Zolt.Audio.Renderer..{54377FD8-3399-4882-BE08-AAEB88A884F8}";
inline constexpr wchar_t DirectSoundRenderer[] =
    L"QVPC.Settings.Value.Selected.Audio.Renderer.Direct.Sound.Renderer..{792C1FF7-EC1F-4DA9-B487-E454C0D7D652}";
inline constexpr wchar_t Default[] =
    L"QVPC.Settings.Value.Selected.Audio.Renderer.Default..{93B48901-997B-4017-AAE9-FF602D95E605}";
} // namespace QVPC::SettingValues::AudioRenderer

namespace QVPC::SettingValues::OutputHardware
{
inline constexpr wchar_t Default[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Default..{CCFED861-AA06-49e0-A084-BDFCCC1B384D}";
inline constexpr wchar_t Headphone[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Headphone..{187DDBD1-F5A8-422f-B4EC-A60F14BFCD74}";
// Hosts know this value without its closing brace.
inline constexpr wchar_t TwoChannel[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Two.Channel..{48DC5550-04C7-4639-B4B5-C692C93B3676";
inline constexpr wchar_t FourChannel[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Four.Channel..{780CA899-3BD9-4455-B642-1A63A1493A98}";
inline constexpr wchar_t Channels220[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.220..{9AD0B8AB-EE93-4e67-8F3A-856185F8A240}";
inline constexpr wchar_t Channels310[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.310..{8BBDDF54-BBA2-4bdd-8FBD-0F700B8152E7}";
inline constexpr wchar_t FiveChannel[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Five.Channel..{4AFE3A59-0180-4984-A4F1-6E6F4BAF0202}";
inline constexpr wchar_t SixChannel[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Six.Channel..{CB23104F-B945-4bbc-81CF-609D96971D70}";
inline constexpr wchar_t SevenChannel[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Seven.Channel..{1D3EF15F-93C4-461e-BE1E-10E95B9F3467}";
inline constexpr wchar_t EightChannel[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Eight.Channel..{983C47AA-5A67-4b61-835F-5DE01B8D178E}";
inline constexpr wchar_t Spdif[] =
    L"QVPC.Settings.Value.Preferred.Output.Hardware.Spdif..{6AAD389E-D722-474f-B44C-BFF5A0F2D439}";
} // namespace QVPC::SettingValues::OutputHardware

namespace QVPC::SettingValues::DownmixMode
{
inline constexpr wchar_t Default[] =
    L"QVPC.Settings.Value.Downmix.Mode.Default..{A4FFF17F-5948-4bff-9921-D88E6993DCA9}";
inline constexpr wchar_t Basic[] = L"QVPC.Settings.Value.Downmix.Mode.Basic..{4E288968-84F6-45b9-A91C-4839EACFD073}";
inline constexpr wchar_t ZoltSurround[] =
    L"QVPC.Settings.Value.Downmix.Mode.Zolt.Surround..{07438BAD-3A53-42a4-AC22-E8C7885EBE26}";
inline constexpr wchar_t Ac3SurroundCompatible[] =
    L"QVPC.Settings.Value.Downmix.Mode.Ac3.Surround.Compatible..{2C92797B-677C-44fa-9622-ECC94CC213A4}";
inline constexpr wchar_t Headphone[] =
    L"QVPC.Settings.Value.Downmix.Mode.Headphone..{97DB9179-0FBF-46a1-95C1-4C692C379100}";
inline constexpr wchar_t VirtualSpeaker[] =
    L"QVPC.Settings.Value.Downmix.Mode.Virtual.Speaker..{1A479A4F-3474-4a8c-A9B3-7BC29583D2A0}";
} // namespace QVPC::SettingValues::DownmixMode

namespace QVPC::SettingValues::UpmixMode
{
inline constexpr wchar_t Default[] = L"QVPC.Settings.Value.Upmix.Mode.Default..{8C5381D4-CAC4-44df-B2DA-CC0F1A7BD73F}";
// Hosts know this value as "Downmix"; only its GUID tells it from the basic downmix mode.
inline constexpr wchar_t Basic[] = L"QVPC.Settings.Value.Downmix.Mode.Basic..{C03482B0-C230-4419-BB21-D462CA28B0B2}";
inline constexpr wchar_t ZoltSurround[] =
    L"QVPC.Settings.Value.Upmix.Mode.Zolt.Surround..{C5EE77F7-E322-47ec-944C-A20BE114E0AB}";
inline constexpr wchar_t Ac3Prologic1[] =
    L"QVPC.Settings.Value.Upmix.Mode.Ac3.Prologic1..{4964B50C-7D9B-42d2-8FDB-FACA8D8CABE8}";
inline constexpr wchar_t Ac3Prologic2[] =
    L"QVPC.Settings.Value.Upmix.Mode.Ac3.Prologic2..{4CF2C603-00EC-4c95-9395-2D59AC70CFE2}";
inline constexpr wchar_t Ac3DigitalEx[] =
    L"QVPC.Settings.Value.Upmix.Mode.Ac3.DigitalEx..{B8611816-B4FD-44f9-928F-AC354926E71C}";
} // namespace QVPC::SettingValues::UpmixMode
