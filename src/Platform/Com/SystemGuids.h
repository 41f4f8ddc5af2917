// The system's identifiers that MinGW's headers lack, and __uuidof for the interfaces that they declare without it.
// Included by DirectShow.h.
#pragma once

#include <mlang.h>

// clang-format off
#define QV_DECLARE_UUIDOF(Interface) \
    extern "C++" { \
    template <> constexpr const GUID& __mingw_uuidof<Interface>() { return IID_##Interface; } \
    template <> constexpr const GUID& __mingw_uuidof<Interface*>() { return IID_##Interface; } \
    }

QV_DECLARE_UUIDOF(IAMOverlayFX)
QV_DECLARE_UUIDOF(IBasicAudio)
QV_DECLARE_UUIDOF(IBasicVideo)
QV_DECLARE_UUIDOF(IBasicVideo2)
QV_DECLARE_UUIDOF(ICodecAPI)
QV_DECLARE_UUIDOF(IDirectDrawSurface7)
QV_DECLARE_UUIDOF(IDvdControl2)
QV_DECLARE_UUIDOF(IDvdInfo2)
QV_DECLARE_UUIDOF(IDvdState)
QV_DECLARE_UUIDOF(IMediaEvent)
QV_DECLARE_UUIDOF(IMediaEventEx)
QV_DECLARE_UUIDOF(IMediaPosition)
#if __MINGW64_VERSION_MAJOR < 12 // Later headers declare it themselves.
QV_DECLARE_UUIDOF(IPinConnection)
#endif
QV_DECLARE_UUIDOF(IQualProp)
QV_DECLARE_UUIDOF(IVMRAspectRatioControl)
QV_DECLARE_UUIDOF(IVMRDeinterlaceControl)
QV_DECLARE_UUIDOF(IVMRFilterConfig)
QV_DECLARE_UUIDOF(IVMRMixerBitmap)
QV_DECLARE_UUIDOF(IVMRWindowlessControl)
QV_DECLARE_UUIDOF(IVideoWindow)
__CRT_UUID_DECL(IMultiLanguage, 0x275C23E1, 0x3747, 0x11D0, 0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46)

inline constexpr GUID CLSID_EnhancedVideoRenderer =
    {0xFA10746C, 0x9B63, 0x4B6C, {0xBC, 0x49, 0xFC, 0x30, 0x0E, 0xA5, 0xF2, 0x56}};
inline constexpr GUID CLSID_NullRenderer =
    {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
inline constexpr GUID CLSID_MIDIParser =
    {0xD51BD5A2, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};
inline constexpr GUID CLSID_NetShowSource =
    {0x6B6D0800, 0x9ADA, 0x11D0, {0xA5, 0x20, 0x00, 0xA0, 0xD1, 0x01, 0x29, 0xC0}};
inline constexpr GUID CLSID_WAVEParser =
    {0xD51BD5A1, 0x7548, 0x11CF, {0xA5, 0x20, 0x00, 0x80, 0xC7, 0x7E, 0xF5, 0x8A}};

// With the linkage that wmcodecdsp.h gives them, so that it can be included later.
extern "C" inline constexpr GUID CLSID_CMPEG2VidDecoderDS =
    {0x212690FB, 0x83E5, 0x4526, {0x8F, 0xD7, 0x74, 0x47, 0x8B, 0x79, 0x39, 0xCD}};
extern "C" inline constexpr GUID MEDIASUBTYPE_H264 =
    {0x34363248, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
// clang-format on
