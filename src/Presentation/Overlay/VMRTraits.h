// The two Video Mixing Renderers have mixer-bitmap interfaces of the same shape; these are their differences.
#pragma once

#include "Presentation/Overlay/AlphaBitmapRecord.h"
#include "Presentation/Overlay/RendererMixer.h"

#include <ddraw.h>

struct VMR7Traits
{
    using MixerBitmap = IVMRMixerBitmap;
    using AlphaBitmap = VMRALPHABITMAP;
    using Surface = IDirectDrawSurface7;

    static constexpr const IID& kSurfaceIid = IID_IDirectDrawSurface7;
    static constexpr bool kRefusesOtherSurfaces = false;
    static constexpr bool kHasFilterMode = false;
    static constexpr DWORD kDisable = VMRBITMAP_DISABLE;
    static constexpr DWORD kColorKey = VMRBITMAP_SRCCOLORKEY;
    static constexpr AlphaBitmapFlag kFlags[] = {
        {QVPCAlphaBitmap_HDC, VMRBITMAP_HDC},
        {QVPCAlphaBitmap_EntireSurface, VMRBITMAP_ENTIREDDS},
        {QVPCAlphaBitmap_ColorKey, VMRBITMAP_SRCCOLORKEY},
        {QVPCAlphaBitmap_SourceRect, VMRBITMAP_SRCRECT},
    };
};

struct VMR9Traits
{
    using MixerBitmap = IVMRMixerBitmap9;
    using AlphaBitmap = VMR9AlphaBitmap;
    using Surface = IDirect3DSurface9;

    static constexpr const IID& kSurfaceIid = IID_IDirect3DSurface9;
    static constexpr bool kRefusesOtherSurfaces = true;
    static constexpr bool kHasFilterMode = true;
    static constexpr DWORD kDisable = VMR9AlphaBitmap_Disable;
    static constexpr DWORD kColorKey = VMR9AlphaBitmap_SrcColorKey;
    static constexpr AlphaBitmapFlag kFlags[] = {
        {QVPCAlphaBitmap_HDC, VMR9AlphaBitmap_hDC},
        {QVPCAlphaBitmap_EntireSurface, VMR9AlphaBitmap_EntireDDS},
        {QVPCAlphaBitmap_ColorKey, VMR9AlphaBitmap_SrcColorKey},
        {QVPCAlphaBitmap_SourceRect, VMR9AlphaBitmap_SrcRect},
        {QVPCAlphaBitmap_FilterMode, VMR9AlphaBitmap_FilterMode},
    };
};
