// What an editing engine can report while a timeline plays, and the ways to go on after a report.
#pragma once

namespace QVPC::EEEvent
{
inline constexpr wchar_t NoError[] = L"QVPC.EEEvent.NoError..{E17D614F-B481-49DE-A08E-FDE6C4959A86}";
inline constexpr wchar_t General[] = L"QVPC.EEEvent.Error.General..{31250ED1-60C5-40FE-BF14-40D0F62B5CC8}";
inline constexpr wchar_t CodecUnknown[] = L"QVPC.EEEvent.Error.CodecUnknown..{32634DDF-2209-4A69-AEB2-BB25027D7F2D}";
inline constexpr wchar_t CodecNotSupported[] =
    L"QVPC.EEEvent.Error.CodecNotSupported..{8B7AED90-1518-468A-B634-9C5E74502E87}";
inline constexpr wchar_t FileMissing[] = L"QVPC.EEEvent.Error.FileMissing..{3CD5E3BA-4281-4E28-A438-7E591A1A3BD0}";
inline constexpr wchar_t StreamIdInvalid[] =
    L"QVPC.EEEvent.Error.StreamIdInvalid..{44452A03-06F6-426C-8D52-C928AA3B86D9}";
inline constexpr wchar_t InitZolt3DFailed[] =
    L"QVPC.EEEvent.Error.InitZolt3DFailed..{ABA7AE19-1544-4642-B48B-229DD16592ED}";
inline constexpr wchar_t Scene3DIdInvalid[] =
    L"QVPC.EEEvent.Error.3DSceneIdInvalid..{2FC0683D-83BD-4CC7-B854-CC4E7A66ACA8}";
inline constexpr wchar_t InitTextEngineFailed[] =
    L"QVPC.EEEvent.Error.InitTextEngineFailed..{D55CDB5D-3260-4A31-BCB0-3505551540A9}";
inline constexpr wchar_t TextIdInvalid[] = L"QVPC.EEEvent.Error.TextIdInvalid..{803555F6-D1A8-47A6-B335-9597D926E6EB}";
inline constexpr wchar_t InitEffectLibFailed[] =
    L"QVPC.EEEvent.Error.InitEffectLibFailed..{88DD80A5-DC2D-4B0C-885B-70F013063973}";
inline constexpr wchar_t EffectIdInvalid[] =
    L"QVPC.EEEvent.Error.EffectIdInvalid..{A8646DA9-251F-42C7-828D-D8AFB96D4DBC}";
} // namespace QVPC::EEEvent

namespace QVPC::EEErrorHandlingMethod
{
inline constexpr wchar_t Break[] = L"QVPC.EEErrorHandlingMethod.Break..{20F5162A-B4E9-4A8F-90A5-5C9551A0CAB4}";
inline constexpr wchar_t ContinueFillBlack[] =
    L"QVPC.EEErrorHandlingMethod.ContinueFillBlack..{C2525975-8D8E-4CB9-83C1-A1B402931ADC}";
inline constexpr wchar_t ContinueSkip[] =
    L"QVPC.EEErrorHandlingMethod.ContinueSkip..{950B1C23-F481-4EC7-B791-74DA912D4C4A}";
} // namespace QVPC::EEErrorHandlingMethod
