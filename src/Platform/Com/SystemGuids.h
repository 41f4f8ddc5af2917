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
QV_DECLARE_UUIDOF(IPinConnection)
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
// clang-format on
