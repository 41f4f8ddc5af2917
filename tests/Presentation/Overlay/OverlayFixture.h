// An overlay holder over a fake renderer, and the kinds of bitmap that a host can offer it.
#pragma once

#include "Presentation/Overlay/RendererBitmapMixerSet.h"

#include "Helper/Devices/Direct3DHelper.h"
#include "Support/Expect.h"
#include "Support/FakeMixerBitmap.h"
#include "Support/ScopedClass.h"

#include <cstring>

// Two by two pixels: the colour key and almost the colour key, then green and a half-transparent blue.
inline const std::vector<D3DCOLOR> kPicture = {0xFFFF0080, 0xFFFF0081, 0xFF00FF00, 0x800000FF};
// A COLORREF has red in its low byte, so this is 0x008000FF, while the same colour in the picture
// reads 0xFFFF0080.
inline constexpr COLORREF kKey = RGB(0xFF, 0x00, 0x80);

class OverlayFixture : public testing::Test
{
protected:
    void Use(Support::RendererKind kind)
    {
        pRenderer = Support::Make<Support::FakeMixerBitmap>(kind);
        // The lambda reads pRenderer at each call, so pRenderer has to be set first.
        overlays.SetInterfaceCache([this](REFIID iid, void** ppv) { return pRenderer->QueryInterface(iid, ppv); });
    }

    // At 32 bits a pixel it holds the picture as it is, at other depths its colours.
    HDC MakeDeviceContext(WORD bitsPerPixel = 32)
    {
        struct
        {
            BITMAPINFOHEADER header;
            // With no colour count in the header, a bitmap of up to 8 bits a pixel has a full
            // palette, which needs room for up to 256 entries.
            RGBQUAD colors[256];
        } info{};
        // The negative height makes the rows run top down, in the order of kPicture.
        info.header = {sizeof(info.header), 2, -2, 1, bitsPerPixel, BI_RGB, 0, 0, 0, 0, 0};
        void* pBits = nullptr;
        const HDC hdc = CreateCompatibleDC(nullptr);
        SelectObject(hdc,
                     CreateDIBSection(hdc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pBits, nullptr, 0));
        // SetPixel cannot write alpha, so the 32-bit picture goes straight into the bits.
        if (bitsPerPixel == 32)
            std::ranges::copy(kPicture, static_cast<D3DCOLOR*>(pBits));
        // RGB keeps the low byte of each shifted value. Pixel 3 lands in column 1 of row 1.
        for (int i = 0; bitsPerPixel != 32 && i < 4; ++i)
            SetPixel(hdc, i % 2, i / 2, RGB(kPicture[i] >> 16, kPicture[i] >> 8, kPicture[i]));
        return hdc;
    }

    CComPtr<IDirect3DSurface9> MakeSurface(D3DFORMAT format)
    {
        CComPtr<IDirect3D9> pD3D;
        EXPECT_OK(Direct3DHelper::Direct3DCreate9(&pD3D));
        D3DPRESENT_PARAMETERS parameters{};
        parameters.BackBufferWidth = parameters.BackBufferHeight = 1;
        parameters.Windowed = TRUE;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        CComPtr<IDirect3DDevice9> pDevice;
        EXPECT_OK(pD3D->CreateDevice(0, D3DDEVTYPE_HAL, GetDesktopWindow(), D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                     &parameters, &pDevice));

        CComPtr<IDirect3DSurface9> pSurface;
        EXPECT_OK(pDevice->CreateOffscreenPlainSurface(2, 2, format, D3DPOOL_SYSTEMMEM, &pSurface, nullptr));
        D3DLOCKED_RECT locked{};
        EXPECT_OK(pSurface->LockRect(&locked, nullptr, 0));
        // The pitch may be wider than the eight bytes of a row, so each row is copied on its own.
        for (int row = 0; row < 2; ++row)
            std::memcpy(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch, &kPicture[2 * row],
                        2 * sizeof(D3DCOLOR));
        pSurface->UnlockRect();
        return pSurface;
    }

    // Needs an earlier Use, without which there is no renderer to read from.
    const Support::MixerBitmapCall& Last() const { return pRenderer->last; }

    CComPtr<Support::FakeMixerBitmap> pRenderer;
    // Declared after pRenderer and so destroyed before it, while the lambda from Use still has a
    // renderer to ask.
    RendererBitmapMixerSet overlays;
};
