// The values of a bitmap mixer setup as plain structures, with the decoding of its bitmap data.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"
#include "Public/Overlay.h"

#include <vector>

// How the bitmap is laid over the video.
struct BitmapBlending
{
    DWORD dwPixelFormat = QVPCPixelFormat_RGB24;
    COLORREF clrKey = 0;
    FLOAT fAlpha = 0.0f;
    RECT rcSource{};
    QVPCNormalizedRect nrcDest{};

    HRESULT ReadFrom(IQVPCBitmapMixerSetup* pSetup);
};

struct PixelArray
{
    std::vector<BYTE> bytes;
    DWORD dwWidth = 0;
    DWORD dwHeight = 0;
    DWORD dwPixelFormat = QVPCPixelFormat_RGB24;
};

constexpr bool IsColorKeyedFormat(DWORD dwPixelFormat)
{
    return dwPixelFormat == QVPCPixelFormat_RGB24 || dwPixelFormat == QVPCPixelFormat_RGB32;
}

// Each gives E_INVALIDARG when the setup's bitmap data is not of the kind asked for.
HRESULT ReadPixelArray(IQVPCBitmapMixerSetup* pSetup, PixelArray* pPixels);
HRESULT ReadSurface(IQVPCBitmapMixerSetup* pSetup, IDirect3DSurface9** ppSurface);
HRESULT ReadDeviceContext(IQVPCBitmapMixerSetup* pSetup, HDC* phdc);
