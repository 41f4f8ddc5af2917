// One logo of the logo filter: its picture in RGB, YUV and alpha planes, and a copy scaled for the frames at hand.
#pragma once

#include "DirectShowFilter/KyLogo/BitMap.h"
#include "DirectShowFilter/KyLogo/LogoDrawing.h"
#include "RuntimeLogger/Log.h"

class CLogo
{
public:
    explicit CLogo(const LogoSettings& settings) : m_settings(settings) {}

    // Called once. E_FAIL for a bitmap that cannot be used; the mask may be null.
    HRESULT Load(HBITMAP hLogo, HBITMAP hMask);

    void Draw(const VideoFrame& frame, REFERENCE_TIME position);
    void DropScaledCopy() { m_pScaled.Release(); }

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    // The pixels of a Windows bitmap, top row first.
    struct Pixels
    {
        BITMAP description{};
        std::vector<BYTE> bytes;
    };

    static HRESULT ReadPixels(HBITMAP hBitmap, Pixels& pixels);
    PlaneView AddViewPlane(Pixels& pixels, int offset, PlaneId id);
    void AddColourPlanes(bool withAlpha);
    void ScaleFor(const VideoFrame& frame, const LogoPlace& place);

    const LogoSettings m_settings;
    Pixels m_logoPixels; // The view planes of the unscaled logo point into these two.
    Pixels m_maskPixels;
    const CComPtr<IBitMap> m_pUnscaled = new CBitMap;

    CComPtr<IBitMap> m_pScaled;
    LogoPlace m_scaledPlace{};
    PixelLayout m_scaledLayout{};
};
