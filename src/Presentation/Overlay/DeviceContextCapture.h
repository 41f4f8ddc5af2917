// Reads the bitmap that is selected into a GDI device context, and keeps GDI+ running for that.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"

#include <functional>

// Top-down rows of pixels in memory that belongs to someone else.
struct PixelView
{
    const void* pBits;
    UINT uiWidth;
    UINT uiHeight;
    UINT uiPitch;
    D3DFORMAT format;
};

class CGdiplusSession
{
public:
    CGdiplusSession();
    ~CGdiplusSession();
    CGdiplusSession(const CGdiplusSession&) = delete;
    CGdiplusSession& operator=(const CGdiplusSession&) = delete;

private:
    ULONG_PTR m_token = 0;
};

// Lends the pixels to the function and returns its result. With alpha the bitmap must have 32 bits a pixel, without
// it 24 or 32; other depths give E_FAIL. The device context is left as it was. A GDI+ session must be open.
HRESULT CaptureDeviceContext(HDC hdc, bool bWithAlpha, const std::function<HRESULT(const PixelView&)>& usePixels);
